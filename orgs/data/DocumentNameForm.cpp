/*
 * Reads and writes the organisation-name setting in LIC; the write goes through the caller's unit
 * and so shares its fate.
 */
#include "orgs/data/DocumentNameForm.h"

namespace vdm::orgs {

int readFullOrgNameMode(db::Database& db) {
    const db::Rows rows = db.query(QStringLiteral("SELECT IS_FULL_NAME_ORG FROM LIC"));
    return rows.empty() ? 0 : rows.first()[u"IS_FULL_NAME_ORG"].toInt();
}

void writeFullOrgNameMode(db::WriteUnit& unit, int mode) {
    unit.execute(QStringLiteral("UPDATE LIC SET IS_FULL_NAME_ORG=?"), {mode});
}

}  // namespace vdm::orgs
