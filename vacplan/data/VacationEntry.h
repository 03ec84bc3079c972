#pragma once

#include "common/data/SaveRule.h"
#include "common/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vdm::vacplan {

// The values of the vacation entry editor for one schedule row
// (OTP_GRAF_STR). An invalid QDate is an empty date field.
struct VacationEntry {
    int days = 0;                // COUNT_DAY, "Количество дней отпуска"
    int mainDays = 0;            // DAY_OSN, "Кол-во дней основного отпуска"
    int extraDays = 0;           // DAY_DOP, "Кол-во дней доп. отпуска"
    QDate plannedDate;           // PLAN_DATE, "Запланированная дата"
    QDate actualDate;            // FAKT_DATE, "Фактическая дата"
    QDate extraStartDate;        // DOP_DATE, "Дата начала доп. отпуска"
    QString postponementReason;  // PERENOS_DOC, "Основание перенесения отпуска"
    QDate postponedDate;         // PERENOS_DATE, "Дата предполагаемого отпуска"
    QString comment;             // COMMENT, "Примечание"

    bool operator==(const VacationEntry&) const = default;
};

// What the editor shows for a row of the rows workspace (loadScheduleRows):
// NULL numbers read as 0, NULL dates as empty.
VacationEntry vacationEntryFromRow(const db::Row& row);

// The editor's columns in its order, each with its caption and with the
// value loaded and the value typed side by side.
QList<data::EditedField> vacationEntryFields(const VacationEntry& loaded, const VacationEntry& typed);

// "Сохранить" by the save rule (common/data/SaveRule.h): writes the columns
// of row `rowId` whose value the user changed from `loaded` (numbers as given,
// an empty date stores NULL, texts as typed); refused when another user
// changed one of them meanwhile, Gone when the row was deleted. Throws
// DbError when another user holds the row longer than lock_timeout.
data::SaveResult saveVacationEntry(db::Database& db, int rowId, const VacationEntry& loaded,
                                   const VacationEntry& entry);

// After a refused save: `loaded` becomes the row as stored now and `typed`
// keeps what the user changed, showing the stored values elsewhere, so that
// the next save writes the user's values on purpose.
void takeRefusal(VacationEntry& loaded, VacationEntry& typed, const data::SaveResult& result);

// The "..." list: the employee's vacation orders (DOCH types 4 and 33 whose
// row grants main days, OTP_OSN_DAY > 0), one caption each, in the database's
// order: "<kind> Пр. № <number> от <date>. С <start> по <end> (<days> д.)".
QStringList vacationOrderCaptions(db::Database& db, int agentId);

}  // namespace vdm::vacplan
