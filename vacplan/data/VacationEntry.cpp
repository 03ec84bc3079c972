#include "vacplan/data/VacationEntry.h"

#include "common/db/DbError.h"

namespace vdm::vacplan {

VacationEntry vacationEntryFromRow(const db::Row& row) {
    VacationEntry e;
    e.countDay = row[u"COUNT_DAY"].toInt();
    e.dayOsn = row[u"DAY_OSN"].toInt();
    e.dayDop = row[u"DAY_DOP"].toInt();
    e.planDate = row[u"PLAN_DATE"].toDate();
    e.faktDate = row[u"FAKT_DATE"].toDate();
    e.dopDate = row[u"DOP_DATE"].toDate();
    e.perenosDoc = row[u"PERENOS_DOC"].toString();
    e.perenosDate = row[u"PERENOS_DATE"].toDate();
    e.comment = row[u"COMMENT"].toString();
    return e;
}

SaveOutcome saveVacationEntry(db::Database& db, int rowId, const VacationEntry& loaded, const VacationEntry& e) {
    return db.change([&](db::WriteUnit& unit) {
        const db::Rows stored = unit.query(
            QStringLiteral("SELECT COUNT_DAY, DAY_OSN, DAY_DOP, PLAN_DATE, FAKT_DATE, DOP_DATE, PERENOS_DOC, "
                           "PERENOS_DATE, COMMENT FROM OTP_GRAF_STR WHERE ID=? WITH LOCK"),
            {rowId});
        if (stored.empty())
            throw db::DbError(
                db::ErrorKind::General,
                QStringLiteral("Запись графика отпусков (ID %1) не найдена: её удалил другой пользователь.")
                    .arg(rowId));
        if (vacationEntryFromRow(stored.first()) != loaded) return SaveOutcome::ChangedMeanwhile;
        unit.execute(
            QStringLiteral("UPDATE OTP_GRAF_STR SET COUNT_DAY=?, DAY_OSN=?, DAY_DOP=?, PLAN_DATE=?, FAKT_DATE=?, "
                           "PERENOS_DATE=?, DOP_DATE=?, PERENOS_DOC=?, COMMENT=? WHERE ID=?"),
            {e.countDay, e.dayOsn, e.dayDop, e.planDate, e.faktDate, e.perenosDate, e.dopDate, e.perenosDoc, e.comment,
             rowId});
        return SaveOutcome::Saved;
    });
}

QStringList vacationOrderCaptions(db::Database& db, int agentId) {
    const db::Rows rows = db.query(
        QStringLiteral("SELECT dt.DESCRIPTION AS DOC_TYPE_STR, dh.DOC_NUM, dh.DOC_DATE, ds.OTP_OSN_DAY, "
                       "ds.OTP_OSN_START, ds.OTP_OSN_END "
                       "FROM DOC_STR ds JOIN DOCH dh ON ds.DOCH_ID=dh.ID LEFT JOIN DOC_TYPES dt ON dt.ID=dh.DOC_TYPE "
                       "WHERE dh.DOC_TYPE IN (4,33) AND ds.OTP_OSN_DAY>0 AND ds.AGENT_ID=?"),
        {agentId});
    QStringList captions;
    for (const db::Row& r : rows) {
        captions << r[u"DOC_TYPE_STR"].toString() + QStringLiteral(" Пр. № ") + r[u"DOC_NUM"].toString() +
                        QStringLiteral(" от ") + r[u"DOC_DATE"].toString() + QStringLiteral(". С ") +
                        r[u"OTP_OSN_START"].toString() + QStringLiteral(" по ") + r[u"OTP_OSN_END"].toString() +
                        QStringLiteral(" (") + r[u"OTP_OSN_DAY"].toString() + QStringLiteral(" д.)");
    }
    return captions;
}

}  // namespace vdm::vacplan
