#pragma once

#include "common/db/Database.h"

#include <QDate>

namespace vdm::vacplan {

// The vacation orders (types 4 and 33) of an organisation whose whole
// vacation starts or ends within [from, to], both days included, by the
// start of the order row's period.
db::Rows loadVacationOrders(db::Database& db, int orgId, const QDate& from, const QDate& to);

// Turns every listed order row into a row of the schedule: position, person,
// position and department names of the order, the person's current full name,
// the day counts (NULL gives 0) and the start dates of the whole, main and
// additional vacation. All rows in one change: nothing is added when one
// fails. Returns the number of rows added.
int fillScheduleFromOrders(db::Database& db, int scheduleId, const db::Rows& orders);

}  // namespace vdm::vacplan
