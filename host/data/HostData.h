#pragma once

#include "common/db/Database.h"

#include <QList>
#include <QString>

namespace vdm::host {

// An entry of one of the host window's lists.
struct ListEntry {
    int id = 0;
    QString name;
};

// The users, by ID.
QList<ListEntry> loadUsers(db::Database& db);
// The organisations, by ID, each named by its short name or, without one,
// its full name.
QList<ListEntry> loadOrganizations(db::Database& db);
// The employees of an organisation, by name.
QList<ListEntry> loadEmployees(db::Database& db, int orgId);

}  // namespace vdm::host
