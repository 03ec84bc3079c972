#pragma once

#include "common/db/Database.h"

#include <QString>

namespace vdm::vacplan {

// The whole staffing tree of an organisation (every SHTAT row, deleted ones
// too), for the position filter's drop-down tree: ID, PARENT, TITLE_FULL, ...
db::Rows loadStaffingTree(db::Database& db, int orgId);

// The departments the print selection offers: ID, TITLE_FULL. Departments
// marked deleted are offered too, since old schedules may name them.
db::Rows loadPrintDepartments(db::Database& db, int orgId);

// The employee's names in the nominative, genitive and dative; empty texts
// when there is no such employee.
struct EmployeeNames {
    QString nominative;  // KTO_FULL
    QString genitive;    // KOGO_FULL
    QString dative;      // KOMU_FULL
};
EmployeeNames loadEmployeeNames(db::Database& db, int agentId);

}  // namespace vdm::vacplan
