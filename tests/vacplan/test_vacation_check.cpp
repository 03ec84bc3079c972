// The simultaneous-vacation check: which planned vacations coincide, the
// verdict per branch, and the report compared line by line with the check
// done statement by statement.

#include "tests/support/TestDatabase.h"
#include "tests/vacplan/PerStatementVacationCheck.h"

#include "vacplan/data/Branch.h"
#include "vacplan/data/VacationCheck.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <algorithm>

#include <random>

using namespace vdm;
using namespace vdm::vacplan;

namespace {

// Fills both bounds of a vacation that was not planned. The cases below also use it as the start
// of a planned one, so the flag in the third member, and not this date, has to tell the two apart.
const QDate kNoDate(1899, 12, 30);

// The end is start plus days and itself counts as a vacation day: 14 days from 1 July end on 15
// July, so a vacation starting on the 15th still touches this one and one starting on the 16th
// does not.
PlannedVacation vacation(const QDate& start, int days) { return {start, start.addDays(days), true}; }
PlannedVacation unplanned() { return {kNoDate, kNoDate, false}; }

// The report cut into the sections of its positions: heading name -> the
// lines after the heading up to the separator.
QMap<QString, QStringList> sections(const QStringList& report) {
    // Keyed by position name, so two positions of the same name would run together into one
    // section. The test data needs distinct names.
    QMap<QString, QStringList> out;
    QString current;
    for (const QString& line : report) {
        if (line.startsWith(QStringLiteral("Проверка должности : "))) {
            // The heading's prefix is 21 characters long, counted as QString characters and not as
            // bytes. The last four characters of the heading are cut off as well, which leaves the
            // bare name.
            current = line.mid(21).chopped(4);
            out[current];
        } else if (line == kCheckSeparator) {
            // An empty name means "between sections": whatever follows the separator is dropped
            // until the next heading, so the report's opening and closing lines land in no
            // section.
            current.clear();
        } else if (!current.isEmpty()) {
            out[current] << line;
        }
    }
    return out;
}

// The product's report equals the per-statement one line for line, apart
// from the verdicts, which stand on the same lines.
void expectSameAsPerStatement(const QStringList& ours, const QStringList& reference) {
    // The loop reads both lists by one index, so unequal lengths must stop here. The assertion
    // leaves only this helper; the calling test carries on with its own checks.
    ASSERT_EQ(ours.size(), reference.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        // On a verdict line only the kind of line is compared, because the two checks may reach
        // different verdicts. The tests of the verdict itself state the expected value outright.
        if (test::isVerdictLine(reference[i]))
            EXPECT_TRUE(test::isVerdictLine(ours[i])) << "line " << i << ": " << ours[i].toStdString();
        else
            EXPECT_EQ(ours[i], reference[i]) << "line " << i;
    }
}

// Organisation 1's staffing with one case per position, and its rows in
// schedule 5; a few rows the check of that schedule never looks at.
void fillOneCasePerPosition(test::TestDatabase& t) {
    // Rows 10 to 20 are the eleven positions that get a section each; the units 1 and 2 (IS_OTDEL
    // not 0) get none. Position 17 has no vacation rows at all, and position 19 lies below
    // position 18, so its row counts in both branches. Rows 22 to 24 would add coincidences or
    // sections if the filter by schedule, organisation or position slipped.
    t.fill(QStringLiteral(
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (1, 1, 1, -1, 'Организация');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (2, 1, 1, 1, 'Цех');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (10, 2, 1, 0, 'Токарь');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (11, 2, 1, 0, 'Фрезеровщик');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (12, 1, 1, 0, 'Бухгалтер');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (13, 1, 1, 0, 'Водитель');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (14, 1, 1, 0, 'Кассир');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (15, 1, 1, 0, 'Сторож');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (16, 1, 1, 0, 'Курьер');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (17, 1, 1, 0, 'Охранник');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (18, 2, 1, 0, 'Мастер');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (19, 18, 1, 0, 'Помощник мастера');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (20, 1, 1, 0, 'Одиночка');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (30, 30, 2, 0, 'Чужая должность');"
        // Touching ends: B starts on A's last day.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (1, 5, 10, 'Токарев', "
        "'01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (2, 5, 10, 'Резцов', "
        "'15.07.2026', 10);"
        // Partial overlap.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (3, 5, 11, 'Фрезин', "
        "'01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (4, 5, 11, 'Сверлов', "
        "'10.07.2026', 14);"
        // One inside the other.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (5, 5, 12, 'Счетова', "
        "'01.08.2026', 28);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (6, 5, 12, 'Балансова', "
        "'05.08.2026', 3);"
        // Three in a chain: the first and the last never meet.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (7, 5, 13, 'Рулев', "
        "'01.07.2026', 10);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (8, 5, 13, 'Колесов', "
        "'10.07.2026', 10);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (9, 5, 13, 'Баранкин', "
        "'19.07.2026', 10);"
        // Three sharing 10.07-15.07.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (10, 5, 14, 'Кассова', "
        "'01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (11, 5, 14, 'Монетов', "
        "'05.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (12, 5, 14, 'Рублев', "
        "'10.07.2026', 5);"
        // No planned dates at all.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (13, 5, 15, 'Ночной');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, COUNT_DAY) VALUES (14, 5, 15, 'Дневной', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (15, 5, 15, 'Вечерний');"
        // Two overlapping, one without a date.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (16, 5, 16, 'Быстров', "
        "'01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (17, 5, 16, 'Скоров', "
        "'03.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (18, 5, 16, 'Неспешный');"
        // Nested positions: the master's branch holds his assistant.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (19, 5, 19, "
        "'Подмастерьев', '10.09.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (20, 5, 18, 'Мастеров', "
        "'01.09.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (21, 5, 20, 'Одинцов', "
        "'01.07.2026', 14);"
        // Never looked at: another schedule, another organisation, no position.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (22, 6, 10, 'Чужой', "
        "'01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (23, 5, 30, 'Посторонний', "
        "'01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (24, 5, NULL, 'Без места', "
        "'01.07.2026', 14)"));
}

}  // namespace

