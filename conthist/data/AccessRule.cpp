#include "conthist/data/AccessRule.h"

namespace vdm::conthist {
namespace {

const QString kPrivilegedUserSql = QStringLiteral("SELECT IS_USER_DIR FROM LIC WHERE ID = 1");

std::optional<int> privilegedFrom(const db::Rows& rows) {
    if (rows.empty() || rows.first().at(0).isNull()) return std::nullopt;
    return rows.first().at(0).toInt();
}

}  // namespace

std::optional<int> readPrivilegedUser(db::Database& db) { return privilegedFrom(db.query(kPrivilegedUserSql)); }

std::optional<int> readPrivilegedUser(db::WriteUnit& unit) { return privilegedFrom(unit.query(kPrivilegedUserSql)); }

bool hidesPrivilegedUser(std::optional<int> privilegedUser, int currentUser) {
    return privilegedUser && *privilegedUser != currentUser;
}

bool mayChange(int owner, std::optional<int> privilegedUser, int currentUser) {
    return owner == currentUser || privilegedUser.value_or(0) == currentUser;
}

}  // namespace vdm::conthist
