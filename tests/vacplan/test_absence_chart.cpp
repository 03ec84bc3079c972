// The chart's data and the department limit: the period of a schedule, the
// bars of a row, who is away on each day per department, the days a whole
// branch is away (as the check sees them), the limit's breaches and its text
// in options.ini; small schedules on a real embedded database.

#include "tests/support/TestDatabase.h"

#include "vacplan/data/AbsenceChart.h"
#include "vacplan/data/VacationCheck.h"

#include <gtest/gtest.h>

#include <QMap>

#include <optional>
#include <vector>

using namespace vdm;
using namespace vdm::vacplan;
using vdm::test::TestDatabase;

namespace {

QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy")); }

// One schedule row; empty texts and dates, and a zero agent, position or
// day count are stored as NULL.
struct Row {
    int id;
    int schedule;
    int shtat;
    int agent;
    const char* department;
    const char* fio;
    const char* plan;
    // Added to plan to get the last day, which is itself a day away: 14 from 01.07 runs to 15.07,
    // and 0 is a single day.
    int days;
};

QString sqlText(const char* text) {
    return *text ? QLatin1Char('\'') + QString::fromUtf8(text) + QLatin1Char('\'') : QStringLiteral("NULL");
}
QString sqlInt(int value) { return value != 0 ? QString::number(value) : QStringLiteral("NULL"); }

QString insertRows(const std::vector<Row>& rows) {
    QStringList sql;
    // The two IDs are filled in first and the six remaining values in one arg call, so a percent
    // sign with a digit in a text is not taken for a placeholder.
    for (const Row& r : rows)
        sql << QStringLiteral(
                   "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, PLAN_DATE, "
                   "COUNT_DAY) "
                   "VALUES (%1, %2, %3, %4, %5, 'Должность', %6, %7, %8)")
                   .arg(r.id)
                   .arg(r.schedule)
                   .arg(sqlInt(r.shtat), sqlInt(r.agent), sqlText(r.department), sqlText(r.fio), sqlText(r.plan),
                        sqlInt(r.days));
    // No ';' follows the last statement, so a caller that appends more SQL has to add the
    // separator.
    return sql.join(QLatin1Char(';'));
}

// Schedule `id` of organisation 1: a year ("2026") or a month ("Июль").
QString insertSchedule(int id, int isYear, const char* forYear, const char* docDate = "") {
    // IS_YEAR runs against its name: 0 goes with a year in forYear and 1 with a month name.
    // Without docDate the column is NULL, and a month has to get its year from elsewhere.
    return QStringLiteral(
               "INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, DOC_DATE) VALUES "
               "(%1, 1, %2, %3, '1', %4)")
        .arg(id)
        .arg(isYear)
        .arg(sqlText(forYear), sqlText(docDate));
}

// The pointer leads into model.departments, so it holds only while the model lives unchanged. An
// absent department gives nullptr, which a caller that dereferences the result directly must not
// meet.
const DepartmentGroup* departmentNamed(const ChartModel& model, const QString& name) {
    for (const DepartmentGroup& g : model.departments)
        if (g.name == name) return &g;
    return nullptr;
}

// Returns -1 for an unknown department or a day outside the period, which keeps a mistyped case
// from matching an expected 0.
int awayOn(const ChartModel& model, const QString& department, const char* day) {
    const DepartmentGroup* group = departmentNamed(model, department);
    const int index = model.period.indexOf(d(day));
    if (!group || index < 0) return -1;
    return group->awayPerDay[static_cast<size_t>(index)];
}

}  // namespace

