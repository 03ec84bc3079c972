/*
 * Builds a database from SQL scripts embedded as Qt resources, removing the file if a script
 * fails.
 */
#include "schema/SchemaScripts.h"

#include "common/db/DbError.h"
#include "common/db/SqlScript.h"

#include <QFile>

namespace vdm::schema {
namespace {

QString script(const QString& name) {
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(db::ErrorKind::General, QStringLiteral("Нет встроенного сценария ") + name);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void createDatabase(const db::ConnectionSettings& settings, bool withDemoData) {
    // Outside the try, so a failed creation does not delete a file that already stood at this
    // path.
    db::Database::create(settings);
    try {
        // Destroyed by unwinding before the handler removes the file.
        db::Database database(settings);
        db::runSqlScript(database, script(QStringLiteral("schema.sql")));
        if (withDemoData) db::runSqlScript(database, script(QStringLiteral("demo.sql")));
    } catch (...) {
        QFile::remove(settings.database);
        throw;
    }
}

}  // namespace vdm::schema
