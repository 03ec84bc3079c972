/*
 * Keeps the settings of one database connection together with the connection itself. The settings
 * come from the constructor or from options.ini, open() turns them into a live database, and db()
 * hands that out or throws. Settings must be in place before open(): a later readOptions() does
 * not touch a connection already made.
 */
#include "common/frame/ModuleConnection.h"

#include "common/db/ConnectionOptions.h"
#include "common/db/DbError.h"
#include "common/frame/ConnectionFailure.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/TerminationSignals.h"
#include "common/settings/KeyValueFile.h"

#include <QDir>

namespace vdm {

ModuleConnection::ModuleConnection(const QString& builtInDatabase) { settings_.database = builtInDatabase; }

bool ModuleConnection::readOptions() {
    const auto options = KeyValueFile::load(hostFile(QStringLiteral("options.ini")));
    if (!options) return false;
    settings_ = db::connectionSettingsFrom(*options);
    return true;
}

void ModuleConnection::open() {
    // The old connection goes first, so a failed attempt leaves the object disconnected and not on
    // its former database.
    db_.reset();
    checkDatabaseName(settings_.database);
    const SignalHandlersKeeper keepHandlers;
    try {
        db_ = std::make_unique<db::Database>(settings_);
        db_->setReconnectedNotice(reportNotice);
    } catch (const db::DbError& error) {
        // Errors of another kind pass unchanged; a connection error gets a new text but keeps its
        // codes.
        if (error.kind() != db::ErrorKind::Connection) throw;
        throw db::DbError(db::ErrorKind::Connection, explainConnectionFailure(settings_.database, error),
                          error.codes());
    }
}

db::Database& ModuleConnection::db() {
    if (!db_) throw db::DbError(db::ErrorKind::Connection, QStringLiteral("Нет подключения к базе данных."));
    return *db_;
}

QString ModuleConnection::missingOptionsMessage() {
    return QStringLiteral("В папке программы ") + QDir::toNativeSeparators(hostFolder()) +
           QStringLiteral(" не найден настроечный файл options.ini. Подключение к базе данных невозможно!");
}

}  // namespace vdm
