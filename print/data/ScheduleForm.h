#pragma once

#include "common/db/Database.h"
#include "print/data/DocumentModel.h"

namespace vdm::print {

// The unified form Т-7 "График отпусков" of schedule `scheduleId`
// (OTP_GRAF_H.ID), A4 landscape, as the database holds it now: the whole
// schedule when `departmentId` is 0, else only the rows of the staffing
// branch below that department (SHTAT.ID), as the vacation check walks it.
// Rows in the order of department, position, then name. Throws DocumentError
// naming the schedule or department that does not exist.
Document loadScheduleForm(db::Database& db, int scheduleId, int departmentId);

// The same form from rows already read: the header row of OTP_GRAF_H (with
// OKPO of the organisation) and rows with the columns OTDEL, DOLJN, FIO,
// TAB_NUM, COUNT_DAY, PLAN_DATE, FAKT_DATE, PERENOS_DOC, PERENOS_DATE,
// COMMENT in the order they are printed. `department` is the title of the
// department printed alone, or empty.
Document scheduleForm(const db::Row& header, const db::Rows& rows, const QString& department);

}  // namespace vdm::print
