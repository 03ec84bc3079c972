/*
 * Turns database rows into pairs of ID and display name for the window's lists, keeping the order
 * in which the queries return them.
 */
#include "host/data/HostData.h"

#include "common/data/EmployeeListQuery.h"

namespace vdm::host {

QList<ListEntry> loadUsers(db::Database& db) {
    QList<ListEntry> users;
    for (const db::Row& row : db.query(QStringLiteral("SELECT ID, FULL_NAME FROM USERS ORDER BY ID")))
        users.append({row[u"ID"].toInt(), row[u"FULL_NAME"].toString()});
    return users;
}

QList<ListEntry> loadOrganizations(db::Database& db) {
    QList<ListEntry> orgs;
    for (const db::Row& row : db.query(QStringLiteral("SELECT ID, SMALL_NAME, FULL_NAME FROM ORGS ORDER BY ID"))) {
        const QString name = row[u"SMALL_NAME"].toString();
        // A NULL short name reads as an empty string, so it falls back to the full name just as an
        // empty one does.
        orgs.append({row[u"ID"].toInt(), name.isEmpty() ? row[u"FULL_NAME"].toString() : name});
    }
    return orgs;
}

QList<ListEntry> loadEmployees(db::Database& db, int orgId) {
    QList<ListEntry> agents;
    // The column list must name each field read from the row below.
    for (const db::Row& row : data::loadAgentList(db, QStringLiteral("ID, KTO_FULL"), data::AgentListMode::All, orgId))
        agents.append({row[u"ID"].toInt(), row[u"KTO_FULL"].toString()});
    return agents;
}

}  // namespace vdm::host
