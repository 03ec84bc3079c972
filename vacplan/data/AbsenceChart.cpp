/*
 * Turns the rows of one vacation schedule into a chart of absence bars and checks it against a
 * limit on people away per department. loadChartModel settles the period first, because the daily
 * counts are indexed by days of it, then groups the lines by department and counts who is away.
 * These counts and the limit check use planned vacations only; the other kinds of bar are carried
 * in the lines and can widen a period derived from the bars. limitBreaches works on the finished
 * model, and limitReportLines turns its result into text.
 */
#include "vacplan/data/AbsenceChart.h"

#include "vacplan/data/Branch.h"
#include "vacplan/data/VacationCheck.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>

namespace vdm::vacplan {

// Zero-based: in a period starting 1 January, that day gives 0 and 31 January gives 30. Days
// outside the period and invalid dates give -1, so callers that use the result as an array index
// must clamp the day first, as plannedSpan does.
int DatePeriod::indexOf(const QDate& day) const {
    if (!first.isValid() || !day.isValid() || day < first || day > last) return -1;
    return static_cast<int>(first.daysTo(day));
}

namespace {

DatePeriod yearPeriod(int year) { return {QDate(year, 1, 1), QDate(year, 12, 31)}; }

// The period of one bar from its date and day count; nullopt without the
// date, or when the count is negative (the period has no day).
std::optional<AbsenceBar> barOf(AbsenceKind kind, const db::Value& date, const db::Value& days) {
    if (date.isNull()) return std::nullopt;
    const QDate first = date.toDate();
    const QDate last = first.addDays(days.toInt());
    // An invalid date is caught here too, since a value that isn't null may still fail to convert
    // to a date.
    if (!first.isValid() || last < first) return std::nullopt;
    return AbsenceBar{kind, first, last};
}

// The columns a row's bars come from.
struct BarValues {
    // Only references are held, so the object must not outlive the row values it was built from.
    const db::Value& planDate;
    const db::Value& actualDate;
    const db::Value& additionalDate;
    const db::Value& postponedDate;
    const db::Value& countDay;
    const db::Value& additionalDays;
};

// Gives up to four bars in the fixed order planned, actual, additional, postponed. The additional
// leave has its own day count; the other three share countDay.
std::vector<AbsenceBar> barsOf(const BarValues& v) {
    std::vector<AbsenceBar> bars;
    bars.reserve(4);
    for (const std::optional<AbsenceBar>& bar :
         {barOf(AbsenceKind::Planned, v.planDate, v.countDay), barOf(AbsenceKind::Actual, v.actualDate, v.countDay),
          barOf(AbsenceKind::Additional, v.additionalDate, v.additionalDays),
          barOf(AbsenceKind::Postponed, v.postponedDate, v.countDay)}) {
        if (bar) bars.push_back(*bar);
    }
    return bars;
}

const AbsenceBar* plannedBar(const std::vector<AbsenceBar>& bars) {
    for (const AbsenceBar& bar : bars)
        if (bar.kind == AbsenceKind::Planned) return &bar;
    return nullptr;
}

// A month name of the header editor's list (any letter case): 1..12; 0 for none.
int monthOf(const QString& name) {
    const QString trimmed = name.trimmed();
    const QStringList& months = monthNames();
    // The list is zero-based and months are not, so index 0 becomes month 1. The result 0 is thus
    // free to mean that the text is no month name.
    for (qsizetype m = 0; m < months.size(); ++m)
        if (months[m].compare(trimmed, Qt::CaseInsensitive) == 0) return static_cast<int>(m) + 1;
    return 0;
}

// The year in which most of the rows' planned vacations start in `month`
// (the earliest of equals); 0 when none starts in that month. A month
// schedule is often drawn up in the year before (January's in December), so
// its rows know the year better than DOC_DATE does.
int yearPlannedIn(int month, const db::Rows& rows) {
    QMap<int, int> startsOfYear;
    for (const db::Row& row : rows) {
        const PlannedVacation v = plannedVacation(row);
        if (v.planned && v.start.isValid() && v.start.month() == month) ++startsOfYear[v.start.year()];
    }
    int year = 0;
    int most = 0;
    // QMap iterates its years in ascending order and the comparison is strict, so a tie keeps the
    // earlier year: three starts in 2024 and three in 2025 give 2024.
    for (auto it = startsOfYear.cbegin(); it != startsOfYear.cend(); ++it) {
        if (it.value() > most) {
            year = it.key();
            most = it.value();
        }
    }
    return year;
}

// A period taken from the bars is at most this long, from its first day.
constexpr int kLongestSpanYears = 10;

// The year digits of FOR_YEAR; 0 when they are none.
int yearOf(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    // The range check also keeps 0 free as the result for text that is not a year.
    return ok && year >= 1 && year <= 9999 ? year : 0;
}

// The person a line stands for: its employee, or the row alone when it has none.
int personOf(const ChartLine& line) { return line.employeeId != 0 ? line.employeeId : -line.rowId; }

// A part of the period (indexes, both included) during which a person is away.
struct AwaySpan {
    int group;  // department index; the same for all in the whole-schedule count
    int person;
    int from;
    int to;
};

// Adds every person's away days to counts[group] once per day, however many
// of the person's spans cover it: the spans of one person in one group are
// joined first, then counted by difference arrays. The spans come grouped
// (ascending group); each group is sorted on its own.
void countDistinct(std::vector<AwaySpan> spans, std::vector<std::vector<int>>& counts) {
    // Finds each run of equal groups and sorts it by person, then by first day. The joining loop
    // below relies on this order, as it compares a span only with the one before it.
    for (auto from = spans.begin(); from != spans.end();) {
        const auto to = std::find_if(from, spans.end(), [&](const AwaySpan& s) { return s.group != from->group; });
        std::sort(from, to, [](const AwaySpan& a, const AwaySpan& b) {
            return std::tie(a.person, a.from) < std::tie(b.person, b.from);
        });
        from = to;
    }
    std::vector<std::vector<int>> differences(counts.size());
    // One extra element per group leaves room for the decrement at s.to + 1 when a span ends on
    // the last day of the period.
    for (size_t g = 0; g < counts.size(); ++g) differences[g].assign(counts[g].size() + 1, 0);
    // Marks +1 on the first day and -1 on the day after the last; the running sum below turns
    // these marks into the count for each day. A span of 2 to 4 adds 1 on days 2, 3 and 4 and
    // nothing on day 5.
    auto add = [&](const AwaySpan& s) {
        std::vector<int>& d = differences[static_cast<size_t>(s.group)];
        ++d[static_cast<size_t>(s.from)];
        --d[static_cast<size_t>(s.to) + 1];
    };
    for (size_t i = 0; i < spans.size();) {
        AwaySpan joined = spans[i];
        // Joins overlapping or adjoining spans of the same person: 2 to 5 and 4 to 8 become 2 to
        // 8, so days 4 and 5 count once. The maximum matters when a later span lies inside the
        // earlier one. The loop leaves i at the first span that was not joined.
        for (++i; i < spans.size() && spans[i].group == joined.group && spans[i].person == joined.person &&
                  spans[i].from <= joined.to + 1;
             ++i)
            joined.to = std::max(joined.to, spans[i].to);
        add(joined);
    }
    for (size_t g = 0; g < counts.size(); ++g) {
        int running = 0;
        for (size_t day = 0; day < counts[g].size(); ++day) counts[g][day] = running += differences[g][day];
    }
}

// The planned vacation of a line as a span of the period; nullopt when it
// has none or it lies outside the period.
std::optional<std::pair<int, int>> plannedSpan(const ChartLine& line, const DatePeriod& period) {
    const AbsenceBar* bar = plannedBar(line.bars);
    // After this test the bar and the period share at least one day, so the clamped ends below lie
    // inside the period and indexOf doesn't return -1 for them.
    if (!bar || !period.first.isValid() || bar->last < period.first || bar->first > period.last) return std::nullopt;
    return std::pair{period.indexOf(std::max(bar->first, period.first)),
                     period.indexOf(std::min(bar->last, period.last))};
}

// Needs model.period and the grouped lines to be in place. Fills the daily count of each
// department and that of the whole schedule.
void countAway(ChartModel& model) {
    const int days = model.period.days();
    std::vector<AwaySpan> byDepartment;
    byDepartment.reserve(model.lines.size());
    // Walking the departments by index yields the spans in ascending group order, which
    // countDistinct requires.
    for (size_t g = 0; g < model.departments.size(); ++g) {
        const DepartmentGroup& group = model.departments[g];
        for (int i = group.firstLine; i < group.firstLine + group.lineCount; ++i) {
            const ChartLine& line = model.lines[static_cast<size_t>(i)];
            if (const auto span = plannedSpan(line, model.period))
                byDepartment.push_back({static_cast<int>(g), personOf(line), span->first, span->second});
        }
    }
    // The schedule total is counted anew and not summed from the departments: someone with
    // overlapping vacations in two departments counts in each of them but only once in the total.
    // Putting all spans into group 0 achieves that.
    std::vector<AwaySpan> whole = byDepartment;
    for (AwaySpan& s : whole) s.group = 0;

    std::vector<std::vector<int>> perDepartment(model.departments.size(), std::vector<int>(days, 0));
    countDistinct(std::move(byDepartment), perDepartment);
    for (size_t g = 0; g < model.departments.size(); ++g) model.departments[g].awayPerDay = std::move(perDepartment[g]);
    std::vector<std::vector<int>> total(1, std::vector<int>(days, 0));
    countDistinct(std::move(whole), total);
    model.awayPerDay = std::move(total.front());
}

// Ranges in date order, overlapping or touching ones joined.
std::vector<DayRange> joined(std::vector<DayRange> ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const DayRange& a, const DayRange& b) { return a.first < b.first; });
    std::vector<DayRange> out;
    for (const DayRange& r : ranges) {
        // Adding one day makes touching ranges join as well: 1 to 5 June and 6 to 9 June become 1
        // to 9 June.
        if (!out.empty() && r.first <= out.back().last.addDays(1))
            out.back().last = std::max(out.back().last, r.last);
        else
            out.push_back(r);
    }
    return out;
}