// The relation is not symmetric: it asks whether a bound of b lies within a, bounds included.
// Swapping the arguments can change the answer, which the two nested cases show.
TEST(VacationCheck, CoincidenceIsAStartOrEndInsideTheFirst) {
    const QDate july1(2026, 7, 1);
    struct Case {
        const char* name;
        PlannedVacation a, b;
        bool coincide;
    };
    // With a on 1-15 July, b from 21 June for 10 days ends on 1 July and counts. With a on 5-8
    // July and b on 1-29 July, neither 1 nor 29 July lies in a, so the answer is no. The last
    // three cases have matching dates but a missing plan on at least one side, which must be
    // enough to refuse.
    const std::vector<Case> cases = {
        {"b starts on a's last day", vacation(july1, 14), vacation(QDate(2026, 7, 15), 10), true},
        {"b starts the day after", vacation(july1, 14), vacation(QDate(2026, 7, 16), 10), false},
        {"b ends on a's first day", vacation(july1, 14), vacation(QDate(2026, 6, 21), 10), true},
        {"b inside a", vacation(july1, 28), vacation(QDate(2026, 7, 5), 3), true},
        {"a inside b: neither bound of b is inside a", vacation(QDate(2026, 7, 5), 3), vacation(july1, 28), false},
        {"neither plans a vacation", unplanned(), unplanned(), false},
        {"b plans none", vacation(kNoDate, 10), unplanned(), false},
        {"a plans none", unplanned(), vacation(kNoDate, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(coincides(c.a, c.b), c.coincide) << c.name;
}

// Unlike coincides(), the verdict looks at the whole branch at once: the latest start must not lie
// after the earliest end, at least two rows are needed, and each of them must be planned.
TEST(VacationCheck, VerdictIsWhetherSomeDayLiesInsideEveryVacation) {
    const QDate july1(2026, 7, 1);
    struct Case {
        const char* name;
        std::vector<PlannedVacation> branch;
        bool found;
    };
    // The chain runs 1-11, 10-20 and 19-29 July: neighbours meet, but the latest start, the 19th,
    // is after the earliest end, the 11th. The three sharing a day run 1-15, 5-19 and 10-15 July,
    // so the 10th to the 15th suit all. A count of -1 from 5 July ends on the 4th, before it
    // starts, and so covers no day.
    const std::vector<Case> cases = {
        {"no rows", {}, false},
        {"one row", {vacation(july1, 14)}, false},
        {"touching ends", {vacation(july1, 14), vacation(QDate(2026, 7, 15), 10)}, true},
        {"apart", {vacation(july1, 14), vacation(QDate(2026, 7, 16), 10)}, false},
        {"one inside the other", {vacation(july1, 28), vacation(QDate(2026, 7, 5), 3)}, true},
        {"three in a chain",
         {vacation(july1, 10), vacation(QDate(2026, 7, 10), 10), vacation(QDate(2026, 7, 19), 10)},
         false},
        {"three sharing a day",
         {vacation(july1, 14), vacation(QDate(2026, 7, 5), 14), vacation(QDate(2026, 7, 10), 5)},
         true},
        {"one plans no vacation", {vacation(july1, 14), vacation(july1, 14), unplanned()}, false},
        {"none plans a vacation", {unplanned(), unplanned()}, false},
        {"negative day count is no day at all", {vacation(july1, 14), vacation(QDate(2026, 7, 5), -1)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(allOnLeaveAtOnce(c.branch), c.found) << c.name;
}

// Two comparisons back each other up: the whole report against the statement-by-statement check,
// then each section against lines written out by hand, which also pins the verdicts that the first
// comparison lets differ.
TEST(VacationCheck, ReportOfEachCaseMatchesThePerStatementCheck) {
    test::TestDatabase t;
    fillOneCasePerPosition(t);

    const VacationCheckReport report = checkSimultaneousVacations(t.db(), 1, 5);
    EXPECT_TRUE(report.error.isEmpty());
    // Asserted and not just expected: a report without its opening line makes the comparisons
    // below pointless.
    ASSERT_EQ(report.lines.first(), kCheckStarted);
    EXPECT_EQ(report.lines.last(), kCheckFinished);
    expectSameAsPerStatement(report.lines, test::perStatementVacationCheck(t.db(), 1, 5));

    // One coincidence takes three lines. The middle one names the position, which is not known
    // here, so it stays empty until the loop below fills it in. The name given is that of the
    // second vacation of the pair, the one found to start or end inside the first.
    auto found = [](const char* fio) {
        return QStringList{kCoincidenceFound, QString(), employeeLine(QString::fromUtf8(fio))};
    };
    struct Case {
        const char* position;
        std::vector<QStringList> pairs;  // the detail lines, the position's line left out
        bool verdict;
    };
    // Each row in turn is the first of the pair, so a mutual overlap is reported twice, once under
    // each name. For "Водитель" Рулев finds Колесов, Колесов finds Рулев and Баранкин, and
    // Баранкин finds Колесов: four entries, yet no day common to all three. For "Курьер" the pair
    // is reported, but the colleague without a date rules out the verdict.
    const std::vector<Case> cases = {
        {"Токарь", {found("Резцов"), found("Токарев")}, true},
        {"Фрезеровщик", {found("Сверлов"), found("Фрезин")}, true},
        {"Бухгалтер", {found("Балансова")}, true},  // found only with the outer one first
        {"Водитель", {found("Колесов"), found("Рулев"), found("Баранкин"), found("Колесов")}, false},
        {"Кассир",
         // Монетов's vacation neither starts nor ends inside Рублев's, which lies within it.
         {found("Монетов"), found("Рублев"), found("Кассова"), found("Рублев"), found("Кассова")},
         true},
        {"Сторож", {}, false},
        {"Курьер", {found("Скоров"), found("Быстров")}, false},
        {"Охранник", {}, false},
        {"Мастер", {found("Мастеров"), found("Подмастерьев")}, true},
        {"Помощник мастера", {}, false},
        {"Одиночка", {}, false},
    };
    const QMap<QString, QStringList> byPosition = sections(report.lines);
    // Catches sections too many, such as one for a unit or for the other organisation's position,
    // which the loop over the cases would not notice.
    EXPECT_EQ(byPosition.size(), static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.position);
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(byPosition.contains(name));
        QStringList expected;
        // Taken by value because the position's line is written into the copy; the cases
        // themselves are const.
        for (QStringList pair : c.pairs) {
            pair[1] = positionLine(name);
            expected << pair;
        }
        // The verdict closes the section of each position, even one without any vacation rows,
        // where it is the only line.
        expected << (c.verdict ? kVerdictFound : kVerdictNone);
        EXPECT_EQ(byPosition[name], expected);
    }
}

// Here nothing is expected by hand. Generated data brings up mixtures of branches, missing values
// and storage order that the small cases do not have, and the per-statement check supplies the
// answer.
TEST(VacationCheck, LargerScheduleMatchesThePerStatementCheckLineForLine) {
    // A tree of departments with positions, some positions below positions
    // (one of them in a cycle), rows in a shuffled storage order with and
    // without dates and day counts.
    test::TestDatabase t;
    // A fixed seed makes the run repeatable. The generator's sequence is set by the C++ standard
    // but that of the distribution is not, so another standard library may produce different rows;
    // the checks below therefore name no particular row.
    std::mt19937 random(20260701);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    t.db().change([&](db::WriteUnit& unit) {
        db::PreparedStatement shtat = unit.prepare(
            QStringLiteral("INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (?, ?, 1, ?, ?)"));
        shtat.execute({1, 1, -1, QStringLiteral("Организация")});
        // Departments 2 to 4 hang on the root and 5 to 8 on one of those three, so the departments
        // themselves form no cycle.
        for (int d = 2; d <= 8; ++d) shtat.execute({d, d <= 4 ? 1 : pick(2, 4), 1, QStringLiteral("Отдел %1").arg(d)});
        for (int p = 100; p < 150; ++p) {
            // The parent of 140 to 149 is picked from 100 to 139, which are already stored and lie
            // below departments. These branches therefore nest one level without closing a loop.
            const int parent = p >= 140 ? pick(100, 139) : pick(2, 8);  // the last ten lie below positions
            shtat.execute({p, parent, 0, QStringLiteral("Должность %1").arg(p)});
        }
        // 150 and 151 are each other's parent and hang on no department. A walk down from either
        // must stop at rows it has already seen, and a walk from the root never reaches them.
        shtat.execute({150, 151, 0, QStringLiteral("Должность 150")});
        shtat.execute({151, 150, 0, QStringLiteral("Должность 151")});
        // Below position 120: a row of another organisation, and one of none below it.
        unit.execute(QStringLiteral(
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (160, 120, 2, 0, 'Чужая')"));
        // ORG_ID is left out and so is NULL. Rows 160 and 161 get no section of their own here,
        // but their vacations belong to the branch of position 120.
        unit.execute(
            QStringLiteral("INSERT INTO SHTAT (ID, PARENT, IS_OTDEL, FULL_NAME) VALUES (161, 160, 0, 'Ничья')"));
        db::PreparedStatement row = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int id = 1; id <= 260; ++id) {
            // About one row in ten has no date; the others fall on one of the 365 days of 2026.
            // Each random value is drawn in a statement of its own, which keeps the order of the
            // draws fixed.
            const QDate plan = pick(0, 9) == 0 ? QDate() : QDate(2026, 1, 1).addDays(pick(0, 364));
            const db::Value days = pick(0, 14) == 0 ? db::Value() : db::Value(pick(0, 30));
            // Multiples of 37 go to the other organisation's row and multiples of 41 to the row of
            // none, so that these two are sure to hold vacations whatever the random picks give.
            const int position = id % 37 == 0 ? 160 : id % 41 == 0 ? 161 : pick(100, 151);
            // Each thirteenth row goes to schedule 6, which the check of schedule 5 has to pass
            // over.
            row.execute({id, id % 13 == 0 ? 6 : 5, position, QStringLiteral("Сотрудник %1").arg(id), plan, days});
        }
    });
    // Free some record slots and fill them again, so that storage order is not ID order.
    t.fill(QStringLiteral("DELETE FROM OTP_GRAF_STR WHERE ID BETWEEN 20 AND 60"));
    // Row 500 sits on position 120, whose branch runs on into rows 160 and 161, and row 501 on the
    // cycle of 150 and 151, so both special branches hold at least one row with a date.
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (500, 5, "
                       "120, 'Поздний', '01.07.2026', 20);"
                       "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (501, 5, "
                       "150, 'Круговой', '05.07.2026', 20)"));

    const VacationCheckReport report = checkSimultaneousVacations(t.db(), 1, 5);
    EXPECT_TRUE(report.error.isEmpty());
    const QStringList reference = test::perStatementVacationCheck(t.db(), 1, 5);
    // Two reports without coincidences would match just as well. This makes sure that the data
    // gives the comparison something to compare.
    EXPECT_GT(reference.count(kCoincidenceFound), 50);
    expectSameAsPerStatement(report.lines, reference);
}

namespace {

// Organisation 1's staffing with rows of other organisations (and of none)
// below its positions, a cycle, and another organisation's tree.
void fillStaffingAcrossOrganisations(test::TestDatabase& t) {
    // Position 11's branch is 11, 12, 20, 21, 22 and 23: it runs through rows 20 and 21, which are
    // not organisation 1's, to reach 22, which is. A tree built from the organisation's own rows
    // alone would lose 22 and 23. Rows 30 to 32 cannot be reached from the root 1.
    t.fill(
        QStringLiteral("INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (1, 1, 1, -1);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (10, 1, 1, 1);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (11, 10, 1, 0);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (12, 11, 1, 0);"
                       // Below position 11: a row of another organisation with one of none
                       // below it, and below that one again a row of organisation 1.
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (20, 11, 2, 0);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (21, 20, NULL, 0);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (22, 21, 1, 0);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (23, 22, 2, 0);"
                       // A cycle of two rows of the organisation, with a position below it.
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (30, 31, 1, 1);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (31, 30, 1, 1);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (32, 31, 1, 0);"
                       // Another organisation's tree.
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (40, 40, 2, -1);"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (41, 40, 2, 0)"));
}

// Takes its own copy to sort. Apart from the first element the order within a branch is left open,
// so branches are compared as sorted lists.
QList<int> sortedIds(QList<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

TEST(VacationCheck, BranchTreeGivesTheBranchesThatLoadBranchReads) {
    test::TestDatabase t;
    fillStaffingAcrossOrganisations(t);
    const BranchTree tree = BranchTree::loadForOrganisation(t.db(), 1);
    // Covers rows of other organisations inside the tree, both ends of the cycle and 999, which is
    // not in the table and still has to give a branch beginning with itself.
    for (int id : {1, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32, 999}) {
        SCOPED_TRACE(id);
        const QList<int> branch = tree.branchOf(id);
        EXPECT_EQ(branch.first(), id);
        EXPECT_EQ(sortedIds(branch), sortedIds(loadBranch(t.db(), id).ids()));
    }
    // Written out by hand, so that the tree and loadBranch() cannot agree on the same wrong
    // answer.
    EXPECT_EQ(sortedIds(tree.branchOf(11)), (QList<int>{11, 12, 20, 21, 22, 23}));
}

// The tree for some used positions holds, in every branch of the
// organisation's rows, the same used positions that loadBranch() finds.
TEST(VacationCheck, BranchTreeForUsedPositionsHoldsTheirBranches) {
    test::TestDatabase t;
    fillStaffingAcrossOrganisations(t);
    struct Case {
        const char* name;
        QList<int> used;
        // Must be written in ascending order, because it is compared with a sorted list.
        QList<int> branchOf11;  // the used positions in position 11's branch
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"the organisation's own", {11, 12, 32}, {11, 12}},
        {"below rows of other organisations", {22}, {22}},
        {"of another organisation below ours", {23, 21}, {21, 23}},
        {"unknown and of another tree", {999, 41}, {}},
        {"all", {1, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32, 41, 999}, {11, 12, 20, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> positions;
        const BranchTree tree = BranchTree::loadForUsedPositions(t.db(), 1, c.used, positions);
        // The positions handed back do not depend on the used ones: they are the organisation's
        // own rows with IS_OTDEL 0, including 22 below foreign rows and 32 below the cycle, and
        // are the same in each case.
        EXPECT_EQ(sortedIds(positions), (QList<int>{11, 12, 22, 32}));
        const QSet<int> used(c.used.begin(), c.used.end());
        // The tree is only held to account for used positions; whether a branch also contains
        // unused ones is left open. Both sides are therefore cut down to the used IDs before they
        // are compared.
        auto usedIn = [&](const QList<int>& branch) {
            QList<int> found;
            for (int id : branch)
                if (used.contains(id)) found << id;
            return sortedIds(found);
        };
        // Only rows of organisation 1 are asked for. The foreign rows 20, 21 and 23 count here
        // only as members of a branch.
        for (int id : {1, 10, 11, 12, 22, 30, 31, 32}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(tree.branchOf(id).first(), id);
            EXPECT_EQ(usedIn(tree.branchOf(id)), usedIn(loadBranch(t.db(), id).ids()));
        }
        EXPECT_EQ(usedIn(tree.branchOf(11)), c.branchOf11);
    }
}

// Dropping a column makes reading the vacation rows fail whatever they hold, after the report has
// already begun.
TEST(VacationCheck, DatabaseErrorLeavesWhatWasDoneAndTheError) {
    test::TestDatabase t;
    t.fill(
        QStringLiteral("INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (10, 10, 1, 0, 'Токарь');"
                       "ALTER TABLE OTP_GRAF_STR DROP FIO"));
    const VacationCheckReport report = checkSimultaneousVacations(t.db(), 1, 5);
    // Neither a section nor the closing line may follow, so a broken-off check cannot be taken for
    // a finished one.
    EXPECT_EQ(report.lines, QStringList{kCheckStarted});
    EXPECT_TRUE(report.error.contains(QStringLiteral("FIO"))) << report.error.toStdString();
}
