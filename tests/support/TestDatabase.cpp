#include "tests/support/TestDatabase.h"

#include "common/db/DbError.h"
#include "common/db/SqlScript.h"
#include "schema/SchemaScripts.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

namespace vdm::test {
namespace {

QString templatePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + QStringLiteral("/template.fdb");
        db::ConnectionSettings settings;
        settings.database = file;
        // A test database need not survive a crash of the machine: its
        // commits need not wait for a disk that other programs share.
        settings.forcedWrites = false;
        schema::createDatabase(settings, false);
        return file;
    }();
    return path;
}

// The engine's threads end before the test program does: a thread still
// ending while the leak checker inspects the process at exit can crash it.
class EngineShutdown : public ::testing::Environment {
public:
    void TearDown() override { db::shutdownEngine(); }
};
::testing::Environment* const engineShutdown = ::testing::AddGlobalTestEnvironment(new EngineShutdown);

}  // namespace

TestDatabase::TestDatabase() : folder_(dir_.path()), path_(dir_.path() + QStringLiteral("/test.fdb")) {
    if (!QFile::copy(templatePath(), path_)) throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

TestDatabase::~TestDatabase() = default;

db::ConnectionSettings TestDatabase::settings() const {
    db::ConnectionSettings s;
    s.database = path_;
    return s;
}

db::Database& TestDatabase::db() {
    if (!db_) db_ = std::make_unique<db::Database>(settings());
    return *db_;
}

void TestDatabase::fill(const QString& script) {
    const QStringList statements = db::splitSqlScript(script);
    db().change([&](db::WriteUnit& unit) {
        for (const QString& s : statements) unit.execute(s);
    });
}

}  // namespace vdm::test
