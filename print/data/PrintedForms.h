#pragma once

#include "common/db/Database.h"
#include "print/data/DocumentModel.h"

#include <cstdint>

namespace vdm::print {

// The printed forms the print module knows.
enum PrintedFormCode : std::int32_t {
    kWholeSchedule = 7,        // a vacation schedule (form Т-7)
    kDepartmentSchedule = 80,  // a vacation schedule, one department's branch only
    kContactHistory = 73,      // the contact history of an employee
};

// The arguments of PrintDoc that choose what is printed.
struct PrintRequest {
    std::int32_t user = 0;
    std::int32_t organisation = 0;
    std::int32_t form = 0;
    std::int32_t document = 0;    // the schedule (7, 80) or the employee (73)
    std::int32_t department = 0;  // the department (80)
};

// The document the request asks for, read from the database now. Throws
// DocumentError for an unknown form code and for a schedule, department or
// employee that does not exist.
Document buildPrintedForm(db::Database& db, const PrintRequest& request);

}  // namespace vdm::print
