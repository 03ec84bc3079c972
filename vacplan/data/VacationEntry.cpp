/*
 * Carries the values of one schedule row between the database row, the editor's struct and the
 * list of edited fields that the save rule compares. A row is read into a VacationEntry, and a
 * loaded and a typed entry are then paired column by column in vacationEntryFields. Both the save
 * and the handling of a refusal go through that list. entryOf turns it back into an entry by
 * position, so the order of the two has to change together.
 */
#include "vacplan/data/VacationEntry.h"

namespace vdm::vacplan {
namespace {

// An entry from values in the order of vacationEntryFields().
VacationEntry entryOf(const QList<db::Value>& v) {
    // Positions, not names, tie these lines to vacationEntryFields: index 3 is PLAN_DATE there and
    // plannedDate here. QList::value gives a default value for an index past the end, so a list
    // that is too short passes unnoticed.
    VacationEntry e;
    e.days = v.value(0).toInt();
    e.mainDays = v.value(1).toInt();
    e.extraDays = v.value(2).toInt();
    e.plannedDate = v.value(3).toDate();
    e.actualDate = v.value(4).toDate();
    e.extraStartDate = v.value(5).toDate();
    e.postponementReason = v.value(6).toString();
    e.postponedDate = v.value(7).toDate();
    e.comment = v.value(8).toString();
    return e;
}

}  // namespace

// Reads by column name, so the order of the lines is free here, unlike in entryOf. A new column
// has to be added here, in entryOf and in vacationEntryFields.
VacationEntry vacationEntryFromRow(const db::Row& row) {
    VacationEntry e;
    e.days = row[u"COUNT_DAY"].toInt();
    e.mainDays = row[u"DAY_OSN"].toInt();
    e.extraDays = row[u"DAY_DOP"].toInt();
    e.plannedDate = row[u"PLAN_DATE"].toDate();
    e.actualDate = row[u"FAKT_DATE"].toDate();
    e.extraStartDate = row[u"DOP_DATE"].toDate();
    e.postponementReason = row[u"PERENOS_DOC"].toString();
    e.postponedDate = row[u"PERENOS_DATE"].toDate();
    e.comment = row[u"COMMENT"].toString();
    return e;
}

QList<data::EditedField> vacationEntryFields(const VacationEntry& loaded, const VacationEntry& typed) {
    // The captions are Cyrillic literals and need decoding as UTF-8; the column names are plain
    // ASCII, for which Latin-1 is enough.
    auto field = [](const char* column, const char* caption, db::Value before, db::Value now) {
        return data::EditedField{QString::fromLatin1(column), QString::fromUtf8(caption), std::move(before),
                                 std::move(now)};
    };
    const VacationEntry& a = loaded;
    const VacationEntry& b = typed;
    return {
        field("COUNT_DAY", "Количество дней отпуска", a.days, b.days),
        field("DAY_OSN", "Кол-во дней основного отпуска", a.mainDays, b.mainDays),
        field("DAY_DOP", "Кол-во дней доп. отпуска", a.extraDays, b.extraDays),
        field("PLAN_DATE", "Запланированная дата", a.plannedDate, b.plannedDate),
        field("FAKT_DATE", "Фактическая дата", a.actualDate, b.actualDate),
        field("DOP_DATE", "Дата начала доп. отпуска", a.extraStartDate, b.extraStartDate),
        field("PERENOS_DOC", "Основание перенесения отпуска", a.postponementReason, b.postponementReason),
        field("PERENOS_DATE", "Дата предполагаемого отпуска", a.postponedDate, b.postponedDate),
        field("COMMENT", "Примечание", a.comment, b.comment),
    };
}

data::SaveResult saveVacationEntry(db::Database& db, int rowId, const VacationEntry& loaded,
                                   const VacationEntry& entry) {
    return data::saveChangedFields(db, QStringLiteral("OTP_GRAF_STR"), rowId, vacationEntryFields(loaded, entry));
}

void takeRefusal(VacationEntry& loaded, VacationEntry& typed, const data::SaveResult& result) {
    QList<db::Value> nowLoaded, nowTyped;
    // The fields are built from the old entries, so both lists are collected first and the entries
    // overwritten only after the loop. entryOf relies on the fields coming back in the order they
    // were given.
    for (const data::EditedField& f : data::afterRefusal(vacationEntryFields(loaded, typed), result)) {
        nowLoaded << f.loaded;
        nowTyped << f.typed;
    }
    loaded = entryOf(nowLoaded);
    typed = entryOf(nowTyped);
}

QStringList vacationOrderCaptions(db::Database& db, int agentId) {
    // The LEFT JOIN keeps an order whose type has no row in DOC_TYPES. The result has one row per
    // DOC_STR row, so an order with two matching rows for the employee gives two captions.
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
