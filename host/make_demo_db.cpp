// vdm-demodb: creates the demo database beside the host program and points
// options.ini at it. Used by the README's run command when the file is absent.
//
//   vdm-demodb [--force] [DATABASE_FILE]
//
// Without DATABASE_FILE the database is data/demo.fdb beside this program.
// The demo contact-history files (PDF, text document, photo) are made here
// and stored through the module's file store.
// An existing database is left alone unless --force is given. options.ini is
// written only when it does not exist yet.

#include "common/db/Database.h"
#include "common/db/DbError.h"
#include "common/settings/KeyValueFile.h"
#include "host/DemoFiles.h"
#include "schema/SchemaScripts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "vdm-demodb: %s\n", message.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The demo files are drawn with Qt's painter: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    const QString hostDir = QCoreApplication::applicationDirPath();
    const QString dbPath =
        QFileInfo(args.isEmpty() ? hostDir + QStringLiteral("/data/demo.fdb") : args.first()).absoluteFilePath();

    if (QFileInfo::exists(dbPath) && !force) {
        std::printf("%s already exists\n", dbPath.toLocal8Bit().constData());
    } else {
        QDir().mkpath(QFileInfo(dbPath).absolutePath());
        if (QFileInfo::exists(dbPath) && !QFile::remove(dbPath)) return fail("cannot replace " + dbPath);
        vdm::db::ConnectionSettings settings;
        settings.database = dbPath;
        try {
            vdm::schema::createDatabase(settings, true);
            vdm::db::Database database(settings);
            vdm::host::addDemoContactFiles(database);
        } catch (const vdm::db::DbError& e) {
            return fail(e.message());
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        std::printf("created %s\n", dbPath.toLocal8Bit().constData());
    }

    const QString optionsPath = hostDir + QStringLiteral("/options.ini");
    if (!QFileInfo::exists(optionsPath)) {
        vdm::KeyValueFile options;
        options.setValue(QStringLiteral("bdpath"), dbPath);
        try {
            options.save(optionsPath);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        std::printf("wrote %s\n", optionsPath.toLocal8Bit().constData());
    }
    return 0;
}
