#pragma once

#include <QString>
#include <QStringList>

namespace vdm::db {

class Database;

// Splits a Firebird SQL script into statements: honours `SET TERM`, string
// literals, quoted names and both kinds of comment; drops the other SET
// commands, COMMIT and CREATE DATABASE, which only mean something to isql.
QStringList splitSqlScript(const QString& script);

// Runs a script (as isql would): each DDL statement in its own committed
// change, consecutive data statements together in one change.
void runSqlScript(Database& database, const QString& script);

}  // namespace vdm::db
