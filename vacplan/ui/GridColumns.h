#pragma once

#include "common/ui/FilterGrid.h"

namespace vdm::vacplan {

// The columns of the main window's two grids.
QList<ui::FilterGrid::Column> scheduleListColumns();  // the schedules (left)
QList<ui::FilterGrid::Column> scheduleRowsColumns();  // the rows of a schedule (right)

}  // namespace vdm::vacplan
