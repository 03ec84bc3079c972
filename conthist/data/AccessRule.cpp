/*
 * Decides who may change a contact record or stored file. A query fetches the row's employee and
 * owner, the settings row supplies the privileged user, and one shared rule turns these into
 * allowed, denied or gone. The same rule serves plain reads, which return the answer, and checks
 * inside a write transaction, which throw on denial.
 */
#include "conthist/data/AccessRule.h"

namespace vdm::conthist {
namespace {

const QString kPrivilegedUserSql = QStringLiteral("SELECT IS_USER_DIR FROM LIC WHERE ID = 1");

std::optional<int> privilegedFrom(const db::Rows& rows) {
    if (rows.empty() || rows.first().at(0).isNull()) return std::nullopt;
    return rows.first().at(0).toInt();
}

// Both queries return the employee first and the owner second, because accessTo reads the columns
// by position.
const QString kRecordSql = QStringLiteral("SELECT AGENT_ID, US FROM HIST_AGENTS WHERE ID = ?");
const QString kFileSql = QStringLiteral("SELECT AGENT_ID, USER_ID FROM HIST_FILE WHERE ID = ?");

// `rows`: the employee and the owner of the record or file, when it exists.
Access accessTo(const db::Rows& rows, std::optional<int> privilegedUser, int agentId, int userId) {
    if (rows.empty()) return Access::Gone;
    const db::Row& row = rows.first();
    // The employee is compared before the owner, so even the privileged user is denied when the
    // row belongs to another employee or to none.
    if (row.at(0).isNull() || row.at(0).toInt() != agentId) return Access::Denied;
    return mayChange(row.at(1).toInt(), privilegedUser, userId) ? Access::Allowed : Access::Denied;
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

Access recordAccess(db::Database& db, int recordId, int agentId, int userId) {
    return accessTo(db.query(kRecordSql, {recordId}), readPrivilegedUser(db), agentId, userId);
}

Access fileAccess(db::Database& db, int fileId, int agentId, int userId) {
    return accessTo(db.query(kFileSql, {fileId}), readPrivilegedUser(db), agentId, userId);
}

void lockRecordForChange(db::WriteUnit& unit, int recordId, int agentId, int userId) {
    // The row is locked by the same query that reads it, so the rights are judged on values nobody
    // else can change before the transaction ends.
    const db::Rows rows = unit.query(kRecordSql + QStringLiteral(" WITH LOCK"), {recordId});
    switch (accessTo(rows, readPrivilegedUser(unit), agentId, userId)) {
        case Access::Allowed:
            return;
        case Access::Denied:
            throw ChangeDenied();
        case Access::Gone:
            throw RecordGone();
    }
}

bool checkFileChange(db::WriteUnit& unit, int fileId, int agentId, int userId) {
    const Access access = accessTo(unit.query(kFileSql, {fileId}), readPrivilegedUser(unit), agentId, userId);
    if (access == Access::Denied) throw ChangeDenied();
    // Denied has already thrown, so false can only mean Gone.
    return access == Access::Allowed;
}

}  // namespace vdm::conthist
