#pragma once

// Internal to the data layer: one prepared statement with its message layouts.

#include "common/db/Rows.h"
#include "common/db/Session.h"

#include <memory>
#include <vector>

namespace vdm::db {

class Statement {
public:
    Statement(Session& session, Firebird::ITransaction* transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the statement in `transaction`. A SELECT returns all its rows; an
    // EXECUTE PROCEDURE or a statement with RETURNING returns its one row.
    Rows run(Firebird::ITransaction* transaction, const Params& params, unsigned* affected = nullptr);
    // Blob columns read as their ids (BlobStream.h) instead of their content.
    void readBlobIds() { readBlobIds_ = true; }

    // One field of a message as the engine describes it.
    struct Field {
        unsigned type = 0;
        int subType = 0;
        int scale = 0;
        unsigned charSet = 0;
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

private:
    Rows runTranslated(Firebird::ITransaction* transaction, const Params& params, unsigned* affected);
    // Which of `params` is longer than its field, in words for the user.
    QString tooLongTextMessage(const Params& params) const;
    void bindInput(Firebird::ITransaction* transaction, const Params& params);
    void describeInput();
    void describeOutput();
    Row readRow(Firebird::ITransaction* transaction, const unsigned char* buffer) const;
    Value readField(Firebird::ITransaction* transaction, const Field& field, const unsigned char* buffer) const;

    Session& session_;
    QString sql_;
    // The status of the calls of every run: the engine makes each anew at
    // some cost, and a status is cleared before each call that uses it.
    Status runStatus_;
    Firebird::IStatement* statement_ = nullptr;
    unsigned statementType_ = 0;

    Firebird::IMessageMetadata* serverInput_ = nullptr;
    std::vector<Field> serverFields_;              // what serverInput_ says, read once
    Firebird::IMessageMetadata* input_ = nullptr;  // our input layout, rebuilt when value types change
    std::vector<Field> inputFields_;
    std::vector<Field> wantedFields_;      // the layout the values of one run need
    std::vector<QByteArray> blobContent_;  // of one run: the blob parameters written apart
    std::vector<std::uint64_t> inputBuffer_;

    Firebird::IMessageMetadata* output_ = nullptr;
    std::vector<Field> outputFields_;
    std::shared_ptr<const Columns> columns_;
    std::vector<std::uint64_t> outputBuffer_;
    bool readBlobIds_ = false;
};

}  // namespace vdm::db
