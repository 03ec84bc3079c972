// Filling a schedule from vacation orders: which orders a period lists and
// what each becomes in the schedule.

#include "tests/support/TestDatabase.h"

#include "common/db/DbError.h"
#include "vacplan/data/OrdersFill.h"

#include <gtest/gtest.h>

using namespace vdm;
using namespace vdm::vacplan;

namespace {

class OrdersFill : public ::testing::Test {
protected:
    // Documents 1 and 2 (types 4 and 33) hold the lines that can be listed; document 3 fails by
    // its type, document 4 by its organisation. The doubled quotes are SQL escapes, so the stored
    // name and department contain real apostrophes.
    void SetUp() override {
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Вектор');"
            "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (1, 1, 'Новикова (Петрова) Анна');"
            "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (2, 1, 'Д''Артаньян Шарль');"
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (1, 4, '12-о', '01.12.2023', 1);"
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (2, 33, '15-о', '01.06.2024', 1);"
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (3, 1, '1-к', '01.06.2024', 1);"
            "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE, ORG_ID) VALUES (4, 4, '9-о', '01.06.2024', 2);"
            // Ends inside 2024: listed.
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, FIO, NEW_SHTAT_ID, NEW_DOLJN, NEW_PODRAZD, START_PERIOD, "
            " OTP_OSN_DAY, OTP_OSN_START, OTP_ALL_DAY, OTP_ALL_START, OTP_ALL_END) VALUES "
            " (1, 1, 1, 'Петрова Анна', 7, 'Бухгалтер', 'Бухгалтерия', '20.12.2023', 21, '20.12.2023', 21, "
            "'20.12.2023', '10.01.2024');"
            // Spans the whole year: not listed.
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, FIO, NEW_SHTAT_ID, START_PERIOD, OTP_ALL_START, OTP_ALL_END) "
            "VALUES "
            " (2, 1, 1, 'Петрова Анна', 7, '20.12.2023', '20.12.2023', '10.01.2025');"
            // Two orders of one person in the period, one with an additional vacation.
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, FIO, NEW_SHTAT_ID, NEW_DOLJN, NEW_PODRAZD, START_PERIOD, "
            " OTP_OSN_DAY, OTP_OSN_START, OTP_DOP_DAY, OTP_DOP_START, OTP_ALL_DAY, OTP_ALL_START, OTP_ALL_END) VALUES "
            " (3, 2, 2, 'Д''Артаньян Шарль', 8, 'Токарь', 'Цех ''Северный''', '01.07.2024', 14, '01.07.2024', 3, "
            "'15.07.2024', 17, '01.07.2024', '17.07.2024');"
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, FIO, NEW_SHTAT_ID, START_PERIOD, OTP_ALL_START, OTP_ALL_END) "
            "VALUES "
            " (4, 2, 2, 'Д''Артаньян Шарль', 8, '01.09.2024', '01.09.2024', '10.09.2024');"
            // Not a vacation order, and another organisation's order.
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, START_PERIOD, OTP_ALL_START, OTP_ALL_END) VALUES (5, 3, 1, "
            "'01.06.2024', '01.06.2024', '02.06.2024');"
            "INSERT INTO DOC_STR (ID, DOCH_ID, AGENT_ID, START_PERIOD, OTP_ALL_START, OTP_ALL_END) VALUES (6, 4, 1, "
            "'01.06.2024', '01.06.2024', '02.06.2024')"));
    }
    test::TestDatabase t;
};

}  // namespace

TEST_F(OrdersFill, PeriodListsVacationsStartingOrEndingInside) {
    const db::Rows orders = loadVacationOrders(t.db(), 1, QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(orders[0][u"OTP_ALL_END"].toDate(), QDate(2024, 1, 10));
    EXPECT_EQ(orders[1][u"DOC_NUM"].toString(), QStringLiteral("15-о"));
    EXPECT_EQ(orders[2][u"OTP_ALL_START"].toDate(), QDate(2024, 9, 1));
}

TEST_F(OrdersFill, EachListedOrderBecomesAScheduleRow) {
    const db::Rows orders = loadVacationOrders(t.db(), 1, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(fillScheduleFromOrders(t.db(), 9, orders), 3);
    // Sorting by ID matches rows to orders by position, which needs IDs to grow in the order the
    // rows are added.
    const db::Rows rows = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE DOCH_ID=9 ORDER BY ID"));
    ASSERT_EQ(rows.size(), 3);
    // The person's current name, not the order's.
    EXPECT_EQ(rows[0][u"FIO"].toString(), QStringLiteral("Новикова (Петрова) Анна"));
    // A start before the period is kept as it is, not cut to 1 January 2024.
    EXPECT_EQ(rows[0][u"PLAN_DATE"].toDate(), QDate(2023, 12, 20));
    // This order has no additional vacation. toInt() gives 0 for NULL as well, so the date below
    // is checked with isNull.
    EXPECT_EQ(rows[0][u"DAY_DOP"].toInt(), 0);
    EXPECT_TRUE(rows[0].isNull(u"DOP_DATE"));
    EXPECT_EQ(rows[1][u"OTDEL"].toString(), QStringLiteral("Цех 'Северный'"));
    // 14 main days and 3 additional ones, the order's own total.
    EXPECT_EQ(rows[1][u"COUNT_DAY"].toInt(), 17);
    EXPECT_EQ(rows[1][u"DOP_DATE"].toDate(), QDate(2024, 7, 15));
    EXPECT_EQ(rows[1][u"FAKT_DATE"].toDate(), QDate(2024, 7, 1));
    EXPECT_EQ(rows[2][u"AGENT_ID"].toInt(), 2);  // a second order of the same person: a second row
    EXPECT_EQ(rows[2][u"COUNT_DAY"].toInt(), 0);
}

TEST_F(OrdersFill, AFailingRowAddsNothing) {
    const db::Rows orders = loadVacationOrders(t.db(), 1, QDate(2024, 1, 1), QDate(2024, 12, 31));
    t.fill(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"));
    // The trigger body contains semicolons, so the script's terminator is switched to ^ first.
    // Only the last of the three orders starts on 01.09.2024, so the refusal comes after two rows
    // have gone in.
    t.fill(
        QStringLiteral("SET TERM ^ ;"
                       "CREATE TRIGGER REFUSE_SEPTEMBER FOR OTP_GRAF_STR BEFORE INSERT AS BEGIN "
                       "IF (NEW.FAKT_DATE = '01.09.2024') THEN EXCEPTION E_REFUSED; END^"));
    EXPECT_THROW(fillScheduleFromOrders(t.db(), 9, orders), db::DbError);
    // Zero over the whole table shows that the rows inserted before the refusal were undone too.
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR")).first().at(0).toInt(), 0);
}