// The check's verdict per position of the organisation, over all rows of
// the schedule: the days its whole branch is away.
std::vector<DayRange> wholeBranchAwayDays(db::Database& db, int orgId,
                                          const QHash<int, std::vector<PlannedVacation>>& vacationsOfPosition) {
    if (vacationsOfPosition.isEmpty()) return {};
    QList<int> positions;
    // The call is handed positions to fill, and the loop below walks that list.
    const BranchTree tree = BranchTree::loadForUsedPositions(db, orgId, vacationsOfPosition.keys(), positions);
    std::vector<DayRange> ranges;
    std::vector<PlannedVacation> branch;
    for (int position : positions) {
        branch.clear();
        // Collects the vacations of all positions in the branch; positions without rows in this
        // schedule contribute nothing.
        for (int shtatId : tree.branchOf(position)) {
            const auto rows = vacationsOfPosition.constFind(shtatId);
            if (rows != vacationsOfPosition.constEnd()) branch.insert(branch.end(), rows->begin(), rows->end());
        }
        if (!allOnLeaveAtOnce(branch)) continue;
        // The days on which everybody is away are the intersection of the vacations, from the
        // latest start to the earliest end. For 1 to 14 July and 10 to 20 July this gives 10 to 14
        // July.
        DayRange days{branch.front().start, branch.front().end};
        for (const PlannedVacation& v : branch) {
            days.first = std::max(days.first, v.start);
            days.last = std::min(days.last, v.end);
        }
        ranges.push_back(days);
    }
    return joined(std::move(ranges));
}

