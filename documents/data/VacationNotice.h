#pragma once

#include "common/db/Database.h"
#include "print/data/DocumentModel.h"

namespace vdm::documents {

// What CreateUvedomOtpusk asks for.
struct NoticeRequest {
    int organisation = 0;
    int agent = 0;        // AGENTS.ID
    int shtat = 0;        // SHTAT.ID of the position
    int mainDays = 0;     // calendar days of the vacation
    double planDate = 0;  // its start, days since 30.12.1899; 0: none
};

// The written notice to the employee of the start of the annual paid
// vacation: the organisation, the employee and position, the start date and
// the calendar days, and the place for the employee's signature and the
// date of acquaintance. Throws print::DocumentError naming the employee or
// organisation that does not exist.
print::Document loadVacationNotice(db::Database& db, const NoticeRequest& request);

}  // namespace vdm::documents
