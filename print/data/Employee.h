#pragma once

#include "common/db/Database.h"

#include <QString>

namespace vdm::print {

// What documents print of an employee (AGENTS).
struct Employee {
    QString fullName;         // KTO_FULL
    QString dativeName;       // KOMU_FULL: to whom a notice is addressed
    QString shortName;        // KTO_SHORT: surname and initials
    QString personnelNumber;  // TAB_NUM
};

// Throws DocumentError naming the employee when there is none with this ID.
Employee loadEmployee(db::Database& db, int agentId);

}  // namespace vdm::print
