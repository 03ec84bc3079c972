#pragma once

#include "common/db/Database.h"
#include "vacplan/data/SaveOutcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vdm::vacplan {

// The values of the vacation entry editor for one schedule row
// (OTP_GRAF_STR). An invalid QDate is an empty date field.
struct VacationEntry {
    int countDay = 0;    // COUNT_DAY, "Количество дней отпуска"
    int dayOsn = 0;      // DAY_OSN, "Кол-во дней основного отпуска"
    int dayDop = 0;      // DAY_DOP, "Кол-во дней доп. отпуска"
    QDate planDate;      // PLAN_DATE, "Запланированная дата"
    QDate faktDate;      // FAKT_DATE, "Фактическая дата"
    QDate dopDate;       // DOP_DATE, "Дата начала доп. отпуска"
    QString perenosDoc;  // PERENOS_DOC, "Основание перенесения отпуска"
    QDate perenosDate;   // PERENOS_DATE, "Дата предполагаемого отпуска"
    QString comment;     // COMMENT, "Примечание"

    bool operator==(const VacationEntry&) const = default;
};

// What the editor shows for a row of the rows workspace (loadScheduleRows):
// NULL numbers read as 0, NULL dates as empty.
VacationEntry vacationEntryFromRow(const db::Row& row);

// "Сохранить": one UPDATE of the nine columns of row `rowId`. Numbers as
// given (no limits, no sums checked), an empty date stores NULL, texts are
// stored as typed. Written only while the row still holds `loaded` (what the
// editor showed when it opened), checked under a lock in the same change;
// else nothing is written and the result is ChangedMeanwhile. Throws DbError
// when the row is gone or another user holds it.
SaveOutcome saveVacationEntry(db::Database& db, int rowId, const VacationEntry& loaded, const VacationEntry& entry);

// The "..." list: the employee's vacation orders (DOCH types 4 and 33 whose
// row grants main days, OTP_OSN_DAY > 0), one caption each, in the database's
// order: "<kind> Пр. № <number> от <date>. С <start> по <end> (<days> д.)".
QStringList vacationOrderCaptions(db::Database& db, int agentId);

}  // namespace vdm::vacplan
