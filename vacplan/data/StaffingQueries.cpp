/*
 * Single-query lookups on SHTAT and AGENTS that read afresh on each call and keep nothing between
 * calls.
 */
#include "vacplan/data/StaffingQueries.h"

namespace vdm::vacplan {

db::Rows loadStaffingTree(db::Database& db, int orgId) {
    return db.query(QStringLiteral("SELECT * FROM SHTAT WHERE ORG_ID=?"), {orgId});
}

db::Rows loadPrintDepartments(db::Database& db, int orgId) {
    return db.query(QStringLiteral("SELECT ID, TITLE_FULL FROM SHTAT WHERE IS_OTDEL=1 AND ORG_ID=?"), {orgId});
}

EmployeeNames loadEmployeeNames(db::Database& db, int agentId) {
    const db::Rows rows =
        db.query(QStringLiteral("SELECT KTO_FULL, KOGO_FULL, KOMU_FULL FROM AGENTS WHERE ID=?"), {agentId});
    if (rows.empty()) return {};
    const db::Row& row = rows.first();
    // Filled by position, so the order must stay that of the fields in EmployeeNames.
    return {row[u"KTO_FULL"].toString(), row[u"KOGO_FULL"].toString(), row[u"KOMU_FULL"].toString()};
}

}  // namespace vdm::vacplan
