#pragma once

#include "common/db/Database.h"

namespace vdm::vacplan {

// The schedules of an organisation, by FOR_YEAR as text, descending (so month
// names and years mix by the order of their text).
db::Rows loadScheduleList(db::Database& db, int orgId);

}  // namespace vdm::vacplan
