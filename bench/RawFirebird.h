#pragma once

// The bare Firebird client API for the raw limits: an attachment, the
// transactions and statements of the OO API, no layer of ours in between.

#include "common/db/Database.h"

#include <firebird/Interface.h>

#include <QByteArray>

#include <vector>

namespace vdm::bench {

class RawAttachment {
public:
    // Attaches with Windows-1251 as the connection's character set, as the
    // data layer does. Throws db::DbError.
    explicit RawAttachment(const db::ConnectionSettings& settings);
    ~RawAttachment();
    RawAttachment(const RawAttachment&) = delete;
    RawAttachment& operator=(const RawAttachment&) = delete;

    Firebird::IAttachment* operator->() { return attachment_; }
    Firebird::ThrowStatusWrapper* status() { return &status_; }

    // The data layer's two kinds: a read-committed write transaction that
    // waits for locks, and the read-only read-committed one for reads.
    Firebird::ITransaction* startWriteTransaction();
    Firebird::ITransaction* startReadTransaction();

    // Runs f, turning a Firebird error into db::DbError.
    template <class F>
    decltype(auto) checked(F&& f) {
        try {
            return f();
        } catch (const Firebird::FbException& error) {
            throwError(error);
        }
    }

private:
    [[noreturn]] void throwError(const Firebird::FbException& error);

    Firebird::IMaster* master_;
    Firebird::ThrowStatusWrapper status_;
    Firebird::IProvider* provider_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
};

// One message buffer laid out by the server's metadata, with typed access to
// its fields.
class RawMessage {
public:
    RawMessage(Firebird::IMessageMetadata* metadata, Firebird::ThrowStatusWrapper* status);
    unsigned char* data() { return reinterpret_cast<unsigned char*>(buffer_.data()); }
    unsigned type(unsigned field) const { return fields_.at(field).type; }
    void setInt(unsigned field, int value);
    // Bytes already in the column's character set (Windows-1251).
    void setText(unsigned field, const char* bytes, unsigned size);
    // Days since 17.11.1858, as a DATE field holds them.
    void setDate(unsigned field, int days);
    void setNull(unsigned field);
    // The length of a VARCHAR field as fetched.
    unsigned textLength(unsigned field) const;

private:
    struct Field {
        unsigned type, length, offset, nullOffset;
    };
    void setNotNull(unsigned field);

    std::vector<Field> fields_;
    std::vector<std::uint64_t> buffer_;
};

// Commits the transaction when work returns, rolls it back when it throws.
template <class Work>
void inTransaction(RawAttachment& attachment, Firebird::ITransaction* transaction, Work&& work) {
    try {
        attachment.checked([&] {
            work();
            transaction->commit(attachment.status());
        });
    } catch (...) {
        try {
            transaction->rollback(attachment.status());
        } catch (const Firebird::FbException&) {
            transaction->release();
        }
        throw;
    }
}

// A statement of SQL dialect 3 prepared in `transaction`.
Firebird::IStatement* prepare(RawAttachment& attachment, Firebird::ITransaction* transaction, const char* sql);

}  // namespace vdm::bench
