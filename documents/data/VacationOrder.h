#pragma once

#include "common/db/Database.h"
#include "print/data/DocumentModel.h"

namespace vdm::documents {

// What CreateDocVacplan asks for.
struct OrderRequest {
    int organisation = 0;
    int agent = 0;          // AGENTS.ID
    int shtat = 0;          // SHTAT.ID of the position
    int mainDays = 0;       // DAY_OSN
    int extraDays = 0;      // DAY_DOP
    double mainStart = 0;   // FAKT_DATE, days since 30.12.1899; 0: none
    double extraStart = 0;  // DOP_DATE
};

// The order granting the employee's vacation, unified form Т-6: the
// organisation with its OKPO, the employee with the personnel number,
// department and position, the main and the additional vacation with their
// days and start dates and the whole vacation, the head's signature and the
// employee's acquaintance. The order's number and date and the end dates are
// left to be filled in by hand. Throws print::DocumentError naming the
// employee or organisation that does not exist.
print::Document loadVacationOrder(db::Database& db, const OrderRequest& request);

}  // namespace vdm::documents
