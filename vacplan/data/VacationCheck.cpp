#include "vacplan/data/VacationCheck.h"

#include "vacplan/data/Branch.h"
#include "vacplan/data/ScheduleRows.h"

namespace vdm::vacplan {

PlannedVacation plannedVacation(const db::Row& row) {
    const QDate start = row.isNull(u"PLAN_DATE") ? QDate(1899, 12, 30) : row[u"PLAN_DATE"].toDate();
    return {start, start.addDays(row[u"COUNT_DAY"].toInt())};
}

bool coincides(const PlannedVacation& a, const PlannedVacation& b) {
    auto within = [&a](const QDate& day) { return day >= a.start && day <= a.end; };
    return within(b.start) || within(b.end);
}

QStringList checkSimultaneousVacations(db::Database& db, int orgId, int scheduleId) {
    const QString separator = QStringLiteral("--------------------------------------");
    QStringList report{QStringLiteral("Проверка началась!")};
    const db::Rows positions =
        db.query(QStringLiteral("SELECT ID, FULL_NAME FROM SHTAT WHERE IS_OTDEL=0 AND ORG_ID=?"), {orgId});
    for (const db::Row& position : positions) {
        const QString name = position[u"FULL_NAME"].toString();
        report << QStringLiteral("Проверка должности : ") + name + QStringLiteral("... ");
        RowFilter filter;
        filter.shtatIds = loadBranch(db, position[u"ID"].toInt()).ids();
        const db::Rows rows = loadScheduleRows(db, scheduleId, filter);
        // Every ordered pair (A, B) of different rows is examined; each
        // coincidence counts against the number of rows of the branch.
        int balance = rows.size();
        for (const db::Row& a : rows) {
            const PlannedVacation vacationA = plannedVacation(a);
            for (const db::Row& b : rows) {
                if (b[u"ID"].toInt() == a[u"ID"].toInt()) continue;
                if (!coincides(vacationA, plannedVacation(b))) continue;
                report << QStringLiteral("ОБНАРУЖЕН ОДНОВРЕМЕННЫЙ УХОД В ОТПУСК : ")
                       << QStringLiteral("Должность : ") + name
                       << QStringLiteral("Сотрудник : ") + b[u"FIO"].toString();
                --balance;
            }
        }
        report << (balance < 0 ? QStringLiteral("ОБНАРУЖЕН ОДНОВРЕМЕННЫЙ УХОД В ОТПУСК!!")
                               : QStringLiteral("Одновременный уход в отпуск не обнаружен."))
               << separator;
    }
    report << QStringLiteral("Проверка завершена!!");
    return report;
}

}  // namespace vdm::vacplan
