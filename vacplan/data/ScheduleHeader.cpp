/*
 * Loads, checks, inserts, updates and deletes the header record of a vacation schedule.
 * columnValues and kColumns describe the same columns in the same order, and the insert, the
 * field-by-field update and the return from a refused update all pair them by position. An update
 * needs the header both as loaded and as edited, so that the changed fields can be told apart;
 * after a refusal takeRefusal brings both in line with the result. Deleting removes the schedule's
 * rows together with its header.
 */
#include "vacplan/data/ScheduleHeader.h"

namespace vdm::vacplan {
namespace {

// A value added, dropped or moved here must change kColumns and the indexes in headerOf alike;
// otherwise values land in the wrong columns.
db::Params columnValues(const ScheduleHeader& h) {
    // In the order of kColumns below.
    return {h.docDate,         h.docNum,       h.forYear,  h.isYear,           h.hrHeadPosition,
            h.hrHeadName,      h.orgId,        h.orgName,  h.unionOpinionDate, h.unionOpinionNumber,
            h.requisitesOrgId, h.headPosition, h.headName, h.approvalDate};
}

// The columns with the editor's captions, in the order of columnValues().
const std::pair<QString, QString> kColumns[] = {
    {QStringLiteral("DOC_DATE"), QStringLiteral("Дата составления")},
    {QStringLiteral("DOC_NUM"), QStringLiteral("Номер графика")},
    {QStringLiteral("FOR_YEAR"), QStringLiteral("Год или месяц графика")},
    {QStringLiteral("IS_YEAR"), QStringLiteral("На год / На месяц")},
    {QStringLiteral("KADR_DOLJN"), QStringLiteral("Должность рук. кадр. службы")},
    {QStringLiteral("KADR_FIO"), QStringLiteral("ФИО рук. кадр. службы")},
    {QStringLiteral("ORG_ID"), QStringLiteral("Организация, которой принадлежит график")},
    {QStringLiteral("ORG_NAME"), QStringLiteral("Организация")},
    {QStringLiteral("PROF_DATE"), QStringLiteral("Мнение выборного профсоюзного органа: от")},
    {QStringLiteral("PROF_NUM"), QStringLiteral("Мнение выборного профсоюзного органа: №")},
    {QStringLiteral("REKV_ORG_ID"), QStringLiteral("Организация (выбор)")},
    {QStringLiteral("RUK_DOLJN"), QStringLiteral("Должность руководителя орг.")},
    {QStringLiteral("RUK_FIO"), QStringLiteral("ФИО руководителя орг.")},
    {QStringLiteral("UTVERJD_DATE"), QStringLiteral("Дата утверждения")},
};

// Lists all the columns, changed or not, with the loaded and typed values side by side; both
// headers go through columnValues, so equal positions mean the same column.
QList<data::EditedField> headerFields(const ScheduleHeader& loaded, const ScheduleHeader& typed) {
    const db::Params before = columnValues(loaded);
    const db::Params after = columnValues(typed);
    QList<data::EditedField> fields;
    for (size_t i = 0; i < std::size(kColumns); ++i)
        fields.append({kColumns[i].first, kColumns[i].second, before[i], after[i]});
    return fields;
}

// A header from values in the order of columnValues(), keeping `id`.
ScheduleHeader headerOf(int id, const QList<db::Value>& v) {
    ScheduleHeader h;
    h.id = id;
    // The indexes run from 0 to 13, one for each entry of kColumns. QList::value gives a
    // default-constructed value for a missing index instead of failing.
    h.docDate = v.value(0).toDate();
    h.docNum = v.value(1).toString();
    h.forYear = v.value(2).toString();
    h.isYear = v.value(3).toInt();
    h.hrHeadPosition = v.value(4).toString();
    h.hrHeadName = v.value(5).toString();
    h.orgId = v.value(6).toInt();
    h.orgName = v.value(7).toString();
    h.unionOpinionDate = v.value(8).toDate();
    h.unionOpinionNumber = v.value(9).toString();
    h.requisitesOrgId = v.value(10).toInt();
    h.headPosition = v.value(11).toString();
    h.headName = v.value(12).toString();
    h.approvalDate = v.value(13).toDate();
    return h;
}

// Fields are taken by column name, so the column order of SELECT * does not matter, unlike in
// headerOf.
ScheduleHeader headerFromRow(const db::Row& r) {
    ScheduleHeader h;
    h.id = r[u"ID"].toInt();
    h.orgId = r[u"ORG_ID"].toInt();
    h.isYear = r[u"IS_YEAR"].toInt();
    h.forYear = r[u"FOR_YEAR"].toString();
    h.docNum = r[u"DOC_NUM"].toString();
    h.docDate = r[u"DOC_DATE"].toDate();
    h.approvalDate = r[u"UTVERJD_DATE"].toDate();
    h.requisitesOrgId = r[u"REKV_ORG_ID"].toInt();
    h.orgName = r[u"ORG_NAME"].toString();
    h.headPosition = r[u"RUK_DOLJN"].toString();
    h.headName = r[u"RUK_FIO"].toString();
    h.hrHeadPosition = r[u"KADR_DOLJN"].toString();
    h.hrHeadName = r[u"KADR_FIO"].toString();
    h.unionOpinionNumber = r[u"PROF_NUM"].toString();
    h.unionOpinionDate = r[u"PROF_DATE"].toDate();
    return h;
}

}  // namespace

// The list starts at index 0, so month m is at m - 1: March, month 3, is at index 2.
const QStringList& monthNames() {
    static const QStringList names = {
        QStringLiteral("Январь"),   QStringLiteral("Февраль"), QStringLiteral("Март"),   QStringLiteral("Апрель"),
        QStringLiteral("Май"),      QStringLiteral("Июнь"),    QStringLiteral("Июль"),   QStringLiteral("Август"),
        QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь"),
    };
    return names;
}

std::optional<ScheduleHeader> loadScheduleHeader(db::Database& db, int scheduleId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=?"), {scheduleId});
    if (rows.empty()) return std::nullopt;
    return headerFromRow(rows.first());
}

std::optional<OrgRequisites> loadOrgRequisites(db::Database& db, int orgId, int fullOrgNameMode) {
    const db::Rows rows = db.query(
        QStringLiteral("SELECT FULL_NAME, SMALL_NAME, DOLJN_RUK, FIO_RUK, DOLJN_KADR, FIO_KADR FROM ORGS WHERE ID=?"),
        {orgId});
    if (rows.empty()) return std::nullopt;
    const db::Row& r = rows.first();
    // Mode 1 takes the full name; any other value takes the short one.
    return OrgRequisites{
        fullOrgNameMode == 1 ? r[u"FULL_NAME"].toString() : r[u"SMALL_NAME"].toString(),
        r[u"DOLJN_RUK"].toString(),
        r[u"FIO_RUK"].toString(),
        r[u"DOLJN_KADR"].toString(),
        r[u"FIO_KADR"].toString(),
    };
}

// The first failing test decides the result, so a header with several gaps is reported one gap at
// a time. The year is judged by yearFieldValue, not by header.forYear.
HeaderCheck checkScheduleHeader(const ScheduleHeader& header, int yearFieldValue) {
    if (header.requisitesOrgId == 0) return HeaderCheck::NoOrganisation;
    if (!header.docDate.isValid()) return HeaderCheck::NoDocDate;
    if (yearFieldValue == 0) return HeaderCheck::NoYear;
    if (header.docNum.isEmpty()) return HeaderCheck::NoNumber;
    return HeaderCheck::Ok;
}

QString headerCheckMessage(HeaderCheck check) {
    switch (check) {
        case HeaderCheck::Ok:
            return {};
        case HeaderCheck::NoOrganisation:
            return QStringLiteral("Не выбрана организация!");
        case HeaderCheck::NoDocDate:
            return QStringLiteral("Не выбрана дата составления графика!");
        case HeaderCheck::NoYear:
            return QStringLiteral("Не выбран год на который составляется график!");
        case HeaderCheck::NoNumber:
            return QStringLiteral("Не задан номер графика!");
    }
    // Reached only for a value outside the enumeration; it gives an empty text, as Ok does.
    return {};
}

int insertScheduleHeader(db::Database& db, const ScheduleHeader& header) {
    QStringList columns{QStringLiteral("ID")};
    for (const auto& [column, caption] : kColumns) columns << column;
    // ID comes first with its own placeholder, then one per entry of kColumns: 1 + 14 = 15
    // placeholders.
    const QString sql = QStringLiteral("INSERT INTO OTP_GRAF_H (") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(std::size(kColumns)) +
                        QLatin1Char(')');
    return db.change([&](db::WriteUnit& unit) {
        // The key is drawn inside the change and put first, to match the ID column at the head of
        // the list.
        const int id = unit.newKey(QStringLiteral("SP_GEN_OTP_GRAF_H_ID"));
        db::Params params{id};
        for (db::Value& v : columnValues(header)) params.push_back(std::move(v));
        unit.execute(sql, params);
        return id;
    });
}

data::SaveResult updateScheduleHeader(db::Database& db, const ScheduleHeader& loaded, const ScheduleHeader& edited) {
    // The record is found by edited.id; the ID is not among the compared fields.
    return data::saveChangedFields(db, QStringLiteral("OTP_GRAF_H"), edited.id, headerFields(loaded, edited));
}

void takeRefusal(ScheduleHeader& loaded, ScheduleHeader& typed, const data::SaveResult& result) {
    QList<db::Value> nowLoaded, nowTyped;
    // The field list is built from both headers before either is replaced below. headerOf reads by
    // position, so afterRefusal must keep the order of headerFields.
    for (const data::EditedField& f : data::afterRefusal(headerFields(loaded, typed), result)) {
        nowLoaded << f.loaded;
        nowTyped << f.typed;
    }
    loaded = headerOf(loaded.id, nowLoaded);
    typed = headerOf(typed.id, nowTyped);
}

void deleteSchedule(db::Database& db, int scheduleId) {
    db.change([&](db::WriteUnit& unit) {
        // The rows go first, while their header still exists, and both deletions belong to one
        // change, so a failure does not leave a header stripped of its rows.
        unit.execute(QStringLiteral("DELETE FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {scheduleId});
        unit.execute(QStringLiteral("DELETE FROM OTP_GRAF_H WHERE ID=?"), {scheduleId});
    });
}

}  // namespace vdm::vacplan