// The columns loadChartModel reads, in this order.
const QString kChartRows = QStringLiteral(
    "SELECT ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, DAY_DOP, PLAN_DATE, FAKT_DATE, DOP_DATE, "
    "PERENOS_DATE FROM OTP_GRAF_STR WHERE DOCH_ID=?");
// The values are positions in the SELECT list of kChartRows, so a column added, removed or moved
// there needs the same change here.
enum ChartColumn { cId, cShtat, cAgent, cOtdel, cDoljn, cFio, cCountDay, cDayDop, cPlan, cFakt, cDop, cPerenos };

std::vector<AbsenceBar> barsOfChartRow(const db::Row& r) {
    return barsOf({r.at(cPlan), r.at(cFakt), r.at(cDop), r.at(cPerenos), r.at(cCountDay), r.at(cDayDop)});
}

// The lines grouped by department (by name), each department's lines by FIO then ID.
void groupLines(ChartModel& model, std::vector<ChartLine> lines) {
    QHash<QString, int> departmentOf;
    std::vector<QString> names;
    std::vector<std::vector<int>> members;
    // Departments get a slot in order of first appearance; names and members share that slot
    // number, and departmentOf finds it by name.
    for (size_t i = 0; i < lines.size(); ++i) {
        auto at = departmentOf.find(lines[i].department);
        if (at == departmentOf.end()) {
            at = departmentOf.insert(lines[i].department, static_cast<int>(names.size()));
            names.push_back(lines[i].department);
            members.emplace_back();
        }
        members[static_cast<size_t>(*at)].push_back(static_cast<int>(i));
    }
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts slot numbers instead of the names, so that names and members stay matched.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return names[a] < names[b]; });
    model.lines.reserve(lines.size());
    for (int d : order) {
        std::vector<int>& rows = members[static_cast<size_t>(d)];
        std::sort(rows.begin(), rows.end(), [&](int a, int b) {
            const ChartLine& x = lines[static_cast<size_t>(a)];
            const ChartLine& y = lines[static_cast<size_t>(b)];
            const int byName = x.fio.compare(y.fio);
            // The row ID settles equal names, which keeps the order of lines the same from one
            // load to the next.
            return byName != 0 ? byName < 0 : x.rowId < y.rowId;
        });
        DepartmentGroup group;
        group.name = names[static_cast<size_t>(d)];
        // Taken before the group's lines are appended, so firstLine and lineCount describe one
        // unbroken stretch of model.lines.
        group.firstLine = static_cast<int>(model.lines.size());
        group.lineCount = static_cast<int>(rows.size());
        std::vector<int> people;
        for (int i : rows) {
            people.push_back(personOf(lines[static_cast<size_t>(i)]));
            // The line is moved out, so anything needed from it must be read before this. Other
            // groups are unaffected, since each line belongs to one department.
            model.lines.push_back(std::move(lines[static_cast<size_t>(i)]));
        }
        std::sort(people.begin(), people.end());
        // Counts distinct people, not lines: someone with three rows in the department counts
        // once. Percentage limits are taken from this number.
        group.people = static_cast<int>(std::unique(people.begin(), people.end()) - people.begin());
        model.departments.push_back(std::move(group));
    }
}

