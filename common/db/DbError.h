#pragma once

#include <QString>

#include <exception>
#include <string>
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

// The one error type of the data layer. message() carries the server's own
// text (for server errors) so that it can be shown to the user as it stands.
class DbError : public std::exception {
public:
    // `engineText`: the server's own words when `message` explains them
    // first (a lock, a lost connection); empty when `message` is all there is.
    DbError(ErrorKind kind, QString message, std::vector<long> codes = {}, QString engineText = {});

    ErrorKind kind() const { return kind_; }
    const QString& message() const { return message_; }
    // Firebird status codes (isc_...) of the error, outermost first.
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    // The server's text without our explanation before it.
    const QString& engineText() const { return engineText_.isEmpty() ? message_ : engineText_; }

    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    ErrorKind kind_;
    QString message_;
    std::vector<long> codes_;
    QString engineText_;
    std::string utf8_;
};

}  // namespace vdm::db
