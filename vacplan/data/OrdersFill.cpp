/*
 * Copies vacation orders into a schedule in two steps: one query picks the order rows, and a
 * separate write change inserts them as schedule rows. The rows pass between the two through the
 * caller.
 */
#include "vacplan/data/OrdersFill.h"

namespace vdm::vacplan {

// The range is bound twice, once for the start and once for the end. A vacation that begins before
// `from` and ends after `to` meets neither test and is not returned.
db::Rows loadVacationOrders(db::Database& db, int orgId, const QDate& from, const QDate& to) {
    return db.query(
        QStringLiteral(
            "SELECT AGENT_ID, START_PERIOD, END_PERIOD, FIO, NEW_DOLJN, NEW_PODRAZD, ds.NEW_SHTAT_ID, "
            "OTPUSK_WORK_START, OTPUSK_WORK_END, OTP_OSN_DAY, OTP_OSN_START, OTP_OSN_END, OTP_DOP_STARTWORK, "
            "OTP_DOP_ENDWORK, dh.DOC_DATE, dh.DOC_NUM, OTP_DOP_VID_TEXT, OTP_DOP_DAY, OTP_DOP_START, OTP_DOP_END, "
            "OTP_ALL_DAY, OTP_ALL_START, OTP_ALL_END, T60_NUM, T60_DATE "
            "FROM DOC_STR ds, DOCH dh WHERE ds.DOCH_ID=dh.ID AND dh.DOC_TYPE IN (4,33) AND dh.ORG_ID=? "
            "AND ((OTP_ALL_START BETWEEN ? AND ?) OR (OTP_ALL_END BETWEEN ? AND ?)) ORDER BY ds.START_PERIOD"),
        {orgId, from, to, from, to});
}

int fillScheduleFromOrders(db::Database& db, int scheduleId, const db::Rows& orders) {
    return db.change([&](db::WriteUnit& unit) {
        db::PreparedStatement insert = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, DOLJN, OTDEL, FIO, COUNT_DAY, DAY_OSN, DAY_DOP, "
            "FAKT_DATE, PLAN_DATE, DOP_DATE) "
            "VALUES (?, ?, ?, ?, ?, (SELECT a.KTO_FULL FROM AGENTS a WHERE a.ID=?), ?, ?, ?, ?, ?, ?)"));
        // The statement is prepared once and run per order. AGENT_ID is bound twice: as the
        // person's ID and as the key of the subquery for the name.
        for (const db::Row& order : orders) {
            insert.execute({scheduleId, order[u"NEW_SHTAT_ID"], order[u"AGENT_ID"], order[u"NEW_DOLJN"],
                            order[u"NEW_PODRAZD"], order[u"AGENT_ID"], order[u"OTP_ALL_DAY"].toInt(),
                            order[u"OTP_OSN_DAY"].toInt(), order[u"OTP_DOP_DAY"].toInt(), order[u"OTP_ALL_START"],
                            order[u"OTP_OSN_START"], order[u"OTP_DOP_START"]});
        }
        return orders.size();
    });
}

}  // namespace vdm::vacplan
