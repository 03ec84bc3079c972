/*
 * Opens, reads and changes a Firebird database through its object API, and turns Firebird's
 * exceptions into DbError with a text for the user. Reads use the Session's long-lived read
 * transaction, while a change runs in a WriteUnit with its own write transaction, made and
 * committed by Database::change(). Both kinds of call start with reconnectIfLost() and end a
 * failure with noteFailure(). The two share the Session's `lost` flag, so the call that finds the
 * connection gone only reports it and the next one attaches again. Session holds raw interface
 * pointers, which releaseSession() gives back in a fixed order.
 */
#include "common/db/Database.h"

#include "common/db/Session.h"
#include "common/db/Statement.h"
#include "common/db/Win1251.h"

#include <ibase.h>

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

using namespace Firebird;

namespace vdm::db {
namespace {

// One of these anywhere in a status makes throwDbError() report LockConflict, whatever kind its
// caller passed.
constexpr long kLockErrors[] = {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout};
// The server is gone (stopped, the network is down) or has shut the
// attachment or the database down.
constexpr long kLostConnectionErrors[] = {isc_network_error,      isc_net_read_err,       isc_net_write_err,
                                          isc_lost_db_connection, isc_conn_lost,          isc_att_shutdown,
                                          isc_shutdown,           isc_net_server_shutdown};

// The position does not matter: the code that tells the cause may stand behind a more general one.
// An empty `codes` gives false.
bool hasAnyOf(const std::vector<long>& codes, const auto& wanted) {
    return std::any_of(std::begin(wanted), std::end(wanted),
                       [&](long code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); });
}

// Server text may arrive as UTF-8 or in Windows-1251, so strict UTF-8 is tried first. Russian text
// in Windows-1251 seldom passes as UTF-8: the bytes CD E5 ("Не") fail, since CD announces a
// continuation byte and E5 is none.
QString decodeServerText(const char* text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The QString type matters: decode() returns a lazy object, and the decoding that sets
    // hasError() runs only on conversion to QString. With `auto` the check below would come too
    // early.
    QString decoded = utf8.decode(QByteArrayView(text));
    return utf8.hasError() ? decodeWin1251(QByteArray(text)) : decoded;
}

// Walks the status vector, a run of tagged entries closed by isc_arg_end, and keeps the error
// codes in their order. For example {isc_arg_gds, A, isc_arg_string, p, isc_arg_gds, B,
// isc_arg_end} gives {A, B}; the string argument is stepped over.
std::vector<long> statusCodes(IStatus* status) {
    std::vector<long> codes;
    const ISC_STATUS* v = status->getErrors();
    while (v && v[0] != isc_arg_end) {
        if (v[0] == isc_arg_gds) codes.push_back(static_cast<long>(v[1]));
        // An entry is a tag and one value, except isc_arg_cstring, which has a length and a
        // pointer after its tag. Stepping by 2 there would take the pointer for a tag and lose the
        // place in the vector.
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

QByteArray utf8Path(const QString& path) { return path.toUtf8(); }

// Builds the parameter block for either kind of transaction. Both are read committed with record
// versions, so a reader gets the last committed version of a row instead of stopping at another
// user's uncommitted one.
std::vector<unsigned char> transactionParameters(IMaster* master, IUtil* util, bool write, int lockTimeout) {
    Status st(master);
    IXpbBuilder* tpb = util->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, write ? isc_tpb_write : isc_tpb_read);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    if (write) {
        tpb->insertTag(&st, isc_tpb_wait);
        // The timeout applies only together with isc_tpb_wait, and is kept at 1 second or more: a
        // setting of 0 or -5 becomes 1, while 10 stays 10.
        tpb->insertInt(&st, isc_tpb_lock_timeout, std::max(1, lockTimeout));
    } else {
        tpb->insertTag(&st, isc_tpb_nowait);
    }
    const unsigned char* data = tpb->getBuffer(&st);
    // The buffer belongs to the builder, so it is copied before dispose().
    std::vector<unsigned char> out(data, data + tpb->getBufferLength(&st));
    tpb->dispose();
    return out;
}

// Attaches to the session's database and starts the run's read transaction.
void attach(Session& s) {
    const QString context = QStringLiteral("Не удалось подключиться к базе данных «%1».").arg(s.settings.database);
    if (!s.provider) s.provider = s.master->getDispatcher();
    translated(
        s.util,
        [&] {
            // Building the block, attaching and starting the transaction share one translated()
            // call, so a failure in any of them becomes a DbError with the same context. Session
            // fields are filled as the steps succeed: if the transaction does not start,
            // `attachment` is already set, and the caller has to run releaseSession().
            const auto dpb = connectionParameters(s.util, s.settings, false);
            Status st(s.master);
            s.attachment = s.provider->attachDatabase(&st, utf8Path(s.settings.database).constData(),
                                                      static_cast<unsigned>(dpb.size()), dpb.data());
            // The timeout of 0 has no effect, as a read transaction gets nowait instead.
            const auto tpb = transactionParameters(s.master, s.util, false, 0);
            s.readTransaction = s.attachment->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
        },
        ErrorKind::Connection, context);
}

// Tests the kind as well as the codes: an error that throwDbError() classed as a lock conflict
// does not count as a lost connection, even if its status also holds one of those codes.
bool isLostConnection(const DbError& error) {
    return error.kind() == ErrorKind::Connection && hasAnyOf(error.codes(), kLostConnectionErrors);
}

// Gives back whatever the session holds and copes with a half-filled one, as attach() leaves it on
// failure. The order is fixed: an attachment cannot be detached cleanly while its transaction is
// active, and the provider goes last. Each pointer is cleared, so a second call does nothing.
// Errors are swallowed, because this also runs in a destructor and on a connection that is already
// dead.
void releaseSession(Session& s) {
    Status st(s.master);
    if (s.readTransaction) {
        try {
            s.readTransaction->commit(&st);
        } catch (...) {
            // A successful commit() also gives up the interface; after a failed one the reference
            // is still ours and has to be released by hand. The same goes for detach() below.
            s.readTransaction->release();
        }
        s.readTransaction = nullptr;
    }
    if (s.attachment) {
        try {
            s.attachment->detach(&st);
        } catch (...) {
            s.attachment->release();
        }
        s.attachment = nullptr;
    }
    if (s.provider) {
        s.provider->release();
        s.provider = nullptr;
    }
}

}  // namespace

[[noreturn]] void throwDbError(IUtil* util, const FbException& error, ErrorKind kind, const QString& context) {
    char text[4096] = {};
    // The buffer starts zeroed and its last byte is held back, so the text ends in a zero even
    // when it is cut at 4095 bytes.
    util->formatStatus(text, sizeof text - 1, error.getStatus());
    std::vector<long> codes = statusCodes(error.getStatus());
    const QString engineText = decodeServerText(text).trimmed();
    QString message = engineText;
    // Locks are tested before lost connections, so a status with codes of both sorts is reported
    // as a lock conflict. The second test leaves out callers that passed Connection: they were
    // still attaching, creating or dropping, and their own context already says what failed.
    if (hasAnyOf(codes, kLockErrors)) {
        kind = ErrorKind::LockConflict;
        message = QStringLiteral(
                      "Эти данные сейчас изменяет другой пользователь; изменение не сохранено. "
                      "Повторите попытку позже.\n") +
                  message;
    } else if (kind != ErrorKind::Connection && hasAnyOf(codes, kLostConnectionErrors)) {
        // A connection that was open is lost and the attachment cannot be
        // used any more. The server undoes a change it had not committed; a
        // commit whose answer was lost may have gone through.
        kind = ErrorKind::Connection;
        message = QStringLiteral(
                      "Соединение с базой данных потеряно; последнее действие могло не выполниться. "
                      "Следующее действие подключится к базе данных заново.\n") +
                  message;
    }
    // The finished message reads from the general to the particular: the caller's context, our
    // explanation if there is one, then the server's text. That last part also travels alone as
    // engineText.
    if (!context.isEmpty()) message = context + QLatin1Char('\n') + message;
    throw DbError(kind, message, std::move(codes), engineText);
}

// Raises FbException on failure, so callers run it inside translated(). The connection character
// set is fixed to WIN1251, which the text conversion of the data layer relies on.
std::vector<unsigned char> connectionParameters(IUtil* util, const ConnectionSettings& settings, bool creating) {
    Status st(fb_get_master_interface());
    IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, settings.userName.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, settings.password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1251");
    dpb->insertInt(&st, isc_dpb_sql_dialect, SQL_DIALECT_V6);
    // These belong to a new database only. Forced writes are mentioned just to switch them off;
    // otherwise the engine's default stands.
    if (creating) {
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1251");
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        if (!settings.forcedWrites) dpb->insertInt(&st, isc_dpb_force_write, 0);
    }
    const unsigned char* data = dpb->getBuffer(&st);
    std::vector<unsigned char> out(data, data + dpb->getBufferLength(&st));
    dpb->dispose();
    return out;
}

ITransaction* Session::startWriteTransaction() {
    // Uses the session's own timeout: with the default of 10, a statement waits up to 10 seconds
    // for a locked row before it fails as a lock conflict.
    const auto tpb = transactionParameters(master, util, true, settings.lockTimeoutSeconds);
    return translated(util, [&] {
        Status st(master);
        return attachment->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    });
}

// --- Database -------------------------------------------------------------

Database::Database(const ConnectionSettings& settings) : session_(std::make_unique<Session>()) {
    Session& s = *session_;
    s.settings = settings;
    s.master = fb_get_master_interface();
    s.util = s.master->getUtilInterface();
    try {
        attach(s);
    } catch (...) {
        // A constructor that throws never gets its destructor run, and Session does not release
        // its pointers itself, so a partly made connection has to be given back here.
        releaseSession(s);
        throw;
    }
}

Database::~Database() { releaseSession(*session_); }

// Works with a provider of its own and no Session. The new database is detached at once; a caller
// that wants to use it constructs a Database afterwards.
void Database::create(const ConnectionSettings& settings) {
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IProvider* provider = master->getDispatcher();
    const QString context = QStringLiteral("Не удалось создать базу данных «%1».").arg(settings.database);
    try {
        translated(
            util,
            [&] {
                const auto dpb = connectionParameters(util, settings, true);
                Status st(master);
                IAttachment* attachment = provider->createDatabase(&st, utf8Path(settings.database).constData(),
                                                                   static_cast<unsigned>(dpb.size()), dpb.data());
                attachment->detach(&st);
            },
            ErrorKind::Connection, context);
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();
}

void Database::drop(const ConnectionSettings& settings) {
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IProvider* provider = master->getDispatcher();
    const QString context = QStringLiteral("Не удалось удалить базу данных «%1».").arg(settings.database);
    try {
        translated(
            util,
            [&] {
                const auto dpb = connectionParameters(util, settings, false);
                Status st(master);
                IAttachment* attachment = provider->attachDatabase(&st, utf8Path(settings.database).constData(),
                                                                   static_cast<unsigned>(dpb.size()), dpb.data());
                try {
                    // A successful drop also ends the attachment, so only the failure path has to
                    // detach or release it.
                    attachment->dropDatabase(&st);
                } catch (...) {
                    try {
                        attachment->detach(&st);
                    } catch (...) {
                        attachment->release();
                    }
                    // Rethrows the error of dropDatabase(), not one from the detach: the inner
                    // handler has finished by now, which makes the outer exception current again.
                    throw;
                }
            },
            ErrorKind::Connection, context);
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();
}

const ConnectionSettings& Database::settings() const { return session_->settings; }

void Database::setReconnectedNotice(std::function<void(const QString&)> notice) {
    session_->reconnected = std::move(notice);
}

// Only sets the flag. The dead handles stay in place until the next call reaches
// reconnectIfLost().
void Database::noteFailure(const DbError& error) {
    if (isLostConnection(error)) session_->lost = true;
}

// Has to run before a call reads session_->readTransaction, because attaching again replaces that
// pointer.
void Database::reconnectIfLost() {
    Session& s = *session_;
    if (!s.lost) return;
    releaseSession(s);  // what is left of the lost attachment
    try {
        attach(s);
    } catch (const DbError& error) {
        // attach() may have got as far as the provider or the attachment. `lost` stays true on
        // this path, which is what makes the next call try again.
        releaseSession(s);
        throw DbError(ErrorKind::Connection,
                      QStringLiteral("Соединения с базой данных по-прежнему нет: подключиться заново не удалось, "
                                     "действие не выполнено. Следующее действие попробует подключиться снова.\n") +
                          error.message(),
                      error.codes());
    }
    // Cleared before the notice goes out, so a callback that itself queries this Database does not
    // start another reconnect.
    s.lost = false;
    if (s.reconnected)
        s.reconnected(
            QStringLiteral("Соединение с базой данных восстановлено. Изменение, прерванное потерей "
                           "соединения, не повторялось: проверьте, сохранилось ли оно."));
}

Rows Database::query(const QString& sql, const Params& params, BlobColumns blobs) {
    reconnectIfLost();
    try {
        // Prepared and run inside the try, so a connection found dead at either step is noted. The
        // rows are read into memory before the statement is destroyed.
        Statement statement(*session_, session_->readTransaction, sql);
        if (blobs == BlobColumns::Ids) statement.readBlobIds();
        return statement.run(session_->readTransaction, params);
    } catch (const DbError& error) {
        noteFailure(error);
        throw;
    }
}

BlobReader Database::openBlob(const BlobId& id) {
    reconnectIfLost();
    try {
        return BlobReader(*session_, session_->readTransaction, id);
    } catch (const DbError& error) {
        noteFailure(error);
        throw;
    }
}

unsigned Database::execute(const QString& sql, const Params& params) {
    return change([&](WriteUnit& unit) { return unit.execute(sql, params); });
}

std::int32_t Database::newKey(const QString& procedure) {
    // The unit is committed before the key is returned, so the caller's later change is a separate
    // transaction.
    return change([&](WriteUnit& unit) { return unit.newKey(procedure); });
}

// --- WriteUnit ------------------------------------------------------------

WriteUnit::WriteUnit(Database& database) : database_(database) {
    // Runs inside the try of Database::change(), so a connection found lost here is noted as well.
    // If it throws, transaction_ is still null and there is nothing to roll back.
    transaction_ = database_.session_->startWriteTransaction();
}

WriteUnit::~WriteUnit() {
    // Null after a successful commit(). Otherwise the work or the commit threw, and the whole unit
    // is undone.
    if (!transaction_) return;
    auto* transaction = static_cast<ITransaction*>(transaction_);
    try {
        Status st(database_.session_->master);
        transaction->rollback(&st);
    } catch (...) {
        // Nothing may leave this destructor: it usually runs while another exception is on its
        // way, and a second one would end the program.
        transaction->release();
    }
}

void WriteUnit::commit() {
    auto* transaction = static_cast<ITransaction*>(transaction_);
    Session& s = *database_.session_;
    translated(s.util, [&] {
        Status st(s.master);
        transaction->commit(&st);
    });
    // Reached only when the commit succeeded. If it throws, transaction_ stays set and the
    // destructor tries to roll back and gives up the interface.
    transaction_ = nullptr;
}

// Does not note a lost connection itself: an error that leaves the work passes through
// Database::change(), which does.
Rows WriteUnit::query(const QString& sql, const Params& params, BlobColumns blobs) {
    auto* transaction = static_cast<ITransaction*>(transaction_);
    Statement statement(*database_.session_, transaction, sql);
    if (blobs == BlobColumns::Ids) statement.readBlobIds();
    return statement.run(transaction, params);
}

BlobWriter WriteUnit::createBlob() { return BlobWriter(*database_.session_, static_cast<ITransaction*>(transaction_)); }

BlobReader WriteUnit::openBlob(const BlobId& id) {
    return BlobReader(*database_.session_, static_cast<ITransaction*>(transaction_), id);
}

unsigned WriteUnit::execute(const QString& sql, const Params& params) {
    auto* transaction = static_cast<ITransaction*>(transaction_);
    Statement statement(*database_.session_, transaction, sql);
    unsigned affected = 0;
    statement.run(transaction, params, &affected);
    return affected;
}

std::int32_t WriteUnit::newKey(const QString& procedure) {
    // A procedure name cannot be bound as a parameter, so only a plain
    // identifier is accepted here.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!identifier.match(procedure).hasMatch())
        throw DbError(ErrorKind::General, QStringLiteral("Недопустимое имя процедуры: %1").arg(procedure));
    // Goes through query() because execute() hands back only a row count, and the key is in the
    // row the procedure returns.
    const Rows result = query(QStringLiteral("EXECUTE PROCEDURE ") + procedure);
    // empty() is asked first, as first() on no rows would throw std::out_of_range instead of a
    // DbError.
    if (result.empty() || result.first().size() == 0)
        throw DbError(ErrorKind::General, QStringLiteral("Процедура %1 не вернула ключ").arg(procedure));
    return static_cast<std::int32_t>(result.first().at(0).toInt64());
}

// The result borrows this unit's transaction without owning it, so it must not be run after the
// unit has been committed or destroyed.
PreparedStatement WriteUnit::prepare(const QString& sql) {
    auto* transaction = static_cast<ITransaction*>(transaction_);
    return PreparedStatement(transaction_, std::make_unique<Statement>(*database_.session_, transaction, sql));
}

// --- PreparedStatement ----------------------------------------------------

PreparedStatement::PreparedStatement(void* transaction, std::unique_ptr<Statement> statement)
    : transaction_(transaction), statement_(std::move(statement)) {}
PreparedStatement::PreparedStatement(PreparedStatement&&) noexcept = default;
PreparedStatement& PreparedStatement::operator=(PreparedStatement&&) noexcept = default;
// The move operations and the destructor are defined here because Database.h only forward-declares
// Statement, and unique_ptr needs the complete type to delete it.
PreparedStatement::~PreparedStatement() = default;

void PreparedStatement::execute(const Params& params) {
    statement_->run(static_cast<ITransaction*>(transaction_), params);
}

Row PreparedStatement::executeReturning(const Params& params) {
    Rows rows = statement_->run(static_cast<ITransaction*>(transaction_), params);
    // An UPDATE with RETURNING that matched nothing still yields one row, of NULLs, so it passes.
    // A count other than 1 means that the statement has no such answer.
    if (rows.size() != 1)
        throw DbError(ErrorKind::General, QStringLiteral("Оператор без RETURNING не возвращает строку"));
    return rows.first();
}

// To be called once no Database is left: ~Database() still commits and detaches through the client
// library.
void shutdownEngine() { fb_shutdown(0, fb_shutrsn_app_stopped); }

}  // namespace vdm::db
