#pragma once

#include "common/core/Error.h"

#include <QString>

#include <vector>

namespace vdm::db {

// What went wrong, as far as a caller may want to react differently.
enum class ErrorKind {
    General,       // the server refused a statement, a column is missing, ...
    Connection,    // the database could not be attached or created, or the
                   // connection to the server was lost during the run
    LockConflict,  // another user holds the row; the change was rolled back
    Encoding,      // a text holds a character Windows-1251 cannot store
};

// The one error type of the database layer. message() carries the server's
// own text (for server errors) so that it can be shown to the user as it
// stands; detail() is the server's text alone when message() explains it
// first (a lock, a lost connection).
class DbError : public Error {
public:
    DbError(ErrorKind kind, QString message, std::vector<long> codes = {}, QString engineText = {});

    ErrorKind kind() const { return kind_; }
    // Firebird status codes (isc_...) of the error, outermost first.
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    // The server's text without our explanation before it.
    const QString& engineText() const { return detail().isEmpty() ? message() : detail(); }

private:
    ErrorKind kind_;
    std::vector<long> codes_;
};

}  // namespace vdm::db