// An employee ID of 0 and an empty position list each mean no restriction. When a filter is set, a
// row whose matching column is null doesn't pass it.
bool passes(const db::Row& r, const RowFilter& filter, const QSet<int>& positions) {
    if (filter.employeeId != 0 && (r.at(cAgent).isNull() || r.at(cAgent).toInt() != filter.employeeId)) return false;
    return filter.positionIds.isEmpty() || (!r.at(cShtat).isNull() && positions.contains(r.at(cShtat).toInt()));
}

}  // namespace

DatePeriod schedulePeriod(const ScheduleHeader& header, const db::Rows& rows) {
    if (header.isYear == 1) {
        // With isYear equal to 1 the text is read as a month name, otherwise as a year. Text that
        // fits neither reading falls through to the span of the bars.
        if (const int month = monthOf(header.forYear)) {
            int year = yearPlannedIn(month, rows);
            // The year is settled in steps: the planned starts in that month, then the document
            // date, then the earliest planned start in any month, and finally the current year.
            if (year == 0 && header.docDate.isValid()) year = header.docDate.year();
            if (year == 0) {
                QDate earliest;
                for (const db::Row& row : rows) {
                    const PlannedVacation v = plannedVacation(row);
                    if (v.planned && v.start.isValid() && (!earliest.isValid() || v.start < earliest))
                        earliest = v.start;
                }
                year = earliest.isValid() ? earliest.year() : QDate::currentDate().year();
            }
            const QDate first(year, month, 1);
            // Stepping to the next month and back one day handles months of any length: February
            // 2024 ends on the 29th.
            return {first, first.addMonths(1).addDays(-1)};
        }
    } else if (const int year = yearOf(header.forYear)) {
        return yearPeriod(year);
    }
    // Without a usable header the period runs from the earliest first day to the latest last day
    // over all kinds of bar.
    DatePeriod span;
    for (const db::Row& row : rows) {
        for (const AbsenceBar& bar : absenceBars(row)) {
            if (!span.first.isValid() || bar.first < span.first) span.first = bar.first;
            if (!span.last.isValid() || bar.last > span.last) span.last = bar.last;
        }
    }
    if (!span.first.isValid()) return yearPeriod(QDate::currentDate().year());
    // A mistyped year or day count would stretch the span over centuries or
    // millions of days, each with a count per department.
    span.last = std::min(span.last, span.first.addYears(kLongestSpanYears).addDays(-1));
    return span;
}

