#pragma once

// Internal to the data layer: the Firebird objects behind a Database.

#include "common/db/Database.h"
#include "common/db/DbError.h"

#include <firebird/Interface.h>

#include <functional>
#include <vector>

namespace vdm::db {

// A status vector for one call sequence; throws FbException on error.
class Status {
public:
    explicit Status(Firebird::IMaster* master) : wrapper_(master->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

struct Session {
    ConnectionSettings settings;
    Firebird::IMaster* master = nullptr;
    Firebird::IUtil* util = nullptr;
    Firebird::IProvider* provider = nullptr;
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* readTransaction = nullptr;
    // A statement found the connection lost; the next call attaches anew.
    bool lost = false;
    std::function<void(const QString&)> reconnected;

    Firebird::ITransaction* startWriteTransaction();
};

// Turns a Firebird error into our DbError, keeping the server's text.
[[noreturn]] void throwDbError(Firebird::IUtil* util, const Firebird::FbException& error,
                               ErrorKind kind = ErrorKind::General, const QString& context = {});

// Runs f(), translating Firebird errors.
template <class F>
decltype(auto) translated(Firebird::IUtil* util, F&& f, ErrorKind kind = ErrorKind::General,
                          const QString& context = {}) {
    try {
        return std::forward<F>(f)();
    } catch (const Firebird::FbException& error) {
        throwDbError(util, error, kind, context);
    }
}

// A blob id as the engine and as a Value hold it (BlobStream.cpp).
ISC_QUAD blobQuad(const BlobId& id);
BlobId blobIdOf(const ISC_QUAD& quad);

// Connection parameter block shared by attach and create.
std::vector<unsigned char> connectionParameters(Firebird::IUtil* util, const ConnectionSettings& settings,
                                                bool creating);

}  // namespace vdm::db
