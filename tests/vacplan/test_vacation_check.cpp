// The simultaneous-vacation check: which planned vacations coincide, and the
// report per position over its branch.

#include "tests/support/TestDatabase.h"

#include "vacplan/data/VacationCheck.h"

#include <gtest/gtest.h>

using namespace vdm;
using namespace vdm::vacplan;

namespace {

PlannedVacation vacation(const QDate& start, int days) { return {start, start.addDays(days)}; }

}  // namespace

TEST(VacationCheck, CoincidenceIsAStartOrEndInsideTheFirst) {
    const QDate july1(2026, 7, 1);
    struct Case {
        const char* name;
        PlannedVacation a, b;
        bool coincide;
    };
    const std::vector<Case> cases = {
        {"b starts on a's last day", vacation(july1, 14), vacation(QDate(2026, 7, 15), 10), true},
        {"b starts the day after", vacation(july1, 14), vacation(QDate(2026, 7, 16), 10), false},
        {"b ends on a's first day", vacation(july1, 14), vacation(QDate(2026, 6, 21), 10), true},
        {"b inside a", vacation(july1, 28), vacation(QDate(2026, 7, 5), 3), true},
        {"a inside b: neither bound of b is inside a", vacation(QDate(2026, 7, 5), 3), vacation(july1, 28), false},
        {"no dates at all", vacation(QDate(1899, 12, 30), 0), vacation(QDate(1899, 12, 30), 0), true},
    };
    for (const Case& c : cases) EXPECT_EQ(coincides(c.a, c.b), c.coincide) << c.name;
}

TEST(VacationCheck, ReportCountsOrderedPairsAgainstTheRowsOfEachBranch) {
    test::TestDatabase t;
    t.fill(QStringLiteral(
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (1, 1, 1, -1, 'Организация');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (10, 1, 1, 0, 'Токарь');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (20, 1, 1, 0, 'Бухгалтер');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (30, 1, 1, 0, 'Водитель');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (40, 1, 1, 0, 'Сторож');"
        // Токарь: two rows overlapping in part: found in both orders, N 2 -> 0.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (1, 5, 10, 'Токарев', '01.07.2026', 14);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (2, 5, 10, 'Резцов', '10.07.2026', 14);"
        // Бухгалтер: one inside the other: found once, N ends at 1.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (3, 5, 20, 'Счетова', '01.08.2026', 28);"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO, PLAN_DATE, COUNT_DAY) VALUES (4, 5, 20, 'Балансова', '05.08.2026', 3);"
        // Водитель: three rows without dates: six ordered pairs, N 3 -> -3.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (5, 5, 30, 'Рулев');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (6, 5, 30, 'Колесов');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (7, 5, 30, 'Баранкин');"
        // Another schedule's row is never looked at.
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, FIO) VALUES (8, 6, 40, 'Чужой')"));

    const QStringList report = checkSimultaneousVacations(t.db(), 1, 5);
    const QString found = QStringLiteral("ОБНАРУЖЕН ОДНОВРЕМЕННЫЙ УХОД В ОТПУСК : ");
    const QString none = QStringLiteral("Одновременный уход в отпуск не обнаружен.");
    const QString alarm = QStringLiteral("ОБНАРУЖЕН ОДНОВРЕМЕННЫЙ УХОД В ОТПУСК!!");
    const QString line = QStringLiteral("--------------------------------------");
    QStringList expected{QStringLiteral("Проверка началась!"),
                         QStringLiteral("Проверка должности : Токарь... "),
                         found, QStringLiteral("Должность : Токарь"), QStringLiteral("Сотрудник : Резцов"),
                         found, QStringLiteral("Должность : Токарь"), QStringLiteral("Сотрудник : Токарев"),
                         none, line,
                         QStringLiteral("Проверка должности : Бухгалтер... "),
                         found, QStringLiteral("Должность : Бухгалтер"), QStringLiteral("Сотрудник : Балансова"),
                         none, line,
                         QStringLiteral("Проверка должности : Водитель... ")};
    for (const char* pair : {"Колесов", "Баранкин", "Рулев", "Баранкин", "Рулев", "Колесов"})
        expected << found << QStringLiteral("Должность : Водитель") << QStringLiteral("Сотрудник : ") + QString::fromUtf8(pair);
    expected << alarm << line << QStringLiteral("Проверка должности : Сторож... ") << none << line
             << QStringLiteral("Проверка завершена!!");
    EXPECT_EQ(report, expected);
}
