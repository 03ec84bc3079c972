/*
 * Reads the full header rows of one organisation's schedules for listing.
 */
#include "vacplan/data/ScheduleList.h"

namespace vdm::vacplan {

db::Rows loadScheduleList(db::Database& db, int orgId) {
    return db.query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ORG_ID=? ORDER BY FOR_YEAR DESC"), {orgId});
}

}  // namespace vdm::vacplan
