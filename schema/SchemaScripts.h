#pragma once

#include "common/db/Database.h"

namespace vdm::schema {

// Creates a new database file at settings.database and applies schema.sql,
// and demo.sql too when withDemoData is set. A half-made file is removed.
// Throws db::DbError.
void createDatabase(const db::ConnectionSettings& settings, bool withDemoData);

}  // namespace vdm::schema
