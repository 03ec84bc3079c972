/*
 * Builds and runs the SELECT behind a list of employees of one organisation. The text comes in two
 * independent parts: a column list, which depends on the module, and a condition, which depends on
 * the chosen list. agentListSql joins them and binds the organisation, and loadAgentList runs the
 * result. Because the parts are simply concatenated, their blanks and the single parameter must
 * stay in step.
 */
#include "common/data/EmployeeListQuery.h"

namespace vdm::data {

QString agentColumnList(AgentPickerVariant variant) {
    if (variant == AgentPickerVariant::Organizations) {
        // Each subquery sorts the person's assignments by start date, newest first, and keeps one;
        // without an assignment the column is NULL. POD is the full name of the SHTAT row that is
        // the parent of the position's row.
        return QStringLiteral(
            "ID, TAB_NUM, KTO_FULL, AGE, status,(SELECT first 1 (SELECT sh.full_name FROM SHTAT sh WHERE "
            "sh.id=ash.shtat_id) FROM agents_shtat ash WHERE ash.IS_WORK=1 AND ash.agent_id=AGENTS.id ORDER BY "
            "ash.start_date DESC) as DOLJN, (SELECT first 1 (SELECT (SELECT sh1.full_name FROM SHTAT sh1 WHERE "
            "sh1.id=sh.parent) FROM SHTAT sh WHERE sh.id=ash.shtat_id) FROM agents_shtat ash WHERE ash.IS_WORK=1 "
            "AND ash.agent_id=AGENTS.id ORDER BY ash.start_date DESC) as POD ");
    }
    // Without the IS_WORK test a person whose assignments have all ended still shows the last
    // position and department.
    return QStringLiteral(
        "ID, TAB_NUM, KTO_FULL, AGE, (SELECT first 1 (SELECT sh.full_name FROM SHTAT sh WHERE sh.id=ash.shtat_id) "
        "FROM agents_shtat ash WHERE ash.agent_id=AGENTS.id ORDER BY ash.start_date DESC) as DOLJN, (SELECT first 1 "
        "(SELECT (SELECT sh1.full_name FROM SHTAT sh1 WHERE sh1.id=sh.parent) FROM SHTAT sh WHERE "
        "sh.id=ash.shtat_id) FROM agents_shtat ash WHERE ash.agent_id=AGENTS.id ORDER BY ash.start_date DESC) as "
        "POD ");
}

BoundSql agentListSql(const QString& columnList, AgentListMode mode, int orgId) {
    QString condition;
    switch (mode) {
        case AgentListMode::All:
            condition = QStringLiteral(" FROM AGENTS WHERE ID_ORG=?");
            break;
        case AgentListMode::Candidates:
            condition = QStringLiteral(" FROM AGENTS WHERE STATUS=0 AND ID_ORG=?");
            break;
        case AgentListMode::Employees:
            condition = QStringLiteral(" FROM AGENTS WHERE STATUS=1 AND ID_ORG=?");
            break;
        case AgentListMode::Dismissed:
            condition = QStringLiteral(" FROM AGENTS WHERE STATUS=-1 AND ID_ORG=?");
            break;
        case AgentListMode::NonStaff:
            condition = QStringLiteral(" FROM AGENTS WHERE CHECK_SHTAT IN (1,2) AND ID_ORG=?");
            break;
        case AgentListMode::Foreign:
            condition = QStringLiteral(" FROM AGENTS WHERE INO_WORKER=1 AND ID_ORG=?");
            break;
    }
    // Each condition has exactly one placeholder, for ID_ORG, so one bound value fits all modes. A
    // condition with a second placeholder would need its value added here.
    return {QStringLiteral("SELECT ") + columnList + condition + QStringLiteral(" ORDER BY KTO_FULL"), {orgId}};
}

db::Rows loadAgentList(db::Database& db, const QString& columnList, AgentListMode mode, int orgId) {
    const BoundSql q = agentListSql(columnList, mode, orgId);
    return db.query(q.sql, q.params);
}

}  // namespace vdm::data
