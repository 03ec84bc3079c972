#pragma once

#include "common/db/DbError.h"

#include <QString>

namespace vdm {

// Throws db::DbError (ErrorKind::Connection) in plain words when `database`
// cannot name a database on this computer, before the client library is
// asked: an empty name (no `bdpath`) or a Windows path such as
// "C:\VDMDemo\ZELT.GDB" (the client would take "C" for a server and start a
// name lookup).
void checkDatabaseName(const QString& database);

// What a clerk is told when connecting to `database` failed with `error`:
// one sentence saying what is wrong and what to do (the file is missing, is
// not a database, may not be opened, is open in another program; the login
// is wrong; the server cannot be reached), a blank line, then the client
// library's own text. A failure of no known kind keeps the error's text.
QString explainConnectionFailure(const QString& database, const db::DbError& error);

}  // namespace vdm
