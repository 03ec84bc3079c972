#pragma once

#include "common/db/Database.h"

#include <QString>

namespace vdm::data {

// Which module's employee picker: the organizations module's full window or
// the vacation-schedule module's reduced one.
enum class AgentPickerVariant { Organizations, VacationSchedule };

// The lists the picker offers, one per radio button.
enum class AgentListMode {
    All,         // "Все"
    Candidates,  // "Кандидаты": STATUS 0
    Employees,   // "Сотрудники": STATUS 1
    Dismissed,   // "Уволенные": STATUS -1
    NonStaff,    // "Внештатные": CHECK_SHTAT 1 or 2 (organizations module)
    Foreign,     // "Иностранный работник": INO_WORKER 1 (organizations module)
};

// The variant's select list (the text between SELECT and FROM): ID, TAB_NUM,
// KTO_FULL, AGE, the last position DOLJN and the last department POD, plus
// STATUS in the organizations module. The organizations list takes the
// latest current assignment (IS_WORK = 1), the vacation-schedule list the
// latest assignment of all.
QString agentColumnList(AgentPickerVariant variant);

// One statement with its parameters.
struct BoundSql {
    QString sql;
    db::Params params;
};

// "SELECT " + columnList + the mode's condition + " ORDER BY KTO_FULL", the
// organisation bound as the one parameter. `columnList` is a fixed text (one
// of agentColumnList's, or the host's "ID, KTO_FULL"), never user input.
BoundSql agentListSql(const QString& columnList, AgentListMode mode, int orgId);

db::Rows loadAgentList(db::Database& db, const QString& columnList, AgentListMode mode, int orgId);

}  // namespace vdm::data
