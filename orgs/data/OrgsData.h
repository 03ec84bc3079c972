#pragma once

#include "common/db/Database.h"

namespace vdm::orgs {

// The right that lets a user add, edit and delete organisations.
inline const QString kEditOrganizationsRight = QStringLiteral("Редактирование организаций");

// Whether one of the user's UR rows names the right exactly (letter case and
// blanks count).
bool hasRight(db::Database& db, int userId, const QString& right);

// Every organisation, in the database's order.
db::Rows loadOrganizations(db::Database& db);

// Deletes the ORGS row only; throws db::DbError when the database refuses.
void deleteOrganization(db::Database& db, int orgId);

}  // namespace vdm::orgs