// Checks how schedulePeriod picks the dates a chart spans. The headers are built in memory and
// only the rows come from the database, so the schedule numbers 1 to 5 merely name five sets of
// rows, the first of them empty.
TEST(AbsenceChart, PeriodIsTheYearOrTheMonthOfTheSchedule) {
    TestDatabase t;
    t.fill(insertRows({
        {1, 2, 0, 1, "Цех", "Ранний", "10.06.2027", 5},
        {2, 2, 0, 2, "Цех", "Поздний", "01.02.2028", 5},
        {3, 2, 0, 3, "Цех", "Без даты", "", 14},
        {4, 3, 0, 4, "Цех", "Опечатка в днях", "10.06.2027", 2000000000},
        {5, 4, 0, 5, "Цех", "Тысяча девятисотый", "01.03.1900", 5},
        {6, 4, 0, 6, "Цех", "Двухсотый", "01.06.2200", 5},
        {7, 5, 0, 7, "Цех", "Прошлогодний", "20.01.2025", 5},
        {8, 5, 0, 8, "Цех", "Первый", "12.01.2026", 5},
        {9, 5, 0, 9, "Цех", "Второй", "19.01.2026", 5},
        {10, 5, 0, 10, "Цех", "Декабрьский", "20.12.2025", 14},
        {11, 5, 0, 11, "Цех", "Февральский", "02.02.2025", 5},
    }));
    const db::Rows none = loadScheduleRows(t.db(), 1);
    const db::Rows dated = loadScheduleRows(t.db(), 2);
    const db::Rows endless = loadScheduleRows(t.db(), 3);
    const db::Rows centuries = loadScheduleRows(t.db(), 4);
    // For the January case the vacations that start in January decide the year: one in 2025
    // (20.01) and two in 2026 (12.01 and 19.01), so 2026 is expected. Counting all five start
    // dates would give 2025 by three to two, and so would DOC_DATE, 10.12.2025.
    const db::Rows januaries = loadScheduleRows(t.db(), 5);
    // Cases with no year in the header and no dates in the rows fall back to the current year, so
    // their expected ends cannot be fixed texts.
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* name;
        int isYear;
        const char* forYear;
        QDate docDate;
        const db::Rows& rows;
        QDate first, last;
    };
    // The bars of schedule 2 run from 10.06.2027 to 01.02.2028 + 5 = 06.02.2028, the span used
    // when the header is unreadable. None of its rows starts in May, so the May case relies on
    // DOC_DATE, while one starts in February 2028 and outweighs a DOC_DATE in 2027. A span is cut
    // at ten years: 10.06.2027 with two billion days ends on 09.06.2037.
    const std::vector<Case> cases = {
        {"a year", 0, "2026", {}, none, d("01.01.2026"), d("31.12.2026")},
        {"a year with spaces, leap", 0, " 2024 ", {}, dated, d("01.01.2024"), d("31.12.2024")},
        {"a month in the year of DOC_DATE", 1, "Май", d("01.03.2025"), dated, d("01.05.2025"), d("31.05.2025")},
        {"a month in any letter case", 1, "февраль", d("15.01.2024"), none, d("01.02.2024"), d("29.02.2024")},
        {"a month drawn up the year before: the year its vacations start in", 1, "Февраль", d("15.12.2027"), dated,
         d("01.02.2028"), d("29.02.2028")},
        {"a month whose vacations start in two years: the year of most", 1, "Январь", d("10.12.2025"), januaries,
         d("01.01.2026"), d("31.01.2026")},
        {"a month without DOC_DATE: the earliest planned date's year",
         1,
         "Июнь",
         {},
         dated,
         d("01.06.2027"),
         d("30.06.2027")},
        {"a month without DOC_DATE or dates: this year",
         1,
         "Декабрь",
         {},
         none,
         QDate(thisYear, 12, 1),
         QDate(thisYear, 12, 31)},
        {"an unreadable year: the span of the bars", 0, "две тысячи", {}, dated, d("10.06.2027"), d("06.02.2028")},
        {"an unreadable month: the span of the bars", 1, "Maй", d("01.03.2025"), dated, d("10.06.2027"),
         d("06.02.2028")},
        {"an unreadable year and no bars: this year", 0, "0", {}, none, QDate(thisYear, 1, 1), QDate(thisYear, 12, 31)},
        {"an unreadable year, a mistyped day count: ten years of the bars",
         0,
         "2027 г.",
         {},
         endless,
         d("10.06.2027"),
         d("09.06.2037")},
        {"an unreadable month, bars centuries apart: ten years of the bars",
         1,
         "Маи",
         {},
         centuries,
         d("01.03.1900"),
         d("28.02.1910")},
    };
    for (const Case& c : cases) {
        ScheduleHeader header;
        header.isYear = c.isYear;
        header.forYear = QString::fromUtf8(c.forYear);
        header.docDate = c.docDate;
        const DatePeriod period = schedulePeriod(header, c.rows);
        EXPECT_EQ(period.first, c.first) << c.name;
        EXPECT_EQ(period.last, c.last) << c.name;
        // days() counts both ends, hence the + 1: 01.02.2024 and 29.02.2024 are 28 days apart and
        // make a period of 29.
        EXPECT_EQ(period.days(), c.first.daysTo(c.last) + 1) << c.name;
    }
}

