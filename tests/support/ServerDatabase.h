#pragma once

#include "common/db/Database.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace vdm::test {

// Where the test server is, from the environment:
//   VDM_TEST_SERVER           host (default "localhost"), "host/port" for another port
//   VDM_TEST_SERVER_DATA      the server's folder for databases (default /var/lib/firebird/3.0/data)
//   VDM_TEST_SERVER_USER, VDM_TEST_SERVER_PASSWORD   login (default: the program's built-in one)
//   VDM_REQUIRE_SERVER=1      a missing server fails the tests instead of skipping them (CI)
// scripts/start-firebird-server.sh sets up a server that matches the defaults.
struct ServerLocation {
    QString host;
    QString dataFolder;
    QString userName;
    QString password;

    static ServerLocation fromEnvironment();
    QString hostName() const;  // host without the port
    quint16 port() const;      // the port given with the host, else Firebird's 3050
    // "host:/folder/name" (or "host/port:/folder/name" through another port).
    QString databaseName(const QString& fileName, int port = 0) const;
};

bool serverRequired();

// A fresh database made from schema/schema.sql on a Firebird server, dropped
// again when the object goes. Every attachment to it must be gone by then.
class ServerDatabase {
public:
    // nullptr, with the reason in *whyNot, when no server can be reached or
    // it refuses to create the database. A failure after the database was
    // created (the schema does not apply) throws db::DbError as usual.
    static std::unique_ptr<ServerDatabase> create(QString* whyNot);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const ServerLocation& location() const { return location_; }
    const QString& fileName() const { return fileName_; }
    // Connection settings through the server ("host:/path"); with a port,
    // through that port of the host instead (a relay in front of the server).
    db::ConnectionSettings settings(int port = 0) const;

private:
    ServerDatabase(ServerLocation location, QString fileName);
    ServerLocation location_;
    QString fileName_;
};

// A test on a fresh server database: skipped with the reason when no server
// is reachable, failed instead when VDM_REQUIRE_SERVER=1.
class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ServerDatabase& server() { return *server_; }

private:
    std::unique_ptr<ServerDatabase> server_;
};

}  // namespace vdm::test
