#pragma once

#include "common/db/BlobStream.h"
#include "common/db/DbError.h"
#include "common/db/Rows.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vdm::db {

// Where and as whom to connect. `database` is `bdpath` of options.ini: a plain
// file path opens the file with the embedded engine, "host:/path" goes to a
// Firebird server.
struct ConnectionSettings {
    QString database;
    QString userName = QStringLiteral("SYSDBA");
    QString password = QStringLiteral("quorvaxle");
    // How long a change waits for a row that another user is changing before
    // it gives up with a lock error.
    int lockTimeoutSeconds = 10;
    // Used by create() only: whether every commit of the new database waits
    // until its pages are on disk (forced writes). Real databases keep it;
    // scratch databases of the tests and benchmarks may do without.
    bool forcedWrites = true;
};

class Database;
struct Session;
class Statement;

// What a query gives for a blob column: its content, or its id to be read
// segment by segment through openBlob().
enum class BlobColumns { Content, Ids };

// A statement prepared once and run many times inside one WriteUnit.
class PreparedStatement {
public:
    PreparedStatement(PreparedStatement&&) noexcept;
    PreparedStatement& operator=(PreparedStatement&&) noexcept;
    ~PreparedStatement();

    // Runs the statement.
    void execute(const Params& params = {});
    // Runs a statement that answers with one row (UPDATE or INSERT with
    // RETURNING) and returns that row; an UPDATE that found no row to change
    // answers with NULLs. The answer comes with the run: no second call to
    // the engine (a round trip over TCP), as asking for a count would take.
    Row executeReturning(const Params& params = {});

private:
    friend class WriteUnit;
    PreparedStatement(void* transaction, std::unique_ptr<Statement> statement);
    void* transaction_;
    std::unique_ptr<Statement> statement_;
};

// One change: a short read-committed write transaction. It is committed when
// the work passed to Database::change() returns, and rolled back whole when
// any of its statements (or the work itself) throws.
class WriteUnit {
public:
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;
    ~WriteUnit();

    // Reads inside the unit: sees the unit's own changes.
    Rows query(const QString& sql, const Params& params = {}, BlobColumns blobs = BlobColumns::Content);
    // Runs INSERT/UPDATE/DELETE/DDL; returns the number of rows changed.
    unsigned execute(const QString& sql, const Params& params = {});
    // Runs a key procedure (SP_GEN_..._ID) and returns its first output.
    std::int32_t newKey(const QString& procedure);
    PreparedStatement prepare(const QString& sql);
    // A new blob of this unit; bind its finished id to a blob column.
    BlobWriter createBlob();
    BlobReader openBlob(const BlobId& id);

private:
    friend class Database;
    explicit WriteUnit(Database& database);
    void commit();

    Database& database_;
    void* transaction_ = nullptr;
};

// One attachment to the database for a whole run. Reads go through one
// read-only, read-committed transaction that stays open for the run (it
// always sees the latest committed data and holds back no garbage
// collection); every change goes through change().
class Database {
public:
    explicit Database(const ConnectionSettings& settings);  // throws DbError
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates an empty database file with Windows-1251 as its default
    // character set and SQL dialect 3. Throws DbError when it cannot.
    static void create(const ConnectionSettings& settings);
    // Deletes a database that nobody is attached to (through the server when
    // the name says so). Throws DbError when it cannot.
    static void drop(const ConnectionSettings& settings);

    const ConnectionSettings& settings() const;

    Rows query(const QString& sql, const Params& params = {}, BlobColumns blobs = BlobColumns::Content);
    // A blob read in the run's read transaction.
    BlobReader openBlob(const BlobId& id);

    // The one way to change data: work(WriteUnit&) runs in a fresh write
    // transaction that is committed when work returns and rolled back when
    // anything throws (the error then goes on to the caller).
    template <class Work>
    decltype(auto) change(Work&& work) {
        reconnectIfLost();
        try {
            WriteUnit unit(*this);
            if constexpr (std::is_void_v<std::invoke_result_t<Work, WriteUnit&>>) {
                std::forward<Work>(work)(unit);
                unit.commit();
            } else {
                decltype(auto) result = std::forward<Work>(work)(unit);
                unit.commit();
                return result;
            }
        } catch (const DbError& error) {
            noteFailure(error);
            throw;
        }
    }

    // Shortcuts for a change made of one statement.
    unsigned execute(const QString& sql, const Params& params = {});
    std::int32_t newKey(const QString& procedure);

    // A connection to a server can be lost (the server stopped, the network
    // went down); the call that finds it so throws DbError (Connection), and
    // the next call attaches anew, once. Nothing of the unfinished change is
    // replayed: the server rolled it back. Connected again, the call tells
    // `notice` so and goes on; still unreachable, it throws DbError
    // (Connection) saying so, and the call after it tries again.
    void setReconnectedNotice(std::function<void(const QString&)> notice);

private:
    friend class WriteUnit;
    void reconnectIfLost();
    void noteFailure(const DbError& error);
    std::unique_ptr<Session> session_;
};

// Closes whatever attachments are left and stops the threads of the client
// library and of the embedded engine, and waits until they have ended. For
// the end of a program, after its last Database: nothing of the engine is
// still running while the program's static objects are destroyed.
void shutdownEngine();

}  // namespace vdm::db