// Three kinds of bar share COUNT_DAY; only the additional one takes DAY_DOP. For ID 1 that gives
// 06.07 + 14 = 20.07 as the end of the actual vacation and 20.07 + 3 = 23.07 as the end of the
// additional one. In ID 4 the count of -2 puts the last day, 29.06, before the first, so no bar is
// made.
TEST(AbsenceChart, BarsOfARowUseTheCheckArithmetic) {
    TestDatabase t;
    t.fill(QStringLiteral(
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, COUNT_DAY, DAY_DOP, PLAN_DATE, FAKT_DATE, DOP_DATE, PERENOS_DATE) "
        "VALUES (1, 1, 14, 3, '01.07.2026', '06.07.2026', '20.07.2026', '01.09.2026');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, COUNT_DAY, DAY_DOP) VALUES (2, 1, 14, 3);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, PLAN_DATE, DOP_DATE) VALUES (3, 1, '01.07.2026', '01.08.2026');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, COUNT_DAY, PLAN_DATE, FAKT_DATE) VALUES "
        "(4, 1, -2, '01.07.2026', '01.07.2026')"));
    const db::Rows rows = loadScheduleRows(t.db(), 1);
    ASSERT_EQ(rows.size(), 4);
    using K = AbsenceKind;
    struct Bar {
        K kind;
        const char* first;
        const char* last;
    };
    struct Case {
        const char* name;
        // Position in the loaded rows, not the ID: 0 is the row with ID 1.
        int row;
        std::vector<Bar> bars;
    };
    const std::vector<Case> cases = {
        {"all four, each from its date for its days",
         0,
         {{K::Planned, "01.07.2026", "15.07.2026"},
          {K::Actual, "06.07.2026", "20.07.2026"},
          {K::Additional, "20.07.2026", "23.07.2026"},
          {K::Postponed, "01.09.2026", "15.09.2026"}}},
        {"no dates, no bars", 1, {}},
        {"no day counts: one day each",
         2,
         {{K::Planned, "01.07.2026", "01.07.2026"}, {K::Additional, "01.08.2026", "01.08.2026"}}},
        {"a negative day count has no day", 3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<AbsenceBar> bars = absenceBars(rows[c.row]);
        ASSERT_EQ(bars.size(), c.bars.size()) << c.name;
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].kind, c.bars[i].kind) << c.name;
            EXPECT_EQ(bars[i].first, d(c.bars[i].first)) << c.name;
            EXPECT_EQ(bars[i].last, d(c.bars[i].last)) << c.name;
        }
    }
}

