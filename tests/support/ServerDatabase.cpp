/*
 * Creates a uniquely named database on the server that the environment points to, and drops it
 * when its owner goes. The fixture makes one before each test and turns a missing connection into
 * a skip or a failure. Creating, dropping and the test's own attachments all take their connection
 * data from settings(), so they reach the same file.
 */
#include "tests/support/ServerDatabase.h"

#include "common/db/DbError.h"
#include "schema/SchemaScripts.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

namespace vdm::test {
namespace {

// A variable that is set but empty counts as not set.
QString environment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The process ID separates test programs running at once, the counter separates calls within one,
// and the random part guards against a leftover file when a process ID comes round again.
QString uniqueFileName() {
    static QAtomicInt counter;
    return QStringLiteral("vdm-test-%1-%2-%3.fdb")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1))
        .arg(QRandomGenerator::global()->generate() % 1000000);
}

// Drops the database through the server. Reports, but does not throw: it
// runs when a test is over.
void dropDatabase(const db::ConnectionSettings& settings) {
    try {
        db::Database::drop(settings);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
}

}  // namespace

ServerLocation ServerLocation::fromEnvironment() {
    const db::ConnectionSettings defaults;
    return {environment("VDM_TEST_SERVER", QStringLiteral("localhost")),
            environment("VDM_TEST_SERVER_DATA", QStringLiteral("/var/lib/firebird/3.0/data")),
            environment("VDM_TEST_SERVER_USER", defaults.userName),
            environment("VDM_TEST_SERVER_PASSWORD", defaults.password)};
}

QString ServerLocation::hostName() const { return host.section(QLatin1Char('/'), 0, 0); }

// "host/3051" gives 3051; a plain "host" has no second section, so the conversion fails and the
// default applies, as it does for zero or a negative number.
quint16 ServerLocation::port() const {
    bool ok = false;
    const int given = host.section(QLatin1Char('/'), 1, 1).toInt(&ok);
    return ok && given > 0 ? static_cast<quint16>(given) : quint16{3050};
}

// A port above zero replaces the one given with the host: "host/3051" with port 4000 becomes
// "host/4000:". With zero the host text is used as it stands.
QString ServerLocation::databaseName(const QString& fileName, int port) const {
    QString where = host;
    if (port > 0) where = hostName() + QLatin1Char('/') + QString::number(port);
    return where + QLatin1Char(':') + dataFolder + QLatin1Char('/') + fileName;
}

bool serverRequired() { return qEnvironmentVariable("VDM_REQUIRE_SERVER") == QStringLiteral("1"); }

ServerDatabase::ServerDatabase(ServerLocation location, QString fileName)
    : location_(std::move(location)), fileName_(std::move(fileName)) {}

std::unique_ptr<ServerDatabase> ServerDatabase::create(QString* whyNot) {
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<ServerDatabase> server(new ServerDatabase(ServerLocation::fromEnvironment(), uniqueFileName()));
    const db::ConnectionSettings settings = server->settings();
    try {
        schema::createDatabase(settings, false);
    } catch (const db::DbError& e) {
        // Only a connection error leads to nullptr and so to a possible skip; a schema that does
        // not apply is thrown on and fails the test.
        if (e.kind() != db::ErrorKind::Connection) {
            dropDatabase(settings);
            throw;
        }
        if (whyNot) {
            *whyNot = QStringLiteral(
                          "No Firebird server to test with at %1 (scripts/start-firebird-server.sh "
                          "starts one): %2")
                          .arg(server->location().host, e.message().simplified());
        }
        return nullptr;
    }
    return server;
}

ServerDatabase::~ServerDatabase() { dropDatabase(settings()); }

db::ConnectionSettings ServerDatabase::settings(int port) const {
    db::ConnectionSettings s;
    s.database = location_.databaseName(fileName_, port);
    s.userName = location_.userName;
    s.password = location_.password;
    // A test database need not survive a crash of the machine: its commits
    // need not wait for a disk that other programs share.
    s.forcedWrites = false;
    return s;
}

void ServerDatabaseTest::SetUp() {
    QString whyNot;
    server_ = ServerDatabase::create(&whyNot);
    if (server_) return;
    // FAIL() returns from SetUp, so the skip below is not reached.
    if (serverRequired()) FAIL() << qPrintable(whyNot) << " (VDM_REQUIRE_SERVER=1)";
    GTEST_SKIP() << qPrintable(whyNot);
}

// The test body's local attachments are already closed here, which the drop relies on.
void ServerDatabaseTest::TearDown() { server_.reset(); }

}  // namespace vdm::test
