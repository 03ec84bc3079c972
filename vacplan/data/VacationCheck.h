#pragma once

#include "common/db/Database.h"

#include <QDate>
#include <QStringList>

namespace vdm::vacplan {

// A planned vacation: from PLAN_DATE to PLAN_DATE + COUNT_DAY, both days
// included; no date counts as 30.12.1899, no day count as 0.
struct PlannedVacation {
    QDate start;
    QDate end;
};
PlannedVacation plannedVacation(const db::Row& scheduleRow);

// Whether b starts or ends within a (bounds included). Not symmetric: a
// vacation wholly inside another is found only with the outer one as a.
bool coincides(const PlannedVacation& a, const PlannedVacation& b);

// The report of the simultaneous-vacation check of a schedule: for every
// position of the organisation (not departments), over its whole branch, the
// coinciding pairs and a verdict per position.
QStringList checkSimultaneousVacations(db::Database& db, int orgId, int scheduleId);

}  // namespace vdm::vacplan
