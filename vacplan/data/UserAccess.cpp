/*
 * Reads two settings as ints, with 0 as the fallback when no row is found.
 */
#include "vacplan/data/UserAccess.h"

namespace vdm::vacplan {

int readViewOnly(db::Database& db, int userId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT IS_EDIT_GRAF_OTP FROM USERS WHERE ID=?"), {userId});
    // The empty test comes first, so first() is not called without a row.
    return !rows.empty() && rows.first()[u"IS_EDIT_GRAF_OTP"].toInt() == 1 ? 1 : 0;
}

int readFullOrgNameMode(db::Database& db) {
    const db::Rows rows = db.query(QStringLiteral("SELECT FIRST 1 IS_FULL_NAME_ORG FROM LIC"));
    return rows.empty() ? 0 : rows.first()[u"IS_FULL_NAME_ORG"].toInt();
}

}  // namespace vdm::vacplan