std::vector<AbsenceBar> absenceBars(const db::Row& r) {
    return barsOf(
        {r[u"PLAN_DATE"], r[u"FAKT_DATE"], r[u"DOP_DATE"], r[u"PERENOS_DATE"], r[u"COUNT_DAY"], r[u"DAY_DOP"]});
}

ChartModel loadChartModel(db::Database& db, int orgId, int scheduleId, const RowFilter& filter) {
    ChartModel model;
    const std::optional<ScheduleHeader> header = loadScheduleHeader(db, scheduleId);
    // Without a header the result is a model with no lines, but still with a valid period, the
    // current year.
    if (!header) {
        model.period = yearPeriod(QDate::currentDate().year());
        return model;
    }
    const db::Rows rows = db.query(kChartRows, {scheduleId});
    model.period = schedulePeriod(*header, rows);

    const QSet<int> positions(filter.positionIds.begin(), filter.positionIds.end());
    QHash<int, std::vector<PlannedVacation>> vacationsOfPosition;
    std::vector<ChartLine> lines;
    lines.reserve(static_cast<size_t>(rows.size()));
    for (const db::Row& r : rows) {
        std::vector<AbsenceBar> bars = barsOfChartRow(r);
        // Gathered before the filter is applied, because a branch is wholly away only if that
        // holds for all rows of the schedule. Moving this below the filter would make the result
        // depend on what the user has filtered.
        if (!r.at(cShtat).isNull())
            vacationsOfPosition[r.at(cShtat).toInt()].push_back(plannedVacation(r.at(cPlan), r.at(cCountDay)));
        if (!passes(r, filter, positions)) continue;
        lines.push_back({r.at(cId).toInt(), r.at(cAgent).toInt(), r.at(cOtdel).toString(), r.at(cDoljn).toString(),
                         r.at(cFio).toString(), std::move(bars)});
    }
    // Order matters: countAway walks the departments that groupLines builds. Both see the filtered
    // lines only, so head counts and daily counts follow the filter while the period doesn't.
    groupLines(model, std::move(lines));
    countAway(model);
    model.wholeBranchAway = wholeBranchAwayDays(db, orgId, vacationsOfPosition);
    return model;
}

int DepartmentLimit::allowed(int people) const {
    switch (kind) {
        case Kind::People:
            return value;
        case Kind::Percent:
            // Rounds down, so 25 percent of 7 people allows 1. The product is formed in long long
            // to keep it from overflowing an int.
            return static_cast<int>(static_cast<long long>(people) * value / 100);
        case Kind::None:
            break;
    }
    // Without a limit everyone may be away, a number the daily count of distinct people can't
    // exceed.
    return people;
}

namespace {

// One person of a department: the FIO of their first line and the days
// they are away.
struct AwayPerson {
    int person;
    QString fio;
    std::vector<std::pair<int, int>> spans;
};

// Uses the same plannedSpan and personOf as countAway, so the people found for a day agree in
// number with awayPerDay. People with no planned day in the period are left out, and the name
// comes from the first line that has one.
std::vector<AwayPerson> awayPeople(const ChartModel& model, const DepartmentGroup& group) {
    std::vector<AwayPerson> people;
    QHash<int, size_t> indexOf;
    for (int i = group.firstLine; i < group.firstLine + group.lineCount; ++i) {
        const ChartLine& line = model.lines[static_cast<size_t>(i)];
        const auto span = plannedSpan(line, model.period);
        if (!span) continue;
        const int person = personOf(line);
        auto at = indexOf.find(person);
        if (at == indexOf.end()) {
            // The map stores an index, not a pointer, because the vector may move its elements as
            // it grows.
            at = indexOf.insert(person, people.size());
            people.push_back({person, line.fio, {}});
        }
        people[*at].spans.push_back(*span);
    }
    return people;
}

// The people away on `day`, as indexes into `people` (ascending).
std::vector<size_t> awayOn(const std::vector<AwayPerson>& people, int day) {
    std::vector<size_t> away;
    for (size_t p = 0; p < people.size(); ++p) {
        for (const auto& [from, to] : people[p].spans) {
            if (from <= day && day <= to) {
                away.push_back(p);
                // One matching span is enough; going on could list a person with overlapping spans
                // twice.
                break;
            }
        }
    }
    return away;
}

// Merges consecutive days over the limit into one breach as long as the same people are away. With
// 1 allowed, A away on days 0 to 4 and B on days 2 to 6, the result is one breach for days 2 to 4.
void addBreaches(const ChartModel& model, const DepartmentGroup& group, int allowed,
                 std::vector<LimitBreach>& breaches) {
    const std::vector<AwayPerson> people = awayPeople(model, group);
    std::vector<size_t> previous;
    // Starting at -2 keeps day 0 from looking like a continuation, which would reach for a breach
    // that doesn't exist yet.
    int previousDay = -2;
    for (int day = 0; day < static_cast<int>(group.awayPerDay.size()); ++day) {
        if (group.awayPerDay[static_cast<size_t>(day)] <= allowed) continue;
        std::vector<size_t> away = awayOn(people, day);
        const QDate date = model.period.first.addDays(day);
        // Both lists hold ascending indexes, so comparing them compares the sets of people. A
        // change of people starts a new breach even when the number away stays the same.
        if (day == previousDay + 1 && away == previous) {
            breaches.back().days.last = date;
        } else {
            LimitBreach breach{group.name, {date, date}, allowed, {}, group.people};
            for (size_t p : away) breach.names << people[p].fio;
            std::sort(breach.names.begin(), breach.names.end());
            breaches.push_back(std::move(breach));
        }
        previous = std::move(away);
        previousDay = day;
    }
}

}  // namespace