// People are told apart by AGENT_ID and not by FIO: the two vacancies share a FIO and still count
// as two, while the two rows of employee 3 count as one.
TEST(AbsenceChart, DistinctPeopleAwayPerDayAndDepartment) {
    TestDatabase t;
    t.fill(insertSchedule(1, 0, "2026") + QLatin1Char(';') + insertSchedule(2, 1, "Июль", "01.06.2026") +
           QLatin1Char(';') +
           insertRows({
               // Overlapping: 01.07-15.07 and 10.07-20.07.
               {1, 1, 0, 1, "Склад", "Амбаров", "01.07.2026", 14},
               {2, 1, 0, 2, "Склад", "Бочкин", "10.07.2026", 10},
               // One person, two overlapping rows: counted once.
               {3, 1, 0, 3, "Склад", "Ящиков", "01.09.2026", 10},
               {4, 1, 0, 3, "Склад", "Ящиков", "05.09.2026", 10},
               // Adjacent: the end day of one is the start day of the other.
               {5, 1, 0, 4, "Цех", "Токарев", "01.07.2026", 14},
               {6, 1, 0, 5, "Цех", "Резцов", "15.07.2026", 5},
               // Without dates: one of the department, never away.
               {7, 1, 0, 6, "Цех", "Неспешный", "", 14},
               // Without an employee: each row is a person of its own.
               {8, 1, 0, 0, "Цех", "Вакансия", "15.07.2026", 0},
               {9, 1, 0, 0, "Цех", "Вакансия", "15.07.2026", 0},
               // A department of one; a vacation running past the year's end.
               {10, 1, 0, 7, "Касса", "Кассова", "25.12.2026", 14},
               // The same person in two departments counts in both, once in all.
               {11, 1, 0, 1, "Цех", "Амбаров", "05.07.2026", 2},
               // A month schedule: a vacation from June into July.
               {20, 2, 0, 1, "Склад", "Амбаров", "25.06.2026", 10},
               {21, 2, 0, 2, "Склад", "Бочкин", "05.07.2026", 0},
           }));
    const ChartModel year = loadChartModel(t.db(), 1, 1);
    EXPECT_EQ(year.period.first, d("01.01.2026"));
    ASSERT_EQ(year.period.days(), 365);
    // awayOn indexes awayPerDay by the day's place in the period, so each department must have an
    // entry for all 365 days before the cases run.
    for (const DepartmentGroup& g : year.departments) ASSERT_EQ(g.awayPerDay.size(), 365u) << g.name.toStdString();

    struct People {
        const char* department;
        int people;
    };
    // People are counted with or without dates: Склад has Амбаров, Бочкин and Ящиков; Цех has
    // Токарев, Резцов, Неспешный, Амбаров and the two vacancies.
    for (const People p : {People{"Касса", 1}, People{"Склад", 3}, People{"Цех", 6}})
        EXPECT_EQ(departmentNamed(year, QString::fromUtf8(p.department))->people, p.people) << p.department;

    struct Case {
        const char* name;
        const char* department;
        const char* day;
        int away;
    };
    // Ящиков's rows cover 01.09-11.09 and 05.09-15.09, so 10.09 lies in both and 16.09 in neither.
    // On 15.07 Цех has Токарев's last day, Резцов's first and the two one-day vacancies, four in
    // all. Кассова's vacation would run to 08.01.2027, but the counts stop with the period on
    // 31.12.
    const std::vector<Case> cases = {
        {"before the overlap", "Склад", "09.07.2026", 1},
        {"overlap starts", "Склад", "10.07.2026", 2},
        {"overlap's last day", "Склад", "15.07.2026", 2},
        {"after the overlap", "Склад", "16.07.2026", 1},
        {"last day", "Склад", "20.07.2026", 1},
        {"day after", "Склад", "21.07.2026", 0},
        {"one person, one row", "Склад", "02.09.2026", 1},
        {"one person, two rows at once", "Склад", "10.09.2026", 1},
        {"one person, second row only", "Склад", "15.09.2026", 1},
        {"one person, after both", "Склад", "16.09.2026", 0},
        {"before the shared day", "Цех", "14.07.2026", 1},
        {"end day = start day (and two without employees)", "Цех", "15.07.2026", 4},
        {"after the shared day", "Цех", "16.07.2026", 1},
        {"the one in two departments", "Цех", "06.07.2026", 2},
        {"a department of one", "Касса", "31.12.2026", 1},
        {"a department of one, before", "Касса", "24.12.2026", 0},
        {"nobody in January", "Цех", "01.01.2026", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(awayOn(year, QString::fromUtf8(c.department), c.day), c.away) << c.name;

    // The total is not the sum of the departments: on 06.07 Склад has one away and Цех two, yet
    // the total is 2.
    struct Total {
        const char* day;
        int away;
    };
    // 06.07: Амбаров (twice: Склад and Цех) and Токарев; 15.07: Амбаров,
    // Бочкин, Токарев, Резцов, two vacancies.
    for (const Total& c : {Total{"06.07.2026", 2}, Total{"15.07.2026", 6}, Total{"10.09.2026", 1}})
        EXPECT_EQ(year.awayPerDay[static_cast<size_t>(year.period.indexOf(d(c.day)))], c.away) << c.day;

    // The arguments are the organisation and then the schedule. In this month schedule index 0 is
    // 01.07, so the June days of Амбаров's vacation are cut off, and index 4 is 05.07, his last
    // day.
    const ChartModel month = loadChartModel(t.db(), 1, 2);
    EXPECT_EQ(month.period.first, d("01.07.2026"));
    ASSERT_EQ(month.period.days(), 31);
    const std::vector<int> july = departmentNamed(month, QStringLiteral("Склад"))->awayPerDay;
    EXPECT_EQ(july[0], 1);  // 25.06 + 10 = 05.07
    EXPECT_EQ(july[4], 2);  // and Бочкин's one day
    EXPECT_EQ(july[5], 0);
}

TEST(AbsenceChart, LinesAreGroupedByDepartmentAndFollowTheFilters) {
    TestDatabase t;
    t.fill(insertSchedule(1, 0, "2026") + QLatin1Char(';') +
           insertRows({
               {1, 1, 10, 1, "Цех", "Яковлев", "01.07.2026", 14},
               {2, 1, 11, 2, "Бухгалтерия", "Борисова", "", 0},
               {3, 1, 10, 3, "Цех", "Андреев", "01.08.2026", 14},
               {4, 1, 12, 1, "Цех", "Андреев", "", 0},
               {5, 1, 0, 4, "", "Без отдела", "", 0},
           }));
    struct Line {
        int rowId;
        const char* department;
    };
    struct Case {
        const char* name;
        // The first value is an employee, the second a list of positions; 0 and an empty list
        // switch that part off, and with both set a row has to pass both.
        RowFilter filter;
        std::vector<Line> lines;
    };
    // Rows 3 and 4 have the same FIO, so their IDs decide, and the empty department sorts before
    // the named ones. For employee 1, row 4 comes before row 1, since Андреев precedes Яковлев.
    const std::vector<Case> cases = {
        {"no filter: departments by name, lines by FIO then ID",
         {},
         {{5, ""}, {2, "Бухгалтерия"}, {3, "Цех"}, {4, "Цех"}, {1, "Цех"}}},
        {"one employee", {1, {}}, {{4, "Цех"}, {1, "Цех"}}},
        {"a branch", {0, {10, 11}}, {{2, "Бухгалтерия"}, {3, "Цех"}, {1, "Цех"}}},
        {"both", {3, {10}}, {{3, "Цех"}}},
        {"nothing passes", {9, {}}, {}},
    };
    for (const Case& c : cases) {
        const ChartModel model = loadChartModel(t.db(), 1, 1, c.filter);
        ASSERT_EQ(model.lines.size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(model.lines[i].rowId, c.lines[i].rowId) << c.name << " line " << i;
            EXPECT_EQ(model.lines[i].department, QString::fromUtf8(c.lines[i].department)) << c.name;
        }
        // The departments must cut the lines into adjoining stretches without gaps: with no filter
        // they start at 0, 1 and 2 and hold 1, 1 and 3 lines, so next ends at 5, the number of
        // lines.
        int next = 0;
        for (const DepartmentGroup& g : model.departments) {
            EXPECT_EQ(g.firstLine, next) << c.name;
            for (int i = g.firstLine; i < g.firstLine + g.lineCount; ++i)
                EXPECT_EQ(model.lines[static_cast<size_t>(i)].department, g.name) << c.name;
            next += g.lineCount;
        }
        EXPECT_EQ(next, static_cast<int>(model.lines.size())) << c.name;
    }
    // An unknown schedule is not an error: the model has no lines, and its period starts on 1
    // January of the current year.
    const ChartModel unknown = loadChartModel(t.db(), 1, 99);
    EXPECT_TRUE(unknown.lines.empty());
    EXPECT_EQ(unknown.period.first, QDate(QDate::currentDate().year(), 1, 1));
}

// The verdicts of the check on a small staffing tree, and the days the chart
// marks for them: both from the same rows (a filter changes neither).
TEST(AbsenceChart, WholeBranchAwayAgreesWithTheCheck) {
    TestDatabase t;
    // Position 13 hangs under 12, so the branch of 12 takes in the rows of both. Row 12, on 12.09,
    // falls within row 6 (05.09-15.09) but after row 5 has ended on 11.09, so no day is common to
    // all three. This SQL ends with its own ';', so insertSchedule follows it without a separator.
    t.fill(QStringLiteral(
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (1, 1, 1, -1, 'Организация');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (2, 1, 1, 1, 'Цех');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (10, 2, 1, 0, 'Токарь');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (11, 2, 1, 0, 'Фрезеровщик');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (12, 2, 1, 0, 'Мастер');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (13, 12, 1, 0, 'Помощник');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (14, 1, 1, 0, 'Сторож');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (15, 1, 1, 0, 'Кассир');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (30, 30, 2, 0, 'Чужая');") +
           insertSchedule(1, 0, "2026") + QLatin1Char(';') +
           insertRows({
               // Touching ends: the whole branch away on 15.07.
               {1, 1, 10, 1, "Цех", "Токарев", "01.07.2026", 14},
               {2, 1, 10, 2, "Цех", "Резцов", "15.07.2026", 10},
               // Apart: never all at once.
               {3, 1, 11, 3, "Цех", "Фрезин", "01.07.2026", 5},
               {4, 1, 11, 4, "Цех", "Сверлов", "10.07.2026", 5},
               // Nested: the master with his assistant, 05.09-11.09.
               {5, 1, 12, 5, "Цех", "Мастеров", "01.09.2026", 10},
               {6, 1, 13, 6, "Цех", "Подмастерьев", "05.09.2026", 10},
               // A branch with a row without a date: not all away.
               {7, 1, 14, 7, "Охрана", "Ночной", "", 0},
               {8, 1, 14, 8, "Охрана", "Дневной", "01.07.2026", 14},
               // Alone: never "all at once".
               {9, 1, 15, 9, "Касса", "Кассова", "01.07.2026", 14},
               // Another organisation's position: not looked at.
               {10, 1, 30, 10, "Чужой", "Посторонний", "01.07.2026", 14},
               {11, 1, 30, 11, "Чужой", "Посторонний 2", "01.07.2026", 14},
               // A third row of the master's branch, on the day after the others end.
               {12, 1, 12, 12, "Цех", "Мастерова", "12.09.2026", 0},
           }));

    // Reads the verdicts out of the report's text: a heading sets the current position, and the
    // verdict line after it belongs to that position. 21 is the length of the prefix tested for,
    // and chopped(4) drops the heading's last four characters, so a change in the heading's
    // wording has to be followed here. The names are sorted, and the expected lists must be in the
    // same order.
    auto positionsFound = [&t] {
        QStringList found;
        QString position;
        for (const QString& line : checkSimultaneousVacations(t.db(), 1, 1).lines) {
            if (line.startsWith(QStringLiteral("Проверка должности : "))) position = line.mid(21).chopped(4);
            if (line == kVerdictFound) found << position;
        }
        found.sort();
        return found;
    };
    struct State {
        const char* name;
        // SQL run before the state is checked, or empty for none. Changes stay in the database, so
        // the order of the states matters.
        const char* change;
        QStringList found;
        std::vector<DayRange> days;
    };
    const std::vector<State> states = {
        {"a third row of the master's branch ends before the others start",
         "",
         {QStringLiteral("Токарь")},
         {{d("15.07.2026"), d("15.07.2026")}}},
        {"without it the master's branch is away 05.09-11.09",
         "DELETE FROM OTP_GRAF_STR WHERE ID=12",
         {QStringLiteral("Мастер"), QStringLiteral("Токарь")},
         {{d("15.07.2026"), d("15.07.2026")}, {d("05.09.2026"), d("11.09.2026")}}},
    };
    for (const State& s : states) {
        if (*s.change) t.fill(QString::fromUtf8(s.change));
        EXPECT_EQ(positionsFound(), s.found) << s.name;
        // Employee 9 has a single row, alone in its branch, so the filtered chart shows none of
        // the rows behind the marked days; the days must come out the same.
        for (const RowFilter& filter : {RowFilter{}, RowFilter{9, {}}})
            EXPECT_EQ(loadChartModel(t.db(), 1, 1, filter).wholeBranchAway, s.days) << s.name;
    }
}

// Ranges are joined across positions: 10 is away 01.07-05.07 and 11 is away 06.07-08.07, which
// share no day but follow on, and so become 01.07-08.07. Position 12 has the highest ID and the
// earliest day, so the result must be ordered by date and not by position.
TEST(AbsenceChart, WholeBranchAwayRangesAreJoined) {
    TestDatabase t;
    t.fill(QStringLiteral(
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (1, 1, 1, -1, 'Организация');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (10, 1, 1, 0, 'Первая');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (11, 1, 1, 0, 'Вторая');"
               "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (12, 1, 1, 0, 'Третья');") +
           insertSchedule(1, 0, "2026") + QLatin1Char(';') +
           insertRows({
               {1, 1, 10, 1, "А", "А1", "01.07.2026", 4},  // 01.07-05.07
               {2, 1, 10, 2, "А", "А2", "01.07.2026", 4},
               {3, 1, 11, 3, "Б", "Б1", "06.07.2026", 2},  // 06.07-08.07: touches the first
               {4, 1, 11, 4, "Б", "Б2", "06.07.2026", 2},
               {5, 1, 12, 5, "В", "В1", "01.06.2026", 0},  // 01.06: before both
               {6, 1, 12, 6, "В", "В2", "01.06.2026", 0},
           }));
    EXPECT_EQ(loadChartModel(t.db(), 1, 1).wholeBranchAway,
              (std::vector<DayRange>{{d("01.06.2026"), d("01.06.2026")}, {d("01.07.2026"), d("08.07.2026")}}));
}

// A breach ends when the set of people away changes, even if their number does not. In Цех two are
// away from 01.08 to 10.08 without a break, but Жуков's last day is 05.08 and Иванов's first is
// 06.08, so there are two ranges.
TEST(AbsenceChart, LimitBreachesAreRangesOfTheSamePeopleAway) {
    TestDatabase t;
    t.fill(insertSchedule(1, 0, "2026") + QLatin1Char(';') +
           insertRows({
               // Склад, four people: 05.07-07.07 А+Б, 08.07-10.07 А+Б+В, 11.07-12.07 Б+В.
               {1, 1, 0, 1, "Склад", "Амбаров", "01.07.2026", 9},
               {2, 1, 0, 2, "Склад", "Бочкин", "05.07.2026", 10},
               {3, 1, 0, 3, "Склад", "Ведров", "08.07.2026", 4},
               {4, 1, 0, 4, "Склад", "Гирин", "", 0},
               // Цех, three people: always two away from 01.08 to 10.08, the pair changing on 06.08.
               {5, 1, 0, 5, "Цех", "Жуков", "01.08.2026", 4},
               {6, 1, 0, 6, "Цех", "Зайцев", "01.08.2026", 9},
               {7, 1, 0, 7, "Цех", "Иванов", "06.08.2026", 4},
           }));
    const ChartModel model = loadChartModel(t.db(), 1, 1);
    using Kind = DepartmentLimit::Kind;
    struct Breach {
        const char* department;
        const char* first;
        const char* last;
        int allowed;
        QStringList names;
    };
    const QString a = QStringLiteral("Амбаров"), b = QStringLiteral("Бочкин"), v = QStringLiteral("Ведров");
    const QString zh = QStringLiteral("Жуков"), z = QStringLiteral("Зайцев"), i = QStringLiteral("Иванов");
    // Listed by department and then by day, the order in which limitBreaches must return them.
    // 13.07-15.07 is absent because Бочкин is then the only one away, which a limit of one allows.
    const std::vector<Breach> atMostOne = {
        {"Склад", "05.07.2026", "07.07.2026", 1, {a, b}}, {"Склад", "08.07.2026", "10.07.2026", 1, {a, b, v}},
        {"Склад", "11.07.2026", "12.07.2026", 1, {b, v}}, {"Цех", "01.08.2026", "05.08.2026", 1, {zh, z}},
        {"Цех", "06.08.2026", "10.08.2026", 1, {z, i}},
    };
    struct Case {
        const char* name;
        DepartmentLimit limit;
        std::vector<Breach> breaches;
    };
    // A percentage is taken of the department's people and rounded down: 25% of four is 1 and of
    // three 0.75, so 0; 50% of three is 1.5, so 1. Only more people than allowed break a limit, so
    // with two allowed in Склад just the three of 08.07-10.07 count.
    const std::vector<Case> cases = {
        {"no limit", {}, {}},
        {"one person", {Kind::People, 1}, atMostOne},
        {"two people", {Kind::People, 2}, {{"Склад", "08.07.2026", "10.07.2026", 2, {a, b, v}}}},
        {"three people", {Kind::People, 3}, {}},
        {"25%: one of Склад's four, none of Цех's three",
         {Kind::Percent, 25},
         {{"Склад", "05.07.2026", "07.07.2026", 1, {a, b}},
          {"Склад", "08.07.2026", "10.07.2026", 1, {a, b, v}},
          {"Склад", "11.07.2026", "12.07.2026", 1, {b, v}},
          {"Цех", "01.08.2026", "05.08.2026", 0, {zh, z}},
          {"Цех", "06.08.2026", "10.08.2026", 0, {z, i}}}},
        {"50%: two of four, one of three",
         {Kind::Percent, 50},
         {{"Склад", "08.07.2026", "10.07.2026", 2, {a, b, v}},
          {"Цех", "01.08.2026", "05.08.2026", 1, {zh, z}},
          {"Цех", "06.08.2026", "10.08.2026", 1, {z, i}}}},
        {"100%", {Kind::Percent, 100}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<LimitBreach> found = limitBreaches(model, c.limit);
        ASSERT_EQ(found.size(), c.breaches.size()) << c.name;
        for (size_t k = 0; k < found.size(); ++k) {
            const Breach& e = c.breaches[k];
            EXPECT_EQ(found[k].department, QString::fromUtf8(e.department)) << c.name << " " << k;
            EXPECT_EQ(found[k].days, (DayRange{d(e.first), d(e.last)})) << c.name << " " << k;
            EXPECT_EQ(found[k].allowed, e.allowed) << c.name << " " << k;
            EXPECT_EQ(found[k].names, e.names) << c.name << " " << k;
            // This is the size of the department, not the number away: Гирин, who has no date, is
            // Склад's fourth.
            EXPECT_EQ(found[k].people, QString::fromUtf8(e.department) == QStringLiteral("Склад") ? 4 : 3);
        }
    }

    // The limit is passed twice because the breaches do not carry it: limitBreaches finds the
    // ranges with it, and limitReportLines needs it again for the heading.
    EXPECT_EQ(limitReportLines(limitBreaches(model, {Kind::People, 2}), {Kind::People, 2}),
              (QStringList{QStringLiteral("Превышение ограничения отсутствующих (не более 2 чел.)"),
                           QStringLiteral("Подразделение : Склад"),
                           QStringLiteral("08.07.2026 - 10.07.2026 : 3 чел. из 4: Амбаров, Бочкин, Ведров")}));
    EXPECT_EQ(limitReportLines({}, {Kind::Percent, 100}),
              (QStringList{QStringLiteral("Превышение ограничения отсутствующих (не более 100%)"),
                           QStringLiteral("Превышений ограничения не обнаружено.")}));
    // Without a limit the report is empty, whereas a limit that nobody exceeds still gives its
    // heading and a line saying so.
    EXPECT_TRUE(limitReportLines({}, {}).isEmpty());
    // Rows without OTDEL are one department of their own, named so the clerk sees which.
    LimitBreach unnamed{QString(), {d("01.07.2026"), d("02.07.2026")}, 0, {a, b}, 2};
    EXPECT_EQ(limitReportLines({unnamed}, {Kind::People, 1}).value(1),
              QStringLiteral("Подразделение : (подразделение не указано)"));
    EXPECT_EQ(departmentLimitReport(t.db(), 1, 1, {Kind::People, 2}),
              limitReportLines(limitBreaches(model, {Kind::People, 2}), {Kind::People, 2}));
}

TEST(AbsenceChart, LimitTextRoundTrip) {
    using Kind = DepartmentLimit::Kind;
    struct Case {
        const char* text;
        DepartmentLimit limit;
        const char* written;
    };
    // Zero people is a limit in its own right, unlike an empty or unreadable text, which means no
    // limit. Spaces around the text are dropped, but one before the percent sign spoils it; a
    // share may reach 100% but not 150%, and 99999999999 does not fit an int.
    const std::vector<Case> cases = {
        {"3", {Kind::People, 3}, "3"},
        {"0", {Kind::People, 0}, "0"},
        {" 12 ", {Kind::People, 12}, "12"},
        {"30%", {Kind::Percent, 30}, "30%"},
        {"100%", {Kind::Percent, 100}, "100%"},
        {"", {}, ""},
        {"abc", {}, ""},
        {"-3", {}, ""},
        {"150%", {}, ""},
        {"5 %", {}, ""},
        {"%", {}, ""},
        {"3.5", {}, ""},
        {"99999999999", {}, ""},
    };
    for (const Case& c : cases) {
        const DepartmentLimit limit = departmentLimitFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(limit, c.limit) << c.text;
        EXPECT_EQ(departmentLimitText(limit), QString::fromUtf8(c.written)) << c.text;
        // What is written must read back as the same limit, also for no limit, whose text is
        // empty.
        EXPECT_EQ(departmentLimitFromText(departmentLimitText(limit)), limit) << c.text;
    }
}
