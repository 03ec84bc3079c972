#pragma once

#include "common/db/Database.h"

#include <optional>

namespace vdm::conthist {

// The reference kind of contact categories ("Категория контакта").
constexpr int kContactCategoryKind = 53;

// KTO_FULL of the employee; empty when there is no such employee.
QString loadEmployeeName(db::Database& db, int agentId);

// The employee's contact records in the order they were made: ID, AGENT_ID,
// CON_DATE, OPISANIE, KATEGORI, US, US_VALUE, PRAVA, KAT (the category's
// text), PRIMECH, USE (the owner's name). When the privileged user is
// someone else, his records are left out.
db::Rows loadContacts(db::Database& db, int agentId, int currentUser, std::optional<int> privilegedUser);

// The files attached to the employee's records, by record: ID, HIST_ID,
// AGENT_ID, USER_ID, DATE_FILE, DESCRIPTION, FILENAME (never the content).
// When the privileged user is someone else, the files he stored are left out.
db::Rows loadAttachedFiles(db::Database& db, int agentId, int currentUser, std::optional<int> privilegedUser);

// The employee's files that belong to no record, with the same columns.
db::Rows loadUnattachedFiles(db::Database& db, int agentId, int currentUser, std::optional<int> privilegedUser);

// The contact categories: ID, SPR_VALUE ordered by the value.
db::Rows loadCategoryItems(db::Database& db);

// Whether the reference book still holds the value `id`.
bool referenceValueExists(db::Database& db, int id);

}  // namespace vdm::conthist