std::vector<LimitBreach> limitBreaches(const ChartModel& model, const DepartmentLimit& limit) {
    std::vector<LimitBreach> breaches;
    if (!limit.isSet()) return breaches;
    for (const DepartmentGroup& group : model.departments) {
        const int allowed = limit.allowed(group.people);
        // Looks at the ready counts first, so the names are worked out only for departments that
        // exceed their limit.
        if (std::any_of(group.awayPerDay.begin(), group.awayPerDay.end(), [&](int away) { return away > allowed; }))
            addBreaches(model, group, allowed, breaches);
    }
    return breaches;
}

QStringList limitReportLines(const std::vector<LimitBreach>& breaches, const DepartmentLimit& limit) {
    QStringList lines;
    if (!limit.isSet()) return lines;
    lines << limitHeading(limit);
    const QString kDate = QStringLiteral("dd.MM.yyyy");
    for (size_t i = 0; i < breaches.size(); ++i) {
        const LimitBreach& b = breaches[i];
        // The department line is written when the name changes, which relies on limitBreaches
        // delivering each department's breaches together.
        if (i == 0 || breaches[i - 1].department != b.department) lines << limitDepartmentLine(b.department);
        lines << b.days.first.toString(kDate) + QStringLiteral(" - ") + b.days.last.toString(kDate) +
                     QStringLiteral(" : %1 чел. из %2: ").arg(b.names.size()).arg(b.people) +
                     b.names.join(QStringLiteral(", "));
    }
    if (breaches.empty()) lines << kLimitNotBroken;
    return lines;
}

// Passes no row filter to the load, and skips the database altogether when no limit is set.
QStringList departmentLimitReport(db::Database& db, int orgId, int scheduleId, const DepartmentLimit& limit) {
    if (!limit.isSet()) return {};
    return limitReportLines(limitBreaches(loadChartModel(db, orgId, scheduleId), limit), limit);
}

// "3" means 3 people and "25%" means 25 percent. Spaces around the text are ignored, but "25 %"
// doesn't match and gives no limit, as does "120%". At most nine digits are accepted, so the value
// fits an int.
DepartmentLimit departmentLimitFromText(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})(%?)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) return {};
    const int value = match.captured(1).toInt();
    const bool percent = !match.captured(2).isEmpty();
    if (percent && value > 100) return {};
    return {percent ? DepartmentLimit::Kind::Percent : DepartmentLimit::Kind::People, value};
}

// Writes the form departmentLimitFromText reads, so a limit it produced survives the round trip;
// no limit gives an empty text.
QString departmentLimitText(const DepartmentLimit& limit) {
    switch (limit.kind) {
        case DepartmentLimit::Kind::People:
            return QString::number(limit.value);
        case DepartmentLimit::Kind::Percent:
            return QString::number(limit.value) + QLatin1Char('%');
        case DepartmentLimit::Kind::None:
            break;
    }
    return {};
}

}  // namespace vdm::vacplan
