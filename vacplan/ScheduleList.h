#pragma once

#include "db/Database.h"

class QStandardItemModel;

namespace vdm::vacplan {

// The schedules of an organisation, latest year first.
db::Rows loadScheduleList(db::Database& db, int orgId);

// Fills the schedule list grid's model: "На год", "Номер", "Составлен",
// "Утвержден", "Организация"; each row keeps the schedule's ID (Qt::UserRole).
void fillScheduleModel(QStandardItemModel& model, const db::Rows& schedules);

}  // namespace vdm::vacplan
