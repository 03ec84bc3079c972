#pragma once

#include "common/db/Database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vdm::orgs {

// The acquaintance list (DOC_LIST_OZNAKOM) and the clearance sheet
// (ORG_CHECK_LIST) of an organisation, and what their inputs offer.

// ID, ORG_ID, NAME_DOC of the organisation's documents, in the database's order.
db::Rows loadAcquaintanceList(db::Database& db, int orgId);
void addAcquaintanceDocument(db::Database& db, int orgId, const QString& name);
void renameAcquaintanceDocument(db::Database& db, int id, const QString& name);
void deleteAcquaintanceDocument(db::Database& db, int id);

// One signer of the clearance sheet; empty texts are stored as empty values.
struct ClearanceSigner {
    QString department;  // PODRAZD
    QString position;    // DOLJN
    QString fullName;    // FIO
    QString shortName;   // FIO_SHORT
};

// ID, ORG_ID, PODRAZD, DOLJN, FIO, FIO_SHORT, in the database's order.
db::Rows loadClearanceSheet(db::Database& db, int orgId);
void addClearanceSigner(db::Database& db, int orgId, const ClearanceSigner& signer);
void deleteClearanceSigner(db::Database& db, int id);

// PODRAZDEL of the organisation's departments in force, in the database's order.
QStringList loadDepartments(db::Database& db, int orgId);

struct PersonNames {
    QString fullName;   // KTO_FULL
    QString shortName;  // KTO_SHORT
};
std::optional<PersonNames> loadPersonNames(db::Database& db, int agentId);

// The positions (SHTAT.DOLGN) the person holds now (AGENTS_SHTAT.IS_WORK >= 1).
QStringList loadCurrentPositions(db::Database& db, int agentId);

}  // namespace vdm::orgs
