#include "orgs/data/OrgsData.h"

namespace vdm::orgs {

bool hasRight(db::Database& db, int userId, const QString& right) {
    // Compared here, not in SQL: the database would ignore trailing blanks.
    for (const db::Row& row : db.query(QStringLiteral("SELECT RIGHTS FROM UR WHERE USER_ID=?"), {userId})) {
        if (row[u"RIGHTS"].toString() == right) return true;
    }
    return false;
}

db::Rows loadOrganizations(db::Database& db) { return db.query(QStringLiteral("SELECT * FROM ORGS")); }

void deleteOrganization(db::Database& db, int orgId) {
    db.execute(QStringLiteral("DELETE FROM ORGS WHERE ID=?"), {orgId});
}

}  // namespace vdm::orgs
