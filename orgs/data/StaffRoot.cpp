/*
 * Creates and renames the SHTAT row that stands for the organisation itself, inside a change the
 * caller has opened.
 */
#include "orgs/data/StaffRoot.h"

namespace vdm::orgs {

int createStaffRoot(db::WriteUnit& unit, int orgId, const QString& fullName, const QString& shortName) {
    // The key is needed before the insert because the row is its own parent: key 70 for
    // organisation 5 gives ID 70, PARENT 70, ROOT_ORG 5.
    const int rootId = unit.newKey(QStringLiteral("SP_GEN__ID"));
    unit.execute(QStringLiteral("INSERT INTO SHTAT (ID, IS_OTDEL, ORG_ID, FULL_NAME, SMALL_NAME, TITLE_FULL, "
                                "TITLE_SMALL, PODRAZDEL, PATH_TO_ROOT, CODE, ROOT_ORG, PARENT, OKLAD, VACANCY) "
                                "VALUES (?, -1, ?, ?, ?, ?, ?, '', '', '', ?, ?, 0, 0)"),
                 {rootId, orgId, fullName, shortName, fullName, shortName, orgId, rootId});
    return rootId;
}

void updateStaffRoot(db::WriteUnit& unit, int orgId, const QString& fullName, const QString& shortName) {
    // ID=PARENT picks the root and leaves the organisation's other rows alone.
    unit.execute(QStringLiteral("UPDATE SHTAT SET CODE='', FULL_NAME=?, SMALL_NAME=?, TITLE_FULL=?, TITLE_SMALL=?, "
                                "ROOT_ORG=? WHERE ID=PARENT AND ORG_ID=?"),
                 {fullName, shortName, fullName, shortName, orgId, orgId});
}

}  // namespace vdm::orgs
