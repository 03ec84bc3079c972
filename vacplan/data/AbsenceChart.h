#pragma once

#include "common/db/Database.h"
#include "vacplan/data/ScheduleHeader.h"
#include "vacplan/data/ScheduleRows.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace vdm::vacplan {

// The days a chart of a schedule spans, both included.
struct DatePeriod {
    QDate first;
    QDate last;
    int days() const { return first.isValid() ? static_cast<int>(first.daysTo(last)) + 1 : 0; }
    // The index of a day in the period (0 = first); -1 outside it.
    int indexOf(const QDate& day) const;
};

// The period of a schedule: a year schedule (IS_YEAR 0) its year from
// FOR_YEAR; a month schedule (IS_YEAR 1) its month (FOR_YEAR names it) in
// the year in which most of the planned vacations that start in that month
// start; when none does, in the year of DOC_DATE, or of the earliest planned
// date when there is no DOC_DATE. When FOR_YEAR cannot be read, the span of
// the rows' bars, cut to ten years from its first day; when there is none
// either, the current year.
DatePeriod schedulePeriod(const ScheduleHeader& header, const db::Rows& rows);

// The periods of one schedule row, each from its date for its days with the
// day arithmetic of the check (start + days, both included; no day count
// counts as 0). A period without its date is not drawn, nor one of a
// negative day count (it has no day).
enum class AbsenceKind {
    Planned,     // PLAN_DATE for COUNT_DAY
    Actual,      // FAKT_DATE for COUNT_DAY
    Additional,  // DOP_DATE for DAY_DOP
    Postponed,   // PERENOS_DATE for COUNT_DAY
};
struct AbsenceBar {
    AbsenceKind kind;
    QDate first;
    QDate last;
};
std::vector<AbsenceBar> absenceBars(const db::Row& scheduleRow);

// One line of the chart: one schedule row.
struct ChartLine {
    int rowId = 0;       // OTP_GRAF_STR.ID
    int employeeId = 0;  // AGENT_ID (0 when empty)
    QString department;  // OTDEL
    QString position;    // DOLJN
    QString fio;         // FIO
    std::vector<AbsenceBar> bars;
};

// The lines of one department (by the rows' OTDEL text, as the grid shows
// it): lines[firstLine .. firstLine + lineCount - 1].
struct DepartmentGroup {
    QString name;
    int firstLine = 0;
    int lineCount = 0;
    int people = 0;               // distinct employees (AGENT_ID; a row without one counts alone)
    std::vector<int> awayPerDay;  // per day of the period: distinct employees on planned vacation
};

// A range of days, both included.
struct DayRange {
    QDate first;
    QDate last;
    bool operator==(const DayRange&) const = default;
};

// Everything the chart draws, computed once per load.
struct ChartModel {
    DatePeriod period;
    std::vector<ChartLine> lines;  // grouped by department (departments by name, lines by FIO then ID)
    std::vector<DepartmentGroup> departments;
    std::vector<int> awayPerDay;  // per day: distinct employees of all the lines on planned vacation
    // The days on which every employee of some position's branch is on
    // planned vacation at once (the check's verdict), joined into ranges in
    // date order.
    std::vector<DayRange> wholeBranchAway;
};

// Loads the chart of schedule `scheduleId` of organisation `orgId`: its
// header, its rows passing `filter` (the workspace's filters), and the
// staffing branches of the organisation's positions for wholeBranchAway
// (computed over all rows of the schedule, as the check does). The rows are
// read with one statement and filtered here. Throws
// DbError; an unknown schedule gives an empty model over the current year.
ChartModel loadChartModel(db::Database& db, int orgId, int scheduleId, const RowFilter& filter = {});

// The department limit of the check and the chart: at most `value` people,
// or `value` percent of a department's people, away on one day.
struct DepartmentLimit {
    enum class Kind { None, People, Percent };
    Kind kind = Kind::None;
    int value = 0;
    bool isSet() const { return kind != Kind::None; }
    // How many of a department of `people` may be away at once
    // (People: value; Percent: people * value / 100 rounded down).
    int allowed(int people) const;
    bool operator==(const DepartmentLimit&) const = default;
};

// The days on which more people of a department are away than the limit
// allows, as ranges of consecutive days over which the same people are away.
struct LimitBreach {
    QString department;
    DayRange days;
    int allowed = 0;
    QStringList names;  // FIO of those away, sorted (plain comparison of the texts)
    int people = 0;     // the department's people
};
// Per department in the model's order, ranges in date order; none without a limit.
std::vector<LimitBreach> limitBreaches(const ChartModel& model, const DepartmentLimit& limit);

// The lines the check's report adds for a limit (empty without one): the
// heading, then per department with breaches its line and one line per range
// ("dd.MM.yyyy - dd.MM.yyyy : <away> чел. из <people>: <names>"), or
// kLimitNotBroken when there is none.
QStringList limitReportLines(const std::vector<LimitBreach>& breaches, const DepartmentLimit& limit);
inline QString limitHeading(const DepartmentLimit& limit) {
    return QStringLiteral("Превышение ограничения отсутствующих (не более %1%2)")
        .arg(limit.value)
        .arg(limit.kind == DepartmentLimit::Kind::Percent ? QStringLiteral("%") : QStringLiteral(" чел."));
}
// How a department is named on the chart and in the report: rows without
// OTDEL (imported or added without one) form a department of their own.
inline QString departmentTitle(const QString& department) {
    return department.isEmpty() ? QStringLiteral("(подразделение не указано)") : department;
}
inline QString limitDepartmentLine(const QString& department) {
    return QStringLiteral("Подразделение : ") + departmentTitle(department);
}
inline const QString kLimitNotBroken = QStringLiteral("Превышений ограничения не обнаружено.");

// The limit's lines for the check of schedule `scheduleId` (all its rows);
// empty without a limit. Throws DbError.
QStringList departmentLimitReport(db::Database& db, int orgId, int scheduleId, const DepartmentLimit& limit);

// The limit as options.ini keeps it (`check_limit=` "N", "N%" or empty).
DepartmentLimit departmentLimitFromText(const QString& text);
QString departmentLimitText(const DepartmentLimit& limit);

}  // namespace vdm::vacplan
