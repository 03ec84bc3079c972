#pragma once

#include "common/db/Database.h"

#include <QList>

#include <optional>

namespace vdm::vacplan {

// The filters of the rows workspace; either, both or neither may be set.
struct RowFilter {
    int employeeId = 0;      // only this employee's rows (AGENT_ID); 0 = no employee filter
    QList<int> positionIds;  // only rows on these positions (a branch, see Branch.h); empty = no position filter
};

// The rows (all columns of OTP_GRAF_STR) of one schedule that pass the
// filter, by ID (the order they were added in).
db::Rows loadScheduleRows(db::Database& db, int scheduleId, const RowFilter& filter = {});

// One row (all columns of OTP_GRAF_STR) as it is stored now; nullopt when it is gone.
std::optional<db::Row> loadScheduleRow(db::Database& db, int rowId);

// Deletes one row of a schedule.
void deleteScheduleRow(db::Database& db, int rowId);

// Deletes every row of a schedule, whatever the filters show.
void deleteAllScheduleRows(db::Database& db, int scheduleId);

}  // namespace vdm::vacplan
