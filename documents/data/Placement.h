#pragma once

#include "common/db/Database.h"

#include <QString>

namespace vdm::documents {

// The employer as its documents name it: the full or the short name, as the
// installation's setting (LIC.IS_FULL_NAME_ORG = 1: full) says, with its
// OKPO and signatories.
struct Employer {
    QString name;
    QString okpo;
    QString headPosition;       // DOLJN_RUK
    QString headName;           // FIO_RUK
    QString personnelPosition;  // DOLJN_KADR
    QString personnelName;      // FIO_KADR
};
// Throws print::DocumentError naming the organisation when there is none.
Employer loadEmployer(db::Database& db, int orgId);

// A staffing position: its title and department. Both empty for 0 or a
// position that is no longer in the staffing (the document leaves the lines
// to be filled in by hand).
struct Position {
    QString title;       // DOLGN, else TITLE_FULL
    QString department;  // PODRAZDEL, else the title of the row above
};
Position loadPosition(db::Database& db, int shtatId);

// "28 календарных дней", "21 календарный день", "3 календарных дня"; a line
// to fill in by hand for 0.
QString calendarDays(int days);

// "05.03.2026", or a line to fill in by hand ("«___» ____________ 20___ г.")
// for a date-time argument of 0 (no date).
QString dateOrBlank(double dateTime);

}  // namespace vdm::documents
