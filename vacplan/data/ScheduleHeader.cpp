#include "vacplan/data/ScheduleHeader.h"

#include "common/db/DbError.h"

namespace vdm::vacplan {
namespace {

db::Params columnValues(const ScheduleHeader& h) {
    // In the order of kColumns below.
    return {h.docDate, h.docNum,   h.forYear, h.isYear,    h.kadrDoljn, h.kadrFio, h.orgId,
            h.orgName, h.profDate, h.profNum, h.rekvOrgId, h.rukDoljn,  h.rukFio,  h.utverjdDate};
}

const QString kColumns[] = {
    QStringLiteral("DOC_DATE"), QStringLiteral("DOC_NUM"),      QStringLiteral("FOR_YEAR"),
    QStringLiteral("IS_YEAR"),  QStringLiteral("KADR_DOLJN"),   QStringLiteral("KADR_FIO"),
    QStringLiteral("ORG_ID"),   QStringLiteral("ORG_NAME"),     QStringLiteral("PROF_DATE"),
    QStringLiteral("PROF_NUM"), QStringLiteral("REKV_ORG_ID"),  QStringLiteral("RUK_DOLJN"),
    QStringLiteral("RUK_FIO"),  QStringLiteral("UTVERJD_DATE"),
};

ScheduleHeader headerFromRow(const db::Row& r) {
    ScheduleHeader h;
    h.id = r[u"ID"].toInt();
    h.orgId = r[u"ORG_ID"].toInt();
    h.isYear = r[u"IS_YEAR"].toInt();
    h.forYear = r[u"FOR_YEAR"].toString();
    h.docNum = r[u"DOC_NUM"].toString();
    h.docDate = r[u"DOC_DATE"].toDate();
    h.utverjdDate = r[u"UTVERJD_DATE"].toDate();
    h.rekvOrgId = r[u"REKV_ORG_ID"].toInt();
    h.orgName = r[u"ORG_NAME"].toString();
    h.rukDoljn = r[u"RUK_DOLJN"].toString();
    h.rukFio = r[u"RUK_FIO"].toString();
    h.kadrDoljn = r[u"KADR_DOLJN"].toString();
    h.kadrFio = r[u"KADR_FIO"].toString();
    h.profNum = r[u"PROF_NUM"].toString();
    h.profDate = r[u"PROF_DATE"].toDate();
    return h;
}

}  // namespace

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
    return OrgRequisites{
        fullOrgNameMode == 1 ? r[u"FULL_NAME"].toString() : r[u"SMALL_NAME"].toString(),
        r[u"DOLJN_RUK"].toString(),
        r[u"FIO_RUK"].toString(),
        r[u"DOLJN_KADR"].toString(),
        r[u"FIO_KADR"].toString(),
    };
}

HeaderCheck checkScheduleHeader(const ScheduleHeader& header, int yearFieldValue) {
    if (header.rekvOrgId == 0) return HeaderCheck::NoOrganisation;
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
    return {};
}

int insertScheduleHeader(db::Database& db, const ScheduleHeader& header) {
    QStringList columns{QStringLiteral("ID")};
    for (const QString& c : kColumns) columns << c;
    const QString sql = QStringLiteral("INSERT INTO OTP_GRAF_H (") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(std::size(kColumns)) +
                        QLatin1Char(')');
    return db.change([&](db::WriteUnit& unit) {
        const int id = unit.newKey(QStringLiteral("SP_GEN_OTP_GRAF_H_ID"));
        db::Params params{id};
        for (db::Value& v : columnValues(header)) params.push_back(std::move(v));
        unit.execute(sql, params);
        return id;
    });
}

SaveOutcome updateScheduleHeader(db::Database& db, const ScheduleHeader& loaded, const ScheduleHeader& edited) {
    const db::Params before = columnValues(loaded);
    const db::Params after = columnValues(edited);
    QStringList assignments;
    db::Params params;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        if (after[i] == before[i]) continue;
        assignments << kColumns[i] + QStringLiteral("=?");
        params.push_back(after[i]);
    }
    params.emplace_back(edited.id);
    return db.change([&](db::WriteUnit& unit) {
        const db::Rows stored =
            unit.query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=? WITH LOCK"), {edited.id});
        if (stored.empty())
            throw db::DbError(
                db::ErrorKind::General,
                QStringLiteral("График отпусков (ID %1) не найден: его удалил другой пользователь.").arg(edited.id));
        if (headerFromRow(stored.first()) != loaded) return SaveOutcome::ChangedMeanwhile;
        if (!assignments.isEmpty())
            unit.execute(QStringLiteral("UPDATE OTP_GRAF_H SET ") + assignments.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE ID=?"),
                         params);
        return SaveOutcome::Saved;
    });
}

void deleteSchedule(db::Database& db, int scheduleId) {
    db.change([&](db::WriteUnit& unit) {
        unit.execute(QStringLiteral("DELETE FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {scheduleId});
        unit.execute(QStringLiteral("DELETE FROM OTP_GRAF_H WHERE ID=?"), {scheduleId});
    });
}

}  // namespace vdm::vacplan
