#pragma once

#include "common/db/Database.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace vdm::vacplan {

// A planned vacation: from PLAN_DATE to PLAN_DATE + COUNT_DAY, both days
// included (no day count counts as 0). A row without PLAN_DATE plans no
// vacation: `planned` is false and it coincides with nothing.
struct PlannedVacation {
    QDate start;
    QDate end;
    bool planned = true;
};
PlannedVacation plannedVacation(const db::Row& scheduleRow);
// The same from the two values.
PlannedVacation plannedVacation(const db::Value& planDate, const db::Value& countDay);

// Whether b starts or ends within a (bounds included); never when either
// plans no vacation. Not symmetric: a vacation wholly inside another is found
// only with the outer one as a.
bool coincides(const PlannedVacation& a, const PlannedVacation& b);

// The verdict of a branch: whether all its employees would be on leave at
// once, that is, it has at least two rows, every row plans a vacation and
// some day lies inside every one of them.
bool allOnLeaveAtOnce(const std::vector<PlannedVacation>& branch);

// The report lines of the check.
inline const QString kCheckStarted = QStringLiteral("Проверка началась!");
inline const QString kCheckFinished = QStringLiteral("Проверка завершена!!");
inline const QString kCheckSeparator = QStringLiteral("--------------------------------------");
inline const QString kCoincidenceFound = QStringLiteral("ОБНАРУЖЕН ОДНОВРЕМЕННЫЙ УХОД В ОТПУСК : ");
inline const QString kVerdictFound = QStringLiteral("ОБНАРУЖЕН ОДНОВРЕМЕННЫЙ УХОД В ОТПУСК!!");
inline const QString kVerdictNone = QStringLiteral("Одновременный уход в отпуск не обнаружен.");
inline QString positionHeading(const QString& fullName) {
    return QStringLiteral("Проверка должности : ") + fullName + QStringLiteral("... ");
}
inline QString positionLine(const QString& fullName) { return QStringLiteral("Должность : ") + fullName; }
inline QString employeeLine(const QString& fio) { return QStringLiteral("Сотрудник : ") + fio; }

struct VacationCheckReport {
    QStringList lines;
    QString error;  // the database error that stopped the check; empty when it ran to the end
};

// The simultaneous-vacation check of a schedule: for every position of the
// organisation (SHTAT rows with IS_OTDEL 0, in the database's order) over its
// whole branch, the rows of the branch in the database's order, every ordered
// pair (A, B) of different rows where B coincides with A as three lines
// (kCoincidenceFound, positionLine, employeeLine of B), then the verdict of
// the branch (allOnLeaveAtOnce) and the separator.
//
// Reads the positions, the staffing links below the organisation's rows
// (BranchTree) and the schedule's rows once, and does the rest in memory. A
// database error stops the check: `lines` then holds what was done before it.
VacationCheckReport checkSimultaneousVacations(db::Database& db, int orgId, int scheduleId);

}  // namespace vdm::vacplan
