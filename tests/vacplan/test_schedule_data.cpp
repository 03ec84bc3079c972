// The schedule module's work without windows: headers, branches, rows and
// their filters, the three ways of adding employees and the entry editor's
// save, against a real embedded database made from our schema.

#include "tests/support/TestDatabase.h"

#include "common/db/DbError.h"
#include "common/db/SqlScript.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/Branch.h"
#include "vacplan/data/ScheduleHeader.h"
#include "vacplan/data/ScheduleList.h"
#include "vacplan/data/ScheduleRows.h"
#include "vacplan/data/VacationEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace vdm;
using namespace vdm::vacplan;
using vdm::test::TestDatabase;

namespace {

// QString::toStdString encodes as UTF-8, so the result can be compared directly with the narrow
// Cyrillic literals in the tests, and a failed check prints readable text.
std::string str(const QString& s) { return s.toStdString(); }

// Takes the list by value, so sorting leaves the caller's order alone; BranchOfPosition relies on
// that when it later compares ids() with the levels in their original order. Converting to
// std::vector<int> lets the result be compared with the expected vectors.
std::vector<int> sorted(QList<int> ids) {
    std::sort(ids.begin(), ids.end());
    return {ids.begin(), ids.end()};
}

// Sorts by UTF-8 bytes, not by any language's rules. The tests pass only the actual rows through
// this function, so every expected list compared with its result has to be written in that byte
// order already, for example "101|…" before "102|…".
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A schedule row as "AGENT_ID|SHTAT_ID|DOLJN|OTDEL|FIO" (NULL shown as "∅").
std::string describeRow(const db::Row& r) {
    // Asks isNull before reading the text, because toString would show NULL and an empty string
    // alike. The tests depend on the difference: "104|∅|||…" means no SHTAT_ID, but empty,
    // non-NULL DOLJN and OTDEL.
    auto field = [&](const char16_t* column) { return r.isNull(column) ? QStringLiteral("∅") : r[column].toString(); };
    return str(
        QStringList{field(u"AGENT_ID"), field(u"SHTAT_ID"), field(u"DOLJN"), field(u"OTDEL"), field(u"FIO")}.join(
            QLatin1Char('|')));
}

// The rows of a schedule in the order they were inserted.
std::vector<std::string> rowsInInsertOrder(db::Database& db, int scheduleId) {
    // Insertion order is taken from ID, so this holds as long as later rows get higher IDs. SELECT
    // * supplies the five columns that describeRow looks up by name.
    std::vector<std::string> out;
    for (const db::Row& r :
         db.query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE DOCH_ID=? ORDER BY ID"), {scheduleId}))
        out.push_back(describeRow(r));
    return out;
}

int countRows(db::Database& db, int scheduleId) {
    // COUNT(*) without grouping returns one row even when nothing matches, so first() has a row to
    // read and an empty schedule gives 0.
    return db.query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {scheduleId})
        .first()
        .at(0)
        .toInt();
}

// An insert into OTP_GRAF_STR for this employee fails in the server.
void refuseRowsOfAgent(TestDatabase& t, int agentId) {
    // SET TERM changes the statement terminator to ^ while the trigger is created; otherwise the
    // semicolons inside its body would cut the statement short. The agent ID is compiled into the
    // trigger, so rows of other agents, or with a NULL AGENT_ID, still go in. The trigger stays in
    // the database, which is why the caller makes a new TestDatabase for each case.
    db::runSqlScript(t.db(), QStringLiteral("CREATE EXCEPTION E_ROW_REFUSED 'row refused by the test trigger';\n"
                                            "SET TERM ^ ;\n"
                                            "CREATE TRIGGER OTP_GRAF_STR_REFUSE FOR OTP_GRAF_STR ACTIVE BEFORE INSERT "
                                            "POSITION 10 AS BEGIN IF (NEW.AGENT_ID = %1) THEN EXCEPTION "
                                            "E_ROW_REFUSED; END^\n"
                                            "SET TERM ; ^\n")
                                 .arg(agentId));
}

// Builds a header whose values give mix-ups away: orgId 1 differs from requisitesOrgId 2, and the
// three dates differ from each other, so two swapped columns fail the comparison. The apostrophes
// in docNum, orgName and hrHeadName would break any SQL that pasted the texts in unescaped. The id
// is not set here, since it comes from the insert.
ScheduleHeader sampleHeader() {
    ScheduleHeader h;
    h.orgId = 1;
    h.isYear = 0;
    h.forYear = QStringLiteral("2026");
    h.docNum = QStringLiteral("ГО-1'26");
    h.docDate = QDate(2025, 12, 15);
    h.approvalDate = QDate(2025, 12, 20);
    h.requisitesOrgId = 2;
    h.orgName = QStringLiteral("ООО 'Ромашка'");
    h.headPosition = QStringLiteral("Генеральный директор");
    h.headName = QStringLiteral("Петров Пётр Петрович");
    h.hrHeadPosition = QStringLiteral("Начальник отдела кадров");
    h.hrHeadName = QStringLiteral("О'Коннор Анна");
    h.unionOpinionNumber = QStringLiteral("17");
    h.unionOpinionDate = QDate(2025, 12, 10);
    return h;
}

// Compares field by field with EXPECT, so one run reports every field that differs instead of
// stopping at the first. The id is left out because callers may hold a header that was never given
// one. A field added to ScheduleHeader goes unchecked until it gets a line here.
void expectSameHeader(const ScheduleHeader& a, const ScheduleHeader& b) {
    EXPECT_EQ(a.orgId, b.orgId);
    EXPECT_EQ(a.isYear, b.isYear);
    EXPECT_EQ(str(a.forYear), str(b.forYear));
    EXPECT_EQ(str(a.docNum), str(b.docNum));
    EXPECT_EQ(a.docDate, b.docDate);
    EXPECT_EQ(a.approvalDate, b.approvalDate);
    EXPECT_EQ(a.requisitesOrgId, b.requisitesOrgId);
    EXPECT_EQ(str(a.orgName), str(b.orgName));
    EXPECT_EQ(str(a.headPosition), str(b.headPosition));
    EXPECT_EQ(str(a.headName), str(b.headName));
    EXPECT_EQ(str(a.hrHeadPosition), str(b.hrHeadPosition));
    EXPECT_EQ(str(a.hrHeadName), str(b.hrHeadName));
    EXPECT_EQ(str(a.unionOpinionNumber), str(b.unionOpinionNumber));
    EXPECT_EQ(a.unionOpinionDate, b.unionOpinionDate);
}

}  // namespace

// --- Schedule headers ---------------------------------------------------------

TEST(ScheduleHeaderSave, YearlyAndMonthlyHeadersRoundTripAndListByForYearTextDescending) {
    struct Case {
        int isYear;
        QString forYear;
    };
    // The cases are inserted in neither calendar nor text order, so a list that came back in
    // insertion order would not match the expected one below.
    const std::vector<Case> cases = {
        {0, QStringLiteral("2025")},     {1, QStringLiteral("Май")},    {0, QStringLiteral("2026")},
        {1, QStringLiteral("Сентябрь")}, {1, QStringLiteral("Январь")},
    };
    TestDatabase t;
    // A schedule of organisation 9. If the list for organisation 1 stopped filtering by ORG_ID,
    // '2099' would show up between the month names and '2026'.
    t.fill(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR) VALUES (500, 9, '2099')"));
    QList<int> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.forYear));
        ScheduleHeader h = sampleHeader();
        h.isYear = c.isYear;
        h.forYear = c.forYear;
        // The header is inserted without an id and the function returns the new one. The two
        // checks below want it positive and different from those already returned in this test.
        const int id = insertScheduleHeader(t.db(), h);
        EXPECT_GT(id, 0);
        EXPECT_FALSE(ids.contains(id));
        ids << id;
        const std::optional<ScheduleHeader> back = loadScheduleHeader(t.db(), id);
        // ASSERT rather than EXPECT, because the lines below dereference the optional and must not
        // run when the header was not found.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->id, id);
        expectSameHeader(*back, h);
    }
    // Text order in Windows-1251: month names (Cyrillic) above the digits;
    // the schedule of another organisation is not listed.
    std::vector<std::string> listed;
    for (const db::Row& r : loadScheduleList(t.db(), 1)) listed.push_back(str(r[u"FOR_YEAR"].toString()));
    // The order is by text, not by calendar. Among the months the first letters decide, Я above С
    // above М, so January comes before September and September before May. The years follow, and
    // "2026" stands above "2025" at the last digit.
    EXPECT_EQ(listed, (std::vector<std::string>{"Январь", "Сентябрь", "Май", "2026", "2025"}));
    // An unknown ID is reported as an empty optional, not as an exception or a blank header.
    EXPECT_FALSE(loadScheduleHeader(t.db(), 12345).has_value());
}

TEST(ScheduleHeaderSave, ChecksRunInOrderAndTheYearCheckAppliesToMonthlySchedulesToo) {
    struct Case {
        const char* name;
        int requisitesOrgId;
        QDate docDate;
        int isYear;
        // The year is handed to checkScheduleHeader separately from the header, and the loop
        // leaves h.forYear unset. The year check therefore goes by this number alone, whatever
        // isYear says.
        int yearField;
        QString docNum;
        HeaderCheck expected;
        QString message;
    };
    const QDate d(2025, 12, 1);
    const QString n = QStringLiteral("1");
    // The first rows fill in one more field at a time, so each expected result shows which check
    // comes next: organisation, date, year, number. The second case lacks date, year and number
    // and still reports only the date. The last case shows that just 0 counts as an empty year
    // field, since -1 passes.
    const std::vector<Case> cases = {
        {"all missing: organisation first", 0, QDate(), 0, 0, QString(), HeaderCheck::NoOrganisation,
         QStringLiteral("Не выбрана организация!")},
        {"no date, no year, no number", 5, QDate(), 0, 0, QString(), HeaderCheck::NoDocDate,
         QStringLiteral("Не выбрана дата составления графика!")},
        {"yearly without a year", 5, d, 0, 0, n, HeaderCheck::NoYear,
         QStringLiteral("Не выбран год на который составляется график!")},
        {"monthly with an empty year field", 5, d, 1, 0, n, HeaderCheck::NoYear,
         QStringLiteral("Не выбран год на который составляется график!")},
        {"no number", 5, d, 1, 2026, QString(), HeaderCheck::NoNumber, QStringLiteral("Не задан номер графика!")},
        {"monthly, complete", 5, d, 1, 2026, n, HeaderCheck::Ok, QString()},
        {"yearly, complete, negative year", 5, d, 0, -1, n, HeaderCheck::Ok, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleHeader h;
        h.requisitesOrgId = c.requisitesOrgId;
        h.docDate = c.docDate;
        h.isYear = c.isYear;
        h.docNum = c.docNum;
        // The check returns a code and headerCheckMessage turns it into the user's text. Both are
        // compared, and for Ok the text has to be empty.
        const HeaderCheck check = checkScheduleHeader(h, c.yearField);
        EXPECT_EQ(check, c.expected);
        EXPECT_EQ(str(headerCheckMessage(check)), str(c.message));
    }
    // A stored header without requisites' organisation cannot be saved again.
    TestDatabase t;
    // Everything but REKV_ORG_ID is filled in, so NoOrganisation can come only from the NULL,
    // which must load as a value that the check treats as "none chosen".
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, DOC_DATE, REKV_ORG_ID) "
                       "VALUES (1, 1, 0, '2026', '5', '2025-12-01', NULL)"));
    EXPECT_EQ(checkScheduleHeader(*loadScheduleHeader(t.db(), 1), 2026), HeaderCheck::NoOrganisation);
}

TEST(ScheduleHeaderSave, AnEmptyDateStoresNullOnUpdateAndInsert) {
    struct Case {
        const char* name;
        bool clearApproval;
        bool clearUnion;
    };
    const std::vector<Case> cases = {
        {"approval date cleared", true, false},
        {"union opinion date cleared", false, true},
        {"both cleared", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own database, so a date cleared in one case cannot make the next one
        // pass.
        TestDatabase t;
        ScheduleHeader h = sampleHeader();
        h.id = insertScheduleHeader(t.db(), h);
        // updateScheduleHeader takes two headers: the one that was loaded and the edited one. This
        // copy is read before h is changed, so the dates cleared below count as the user's edits.
        const ScheduleHeader loaded = *loadScheduleHeader(t.db(), h.id);
        if (c.clearApproval) h.approvalDate = QDate();
        if (c.clearUnion) h.unionOpinionDate = QDate();
        // A field that changes in every case, so the same save must write a new text as well as
        // the NULL dates.
        h.docNum = QStringLiteral("ГО-2");
        EXPECT_EQ(updateScheduleHeader(t.db(), loaded, h).status, data::SaveStatus::Saved);
        const db::Row r = t.db()
                              .query(QStringLiteral("SELECT UTVERJD_DATE, PROF_DATE, DOC_NUM, DOC_DATE FROM OTP_GRAF_H "
                                                    "WHERE ID=?"),
                                     {h.id})
                              .first();
        // Compares the NULL state with the flag in both directions: a cleared date must be NULL
        // and an untouched one must not be. In the first case UTVERJD_DATE is NULL while PROF_DATE
        // still holds 10 December.
        EXPECT_EQ(r.isNull(u"UTVERJD_DATE"), c.clearApproval);
        EXPECT_EQ(r.isNull(u"PROF_DATE"), c.clearUnion);
        if (!c.clearApproval) {
            EXPECT_EQ(r[u"UTVERJD_DATE"].toDate(), QDate(2025, 12, 20));
        }
        if (!c.clearUnion) {
            EXPECT_EQ(r[u"PROF_DATE"].toDate(), QDate(2025, 12, 10));
        }
        EXPECT_EQ(str(r[u"DOC_NUM"].toString()), "ГО-2");
        EXPECT_EQ(r[u"DOC_DATE"].toDate(), QDate(2025, 12, 15));
        // Reading the header back must give invalid dates for the NULL columns. Two invalid QDate
        // values compare equal, so expectSameHeader covers the cleared dates too.
        expectSameHeader(*loadScheduleHeader(t.db(), h.id), h);

        // A new header with the same empty dates stores NULL as well.
        const int second = insertScheduleHeader(t.db(), h);
        const db::Row s =
            t.db().query(QStringLiteral("SELECT UTVERJD_DATE, PROF_DATE FROM OTP_GRAF_H WHERE ID=?"), {second}).first();
        EXPECT_EQ(s.isNull(u"UTVERJD_DATE"), c.clearApproval);
        EXPECT_EQ(s.isNull(u"PROF_DATE"), c.clearUnion);
    }
    TestDatabase t;
    ScheduleHeader gone = sampleHeader();
    gone.id = 777;
    // The loaded and edited headers are the same object, so there is nothing to write, and the
    // database holds no schedule 777. The missing row must still be reported as Gone and not pass
    // as a save without changes.
    EXPECT_EQ(updateScheduleHeader(t.db(), gone, gone).status, data::SaveStatus::Gone);
}

TEST(ScheduleHeaderSave, OrganisationRequisitesFollowTheFullNameMode) {
    TestDatabase t;
    // FULL_NAME and SMALL_NAME differ, so the test can tell which column the name came from.
    // Doubled apostrophes are how SQL writes one apostrophe inside a literal, hence the single
    // ones in the expected names.
    t.fill(
        QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, DOLJN_RUK, FIO_RUK, DOLJN_KADR, FIO_KADR) VALUES "
                       "(3, 'Общество с ограниченной ответственностью ''Ромашка''', 'ООО ''Ромашка''', 'Директор', "
                       "'Иванов И.И.', 'Инспектор ОК', 'Сидорова С.С.')"));
    struct Case {
        int mode;
        const char* name;
    };
    // Only mode 1 selects the full name; 0 and also 2 give the short one, so the mode is not a
    // plain zero or non-zero switch. The other four fields must be the same in every mode.
    for (const Case& c : std::vector<Case>{
             {1, "Общество с ограниченной ответственностью 'Ромашка'"}, {0, "ООО 'Ромашка'"}, {2, "ООО 'Ромашка'"}}) {
        SCOPED_TRACE(c.mode);
        const std::optional<OrgRequisites> r = loadOrgRequisites(t.db(), 3, c.mode);
        ASSERT_TRUE(r);
        EXPECT_EQ(str(r->name), c.name);
        EXPECT_EQ(str(r->headPosition), "Директор");
        EXPECT_EQ(str(r->headName), "Иванов И.И.");
        EXPECT_EQ(str(r->hrHeadPosition), "Инспектор ОК");
        EXPECT_EQ(str(r->hrHeadName), "Сидорова С.С.");
    }
    EXPECT_FALSE(loadOrgRequisites(t.db(), 4, 1).has_value());
}

TEST(ScheduleDelete, RemovesTheScheduleWithItsRowsOrNothingAtAll) {
    TestDatabase t;
    // Agent 10 appears in all three schedules, so a delete that went by employee instead of by
    // DOCH_ID would also empty schedule 2.
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR) VALUES (1, 1, '2025');"
                       "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR) VALUES (2, 1, '2026');"
                       "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR) VALUES (3, 1, '2027');"
                       "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, FIO) VALUES (1, 10, 'A');"
                       "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, FIO) VALUES (1, 11, 'B');"
                       "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, FIO) VALUES (2, 10, 'A');"
                       "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, FIO) VALUES (3, 10, 'A')"));
    deleteSchedule(t.db(), 1);
    EXPECT_FALSE(loadScheduleHeader(t.db(), 1).has_value());
    EXPECT_EQ(countRows(t.db(), 1), 0);
    EXPECT_TRUE(loadScheduleHeader(t.db(), 2).has_value());
    EXPECT_EQ(countRows(t.db(), 2), 1);

    // The header of schedule 3 cannot be deleted: its rows, deleted first in
    // the same change, come back with it.
    db::runSqlScript(t.db(), QStringLiteral("CREATE EXCEPTION E_KEEP 'header kept';\n"
                                            "SET TERM ^ ;\n"
                                            "CREATE TRIGGER OTP_GRAF_H_KEEP FOR OTP_GRAF_H ACTIVE BEFORE DELETE AS "
                                            "BEGIN IF (OLD.ID = 3) THEN EXCEPTION E_KEEP; END^\n"
                                            "SET TERM ; ^\n"));
    // The trigger refuses the header after its row has been deleted. The error must reach the
    // caller, and the row count of 1 afterwards shows that the row delete was undone together with
    // it.
    EXPECT_THROW(deleteSchedule(t.db(), 3), db::DbError);
    EXPECT_TRUE(loadScheduleHeader(t.db(), 3).has_value());
    EXPECT_EQ(countRows(t.db(), 3), 1);
}

// --- Branches -----------------------------------------------------------------

TEST(BranchOfPosition, LevelByLevelWithSelfParentsAndCyclesNotFollowed) {
    TestDatabase t;
    t.fill(QStringLiteral(
        // Organisation root (its own parent) with a tree three levels deep below department 10.
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (1, 1, -1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (10, 1, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (11, 10, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (12, 10, 0);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (13, 11, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (14, 11, 0);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (15, 13, 0);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (16, 13, 0);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (2, 1, 0);"
        // A cycle of two rows, and one of three.
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (20, 21, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (21, 20, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (22, 21, 0);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (30, 32, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (31, 30, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (32, 31, 1)"));
    struct Case {
        const char* name;
        int position;
        // levels[0] holds just the starting position and levels[k] the rows k steps below it.
        // Order within a level is not promised, so the test sorts the actual levels before it
        // compares them.
        std::vector<std::vector<int>> levels;  // each level sorted
    };
    // A row already reached is not taken again, and a level with no new rows ends the walk. From
    // 20: its child is 21; the children of 21 are 20, already seen, and 22; 22 has none, giving
    // {20}, {21}, {22}. From 1, the row with PARENT 1 that is 1 itself is skipped, leaving {2,
    // 10}. Position 999 has no SHTAT row, yet it still forms the first level.
    const std::vector<Case> cases = {
        {"a leaf", 16, {{16}}},
        {"a position that is no SHTAT row", 999, {{999}}},
        {"three levels below, level by level", 10, {{10}, {11, 12}, {13, 14}, {15, 16}}},
        {"the self-parent root is not its own child", 1, {{1}, {2, 10}, {11, 12}, {13, 14}, {15, 16}}},
        {"a cycle of two ends", 20, {{20}, {21}, {22}}},
        {"entering the cycle from the other row", 21, {{21}, {20, 22}}},
        {"a cycle of three ends", 30, {{30}, {31}, {32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Branch branch = loadBranch(t.db(), c.position);
        std::vector<std::vector<int>> levels;
        for (const QList<int>& level : branch.levels) levels.push_back(sorted(level));
        EXPECT_EQ(levels, c.levels);
        // ids(): the position first, then the levels one after another.
        QList<int> expectedIds;
        for (const QList<int>& level : branch.levels) expectedIds += level;
        // Compared with the branch's own unsorted levels, so this checks how ids() joins them and
        // not the order in which the server returned the rows.
        EXPECT_EQ(branch.ids(), expectedIds);
        EXPECT_EQ(branch.ids().first(), c.position);
    }
}

TEST(BranchOfPosition, FiveLevelTreeOfTwoThousandNodesTakesOneStatementPerLevel) {
    // Level sizes 1, 3, 36, 360, 1600: the last level is longer than the
    // server's 1,500 values of one IN list.
    TestDatabase t;
    // Children per parent for the three middle levels: 1 × 3 = 3, 3 × 12 = 36, 36 × 10 = 360. The
    // uneven last level is built separately below.
    const std::vector<int> fanOut = {3, 12, 10};
    std::vector<std::vector<int>> expected{{1}};
    int nextId = 2;
    // All 2,000 rows go through one prepared statement inside one change, so the tree is written
    // as a unit.
    t.db().change([&](db::WriteUnit& unit) {
        db::PreparedStatement insert =
            unit.prepare(QStringLiteral("INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL) VALUES (?, ?, 1, ?)"));
        // The root is its own parent, as in the small tree above, so the walk also has to skip it
        // here.
        insert.execute({1, 1, -1});
        // Adds one level below the last one. The new IDs are collected in a separate vector and
        // appended only after the loop: the loop iterates over expected.back(), and a push_back
        // during it could move that vector away. IDs only rise, so each expected level is already
        // sorted.
        auto grow = [&](int childrenEach, int isOtdel) {
            std::vector<int> level;
            for (int parent : expected.back()) {
                for (int i = 0; i < childrenEach; ++i) {
                    insert.execute({nextId, parent, isOtdel});
                    level.push_back(nextId++);
                }
            }
            expected.push_back(level);
        };
        for (int n : fanOut) grow(n, 1);
        // 360 parents; 1600 children: the first 160 get five, the rest four.
        std::vector<int> last;
        for (size_t p = 0; p < expected.back().size(); ++p) {
            // 160 parents × 5 = 800 and 200 parents × 4 = 800, together the 1,600 rows of the last
            // level.
            for (int i = 0; i < (p < 160 ? 5 : 4); ++i) {
                insert.execute({nextId, expected.back()[p], 0});
                last.push_back(nextId++);
            }
        }
        expected.push_back(last);
    });
    // Checks the fixture itself: 1 + 3 + 36 + 360 + 1600 = 2000, with nextId one past the last ID.
    // The filter check below relies on 2000 being the last position and 2001 lying outside the
    // tree.
    ASSERT_EQ(nextId - 1, 2000);

    // One statement per level: each statement of loadBranch asks for the
    // children of one whole level, so the walk has exactly five levels (the
    // statement for the fifth finds nothing and ends it).
    const Branch branch = loadBranch(t.db(), 1);
    ASSERT_EQ(branch.levels.size(), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sorted(branch.levels[k]), expected[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(branch.ids().size(), 2000);

    // The whole branch (2,000 IDs) as a rows filter.
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID) VALUES (1, 2000, 7);"
                       "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID) VALUES (1, 2001, 8)"));
    // The 0 in RowFilter means "any employee", so only the positions filter. The row on position
    // 2000 must be found although its ID is in the lowest level of the branch, and the row on 2001
    // must not.
    const db::Rows rows = loadScheduleRows(t.db(), 1, RowFilter{0, branch.ids()});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()[u"AGENT_ID"].toInt(), 7);
}

TEST(BranchOfPosition, ALevelLongerThanOneStatementTakesIsReadInParts) {
    // Department 1 with 10,500 positions below it and one more under the
    // last of them; people on the first and on the deepest position.
    TestDatabase t;
    // Taken from the constant, so the level stays 500 longer than one statement allows if the
    // limit changes. The expected row text with 10502 further down is fixed, though, and has to be
    // adjusted along with the limit.
    const int wide = kMaxIdsPerStatement + 500;
    t.db().change([&](db::WriteUnit& unit) {
        db::PreparedStatement insert =
            unit.prepare(QStringLiteral("INSERT INTO SHTAT (ID, PARENT, IS_OTDEL, DOLGN) VALUES (?, ?, ?, ?)"));
        insert.execute({1, 1, 1, QString()});
        // IDs 2 to wide + 1 give exactly `wide` positions, all directly below department 1.
        for (int id = 2; id <= wide + 1; ++id) insert.execute({id, 1, 0, QStringLiteral("Оператор")});
        // The parent is the highest ID of the wide level. A walk that asked for the children of
        // only the first kMaxIdsPerStatement parents in ID order would never find this row, and
        // levels would have two entries instead of three.
        insert.execute({wide + 2, wide + 1, 0, QStringLiteral("Стажёр")});
    });
    t.fill(
        QStringLiteral("INSERT INTO AGENTS (ID, KTO_FULL) VALUES (1, 'Первый');"
                       "INSERT INTO AGENTS (ID, KTO_FULL) VALUES (2, 'Глубокий');"
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (1, 1, 2, 1, 0);"
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (2, 2, %1, 1, 0)")
            .arg(wide + 2));
    const Branch branch = loadBranch(t.db(), 1);
    ASSERT_EQ(branch.levels.size(), 3);
    EXPECT_EQ(branch.levels[1].size(), wide);
    EXPECT_EQ(branch.levels[2], QList<int>{wide + 2});

    // Goes through the whole path with the long branch: the employee on the first position and the
    // one on the deepest must both be added, and each only once even though the IDs are handled in
    // parts.
    EXPECT_EQ(addDepartment(t.db(), 3, 1), 2);
    // The positions have no PODRAZDEL, and the new rows show an empty OTDEL rather than ∅: the
    // missing name is stored as an empty text, not as NULL.
    EXPECT_EQ(sorted(rowsInInsertOrder(t.db(), 3)),
              (std::vector<std::string>{"1|2|Оператор||Первый", "2|10502|Стажёр||Глубокий"}));
}

// --- Rows workspace -----------------------------------------------------------

TEST(ScheduleRowsLoad, EmployeeAndPositionFiltersAloneAndTogether) {
    TestDatabase t;
    // Agent 100 stands on two positions, one inside branch 11 and one outside, so each filter
    // alone keeps a different set from both together. The row with SHTAT_ID NULL can match no
    // position filter, and the row of schedule 2 must never appear.
    t.fill(QStringLiteral(
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (10, 10, -1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (11, 10, 1);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (12, 11, 0);"
        "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL) VALUES (20, 10, 0);"
        "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, SHTAT_ID, FIO) VALUES (1, 100, 12, 'a100 on 12');"
        "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, SHTAT_ID, FIO) VALUES (1, 100, 20, 'a100 on 20');"
        "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, SHTAT_ID, FIO) VALUES (1, 101, 11, 'a101 on 11');"
        "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, SHTAT_ID, FIO) VALUES (1, 102, NULL, 'a102 nowhere');"
        "INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, SHTAT_ID, FIO) VALUES (2, 100, 12, 'other schedule')"));
    const QList<int> branch11 = loadBranch(t.db(), 11).ids();
    ASSERT_EQ(sorted(branch11), (std::vector<int>{11, 12}));
    // 35,000 positions (all but 20): more than one statement can take.
    QList<int> longBranch;
    // Most of these IDs have no SHTAT row, which does not matter because the filter compares
    // numbers only. Position 20 is left out so that "a100 on 20" has to stay away; if the filter
    // were dropped for being too long, that row would come back.
    for (int id = 1; id <= 35000; ++id) {
        if (id != 20) longBranch << id;
    }
    struct Case {
        const char* name;
        RowFilter filter;
        std::vector<std::string> fio;
    };
    // In a RowFilter, employee 0 and an empty position list each mean "no restriction", and when
    // both are set a row has to pass both. Agent 102 has a row in the schedule but none in the
    // branch, so that combination gives nothing.
    const std::vector<Case> cases = {
        {"no filter", {}, {"a100 on 12", "a100 on 20", "a101 on 11", "a102 nowhere"}},
        {"employee", {100, {}}, {"a100 on 12", "a100 on 20"}},
        {"branch", {0, branch11}, {"a100 on 12", "a101 on 11"}},
        {"employee and branch", {100, branch11}, {"a100 on 12"}},
        {"employee outside the branch", {102, branch11}, {}},
        {"unknown employee", {999, {}}, {}},
        {"a branch of 35,000 positions", {0, longBranch}, {"a100 on 12", "a101 on 11"}},
        {"employee and a branch of 35,000 positions", {100, longBranch}, {"a100 on 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> fio;
        const db::Rows rows = loadScheduleRows(t.db(), 1, c.filter);
        for (const db::Row& r : rows) fio.push_back(str(r[u"FIO"].toString()));
        EXPECT_EQ(sorted(fio), c.fio);
        // first() needs at least one row, and two of the cases expect none.
        if (!rows.empty()) {
            EXPECT_TRUE(rows.first().has(u"PERENOS_DATE"));  // every column of the row
        }
    }
}

TEST(ScheduleRowsDelete, OneRowOrAllRowsOfTheScheduleWhateverTheFilters) {
    TestDatabase t;
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, SHTAT_ID) VALUES (1, 1, 100, 12);"
                       "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, SHTAT_ID) VALUES (2, 1, 101, 13);"
                       "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, SHTAT_ID) VALUES (3, 1, 102, 14);"
                       "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, SHTAT_ID) VALUES (4, 2, 100, 12)"));
    // The row is named by its own ID, without the schedule; the other rows of schedule 1 must
    // stay.
    deleteScheduleRow(t.db(), 2);
    std::vector<int> left;
    for (const db::Row& r : loadScheduleRows(t.db(), 1)) left.push_back(r[u"ID"].toInt());
    // The vector is turned into a QList only so that the integer version of sorted can take it.
    EXPECT_EQ(sorted(QList<int>(left.begin(), left.end())), (std::vector<int>{1, 3}));

    // With the employee filter on, "delete all" still empties the schedule.
    ASSERT_EQ(loadScheduleRows(t.db(), 1, RowFilter{100, {12}}).size(), 1);
    // Takes the schedule and no filter, so it removes both remaining rows although the filtered
    // view above showed just one. Schedule 2 keeps its row for the same agent and position.
    deleteAllScheduleRows(t.db(), 1);
    EXPECT_EQ(countRows(t.db(), 1), 0);
    EXPECT_EQ(countRows(t.db(), 2), 1);
}

// --- Adding employees ---------------------------------------------------------

TEST(AddOneEmployee, CurrentPlacementsAndOneRowPerChosenPosition) {
    TestDatabase t;
    // The positions carry different texts in TITLE_FULL, DOLGN and FULL_NAME, so the checks below
    // can tell which column was used: placements show TITLE_FULL, while the added row stores
    // DOLGN. There are no AGENTS rows at all; the employee's name is passed in by the caller.
    t.fill(
        QStringLiteral("INSERT INTO SHTAT (ID, PARENT, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
                       "(21, 1, 0, 'Бухгалтер (Бухгалтерия)', 'Бухгалтер', 'Бухгалтерия', 'Бухгалтер 1 категории');"
                       "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL, FULL_NAME) VALUES "
                       "(22, 1, 0, 'Кассир (Касса ''Центр'')', 'Кассир', 'Касса ''Центр''', 'Кассир-операционист');"
                       "INSERT INTO SHTAT (ID, PARENT, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL) VALUES "
                       "(23, 1, 0, 'Бывшая должность', 'Бывшая', 'Отдел');"
                       // Agent 1: two current placements and a past one; agent 2: only past ones.
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (1, 1, 21, 1, 0);"
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (2, 1, 23, 0, 0);"
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (3, 1, 22, 1, 1);"
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (4, 2, 21, 0, 0);"
                       "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (5, 2, 22, 2, 0)"));
    struct Case {
        int agent;
        std::vector<std::string> placements;  // "SHTAT_ID TITLE_FULL", sorted
    };
    // Only IS_WORK = 1 makes a placement current. Agent 1 keeps 21 and 22 and loses 23 with its 0.
    // Agent 2 has only 0 and 2 and so gets an empty list, just like agent 3, who has no placement
    // rows.
    for (const Case& c :
         std::vector<Case>{{1, {"21 Бухгалтер (Бухгалтерия)", "22 Кассир (Касса 'Центр')"}}, {2, {}}, {3, {}}}) {
        SCOPED_TRACE(c.agent);
        std::vector<std::string> got;
        for (const Placement& p : currentPlacements(t.db(), c.agent))
            got.push_back(str(QString::number(p.positionId) + QLatin1Char(' ') + p.title));
        EXPECT_EQ(sorted(got), c.placements);
    }

    const QString name = QStringLiteral("Д'Артаньян Шарль");
    // Each call adds one row and returns its ID, so an employee with two chosen positions needs
    // two calls and gets two rows in the same schedule.
    const int first = addEmployee(t.db(), 5, 1, 21, name);
    const int second = addEmployee(t.db(), 5, 1, 22, name);
    EXPECT_NE(first, second);
    EXPECT_EQ(rowsInInsertOrder(t.db(), 5), (std::vector<std::string>{"1|21|Бухгалтер|Бухгалтерия|Д'Артаньян Шарль",
                                                                      "1|22|Кассир|Касса 'Центр'|Д'Артаньян Шарль"}));
    const db::Row r = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=?"), {second}).first();
    // Adding an employee fills in only who and where. The vacation columns have to stay NULL
    // rather than become 0 or an empty text, because the editor tells "never entered" from a typed
    // zero.
    for (const char16_t* column : {u"COUNT_DAY", u"DAY_OSN", u"DAY_DOP", u"PLAN_DATE", u"FAKT_DATE", u"DOP_DATE",
                                   u"PERENOS_DOC", u"PERENOS_DATE", u"COMMENT"})
        EXPECT_TRUE(r.isNull(column)) << str(QString::fromUtf16(column));
}

namespace {

// Organisation 1 with employees in every situation "all employees" must tell
// apart, and a department tree for the department path:
//   10 Производство (department)
//     11 Цех 'Север' (department, deleted: IS_DEL = 1)
//       13 Токарь (position)
//     12 Склад (department, deleted: IS_DEL = 0)
//       14 Кладовщик (position)
//     15 Мастер (position)
//   16 Бухгалтерия (department, in force, nobody works there)
//   17 Главный бухгалтер (position under the organisation root 1)
const QString kStaffFixture = QStringLiteral(
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(1, 1, 1, -1, NULL, 'ООО Завод', 'ООО Завод', NULL, NULL);"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(10, 1, 1, 1, NULL, 'Производство', 'Производство', NULL, 'Производство');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(11, 10, 1, 1, 1, 'Цех ''Север''', 'Цех ''Север''', NULL, 'Цех ''Север''');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(12, 10, 1, 1, 0, 'Склад', 'Склад', NULL, 'Склад');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(13, 11, 1, 0, NULL, 'Токарь', 'Токарь 5 разряда', 'Токарь', 'Цех ''Север''');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(14, 12, 1, 0, NULL, 'Кладовщик', 'Кладовщик склада', 'Кладовщик', 'Склад');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(15, 10, 1, 0, NULL, 'Мастер', 'Мастер участка', 'Мастер', 'Производство');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(16, 1, 1, 1, NULL, 'Бухгалтерия', 'Бухгалтерия', NULL, 'Бухгалтерия');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(17, 1, 1, 0, NULL, 'Главбух', 'Главный бухгалтер', 'Главбух', 'Администрация');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, IS_DEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) VALUES "
    "(90, 90, 2, 1, NULL, 'Чужой отдел', 'Чужой отдел', NULL, 'Чужой');"
    "INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Завод');"
    "INSERT INTO ORGS (ID, SMALL_NAME) VALUES (2, 'Другая');"
    // Employees of organisation 1.
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (101, 1, 1, 'Борисов Борис');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (102, 1, 1, 'Алексеев Алексей');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (103, 1, 1, 'О''Брайен Ольга');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (104, 1, 1, 'Васильев Василий');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (105, 1, -1, 'Уволенный Урий');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (106, 1, 0, 'Кандидатов Кирилл');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (107, 1, 1, 'Гаврилов Гаврила');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (201, 2, 1, 'Чужаков Чук');"
    // 101: works as turner under the deleted workshop.
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (1, 101, 13, 1, 0);"
    // 102: master (current, kind 1) and a past storekeeper placement (kind 2).
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (2, 102, 15, 1, 1);"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (3, 102, 14, 0, 2);"
    // 103: storekeeper under the department with IS_DEL = 0, and a placement of kind 5.
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (4, 103, 14, 1, 2);"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (5, 103, 17, 1, 5);"
    // 104: chief accountant outside production; also a placement on no position.
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (6, 104, 17, 1, 0);"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (7, 104, 0, 0, 0);"
    // Dismissed and candidate people on production positions.
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (8, 105, 15, 1, 0);"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (9, 106, 15, 1, 0);"
    // 107: master too, but only with IS_WORK = 2, and once on the other organisation's department.
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (10, 107, 15, 2, 0);"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (12, 107, 90, 0, 1);"
    // The other organisation's employee.
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (11, 201, 90, 1, 0)");

}  // namespace

TEST(AddAllEmployees, EveryPlacementOfKindsZeroToTwoWhateverIsWorkOrderedByName) {
    TestDatabase t;
    t.fill(kStaffFixture);
    // A row that was in the schedule before the command. It must survive as the first row and must
    // not be counted in the returned number.
    t.fill(QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, FIO) VALUES (7, 1, 'was there before')"));
    std::vector<std::pair<int, int>> progress;
    // Records each progress report as a pair (done, total) for the checks further down. The casts
    // to int are harmless here, with eight rows at most per call.
    const int added = addAllEmployees(t.db(), 7, 1, [&](qint64 done, qint64 total) {
        progress.emplace_back(done, total);
        return true;
    });
    // Position name from FULL_NAME (also of another organisation's
    // position); a placement on no position gets no SHTAT_ID and empty
    // names; past placements are added too.
    const std::vector<std::string> expected = {
        "1|∅|∅|∅|was there before",
        "102|15|Мастер участка|Производство|Алексеев Алексей",
        "102|14|Кладовщик склада|Склад|Алексеев Алексей",
        "101|13|Токарь 5 разряда|Цех 'Север'|Борисов Борис",
        "104|17|Главный бухгалтер|Администрация|Васильев Василий",
        "104|∅|||Васильев Василий",
        "107|15|Мастер участка|Производство|Гаврилов Гаврила",
        "107|90|Чужой отдел|Чужой|Гаврилов Гаврила",
        "103|14|Кладовщик склада|Склад|О'Брайен Ольга",
    };
    // One placement of 101, two of 102, one of 103, two of 104 and two of 107 make 8. The row that
    // was there before is not included.
    EXPECT_EQ(added, 8);
    EXPECT_EQ(rowsInInsertOrder(t.db(), 7), expected);
    ASSERT_FALSE(progress.empty());
    // Progress starts with (0, 8) before any row is done and ends with (8, 8). Pairs compare by
    // their first member first, so is_sorted below also proves that the done count never goes
    // back.
    EXPECT_EQ(progress.front(), std::make_pair(0, 8));
    EXPECT_EQ(progress.back(), std::make_pair(8, 8));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // Adding again adds everybody again.
    EXPECT_EQ(addAllEmployees(t.db(), 7, 1), 8);
    // 1 earlier row + 8 + 8 = 17: the command does not look for employees who are already in the
    // schedule. This second call also shows that the progress callback may be left out.
    EXPECT_EQ(countRows(t.db(), 7), 17);
}

TEST(AddDepartment, DepartmentListAndEverybodyWorkingInTheBranch) {
    TestDatabase t;
    t.fill(kStaffFixture);
    // Only departments in force (IS_DEL NULL; 0 counts as deleted) of the organisation.
    std::vector<std::string> offered;
    // Besides the deleted 11 and 12, three other kinds of row must not be offered: the
    // organisation root, whose IS_OTDEL is -1, positions with IS_OTDEL 0, and department 90 of
    // organisation 2.
    for (const Department& d : loadDepartments(t.db(), 1))
        offered.push_back(str(QString::number(d.id) + QLatin1Char(' ') + d.title));
    EXPECT_EQ(sorted(offered), (std::vector<std::string>{"10 Производство", "16 Бухгалтерия"}));

    struct Case {
        const char* name;
        int department;
        std::vector<std::string> rows;  // sorted
    };
    const std::vector<Case> cases = {
        // The deleted sub-departments 11 and 12 are not offered, yet their
        // people are added with Производство: the branch follows PARENT links
        // whatever IS_DEL says. Past placements, IS_WORK = 2 and kinds other
        // than 0-2 are left out; status is not looked at (105, 106 count).
        // DOLJN is the position's DOLGN here, not its FULL_NAME.
        {"production with deleted sub-departments",
         10,
         {"101|13|Токарь|Цех 'Север'|Борисов Борис", "102|15|Мастер|Производство|Алексеев Алексей",
          "103|14|Кладовщик|Склад|О'Брайен Ольга", "105|15|Мастер|Производство|Уволенный Урий",
          "106|15|Мастер|Производство|Кандидатов Кирилл"}},
        {"a department nobody works in", 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives every case its own schedule, 110 and 116, so the rows of one cannot show up in the
        // other.
        const int schedule = 100 + c.department;
        // The returned number has to match the rows actually stored. A department without
        // employees returns 0 and leaves the schedule empty; it is not an error.
        EXPECT_EQ(addDepartment(t.db(), schedule, c.department), static_cast<int>(c.rows.size()));
        EXPECT_EQ(sorted(rowsInInsertOrder(t.db(), schedule)), c.rows);
    }
}

TEST(AddEmployeesFailure, OneFailingRowLeavesNoneOfTheCommandsRows) {
    struct Case {
        const char* name;
        bool department;  // else "all employees"
        int refusedAgent;
        const char* refusedName;
    };
    // The positions in the names follow the name order in which "all employees" inserts: 102 is
    // first, 104 in the middle and 103 last. The last-row case is the strictest, because every
    // other row has been inserted by then and has to be undone.
    const std::vector<Case> cases = {
        {"all employees, first row fails", false, 102, "Алексеев Алексей"},
        {"all employees, a middle row fails", false, 104, "Васильев Василий"},
        {"all employees, last row fails", false, 103, "О'Брайен Ольга"},
        {"department, a row fails", true, 103, "О'Брайен Ольга"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t;
        t.fill(kStaffFixture);
        t.fill(QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, AGENT_ID, FIO) VALUES (7, 1, 'was there before')"));
        refuseRowsOfAgent(t, c.refusedAgent);
        // Starts at -1 so that "no report yet" differs from a report of 0 rows done.
        int lastDone = -1;
        try {
            if (c.department)
                addDepartment(t.db(), 7, 10);
            else
                addAllEmployees(t.db(), 7, 1, [&](qint64 done, qint64) {
                    lastDone = static_cast<int>(done);
                    return true;
                });
            // Reached only when neither command threw. Without it, a swallowed error would get
            // past the catch block unnoticed.
            ADD_FAILURE() << "no error reached the caller";
        } catch (const db::DbError& e) {
            // The trigger's own text names nobody, so the employee's name must have been added on
            // the way up. The message has to carry both: whose row failed and the server's reason.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusedName))) << str(e.message());
            EXPECT_TRUE(e.message().contains(QStringLiteral("row refused by the test trigger"))) << str(e.message());
        }
        // Only the earlier row is left. This covers rows inserted before the failing one as well
        // as the failing one itself, and shows that undoing the command does not touch what was in
        // the schedule already.
        EXPECT_EQ(rowsInInsertOrder(t.db(), 7), (std::vector<std::string>{"1|∅|∅|∅|was there before"}));
        if (!c.department) {
            // 8 would mean that all rows were done, which must not be reported when one was
            // refused, not even when the refused row is the last.
            EXPECT_LT(lastDone, 8);
        }
    }
}

// --- Vacation entry editor ----------------------------------------------------

TEST(VacationEntrySave, NumbersDatesAndTextsWithEmptyDatesStoringNull) {
    struct Case {
        const char* name;
        VacationEntry entry;
    };
    const QDate plan(2026, 7, 1), fakt(2026, 7, 6), dop(2026, 7, 29), perenos(2026, 8, 3);
    // The values follow the member order of VacationEntry: total, main and extra days, then
    // planned, actual and extra start date, reason, postponed date and comment. The save does not
    // judge the numbers: 14 + 21 is not 28, and -3 and 99999 are stored as given.
    const std::vector<Case> cases = {
        {"all set, any combination of days, apostrophes",
         {28, 14, 21, plan, fakt, dop, QStringLiteral("Заявление 'по семейным'"), perenos,
          QStringLiteral("Согласовано с О'Нилом")}},
        {"all dates cleared", {28, 28, 0, QDate(), QDate(), QDate(), QString(), QDate(), QString()}},
        {"only the actual date cleared", {-3, 0, 99999, plan, QDate(), dop, QStringLiteral("x"), perenos, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t;
        // Row 1 starts with a value in every column, so a date that should become NULL has to be
        // overwritten and cannot pass by having been empty all along. Row 2 belongs to the same
        // schedule and would reveal an update that went by DOCH_ID.
        t.fill(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, COUNT_DAY, DAY_OSN, DAY_DOP, PLAN_DATE, FAKT_DATE, "
            "DOP_DATE, PERENOS_DOC, PERENOS_DATE, COMMENT) VALUES "
            "(1, 1, 5, 1, 2, 3, '2020-01-01', '2020-01-02', '2020-01-03', 'old', '2020-01-04', 'old');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, COUNT_DAY, PLAN_DATE, COMMENT) VALUES "
            "(2, 1, 6, 9, '2020-02-02', 'untouched')"));
        // The baseline for the save: saveVacationEntry works out what the user changed by
        // comparing the edited entry with this one.
        const VacationEntry loaded = vacationEntryFromRow(*loadScheduleRow(t.db(), 1));
        EXPECT_EQ(saveVacationEntry(t.db(), 1, loaded, c.entry).status, data::SaveStatus::Saved);
        const db::Row r = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=1")).first();
        const VacationEntry& e = c.entry;
        EXPECT_EQ(r[u"COUNT_DAY"].toInt(), e.days);
        EXPECT_EQ(r[u"DAY_OSN"].toInt(), e.mainDays);
        EXPECT_EQ(r[u"DAY_DOP"].toInt(), e.extraDays);
        const std::pair<const char16_t*, QDate> dates[] = {{u"PLAN_DATE", e.plannedDate},
                                                           {u"FAKT_DATE", e.actualDate},
                                                           {u"DOP_DATE", e.extraStartDate},
                                                           {u"PERENOS_DATE", e.postponedDate}};
        for (const auto& [column, date] : dates) {
            SCOPED_TRACE(str(QString::fromUtf16(column)));
            // The NULL state is checked apart from the value. A NULL column reads as an invalid
            // date, which equals an invalid expected one, so the comparison below could not tell
            // NULL from some other value that reads as invalid.
            EXPECT_EQ(r.isNull(column), !date.isValid());
            EXPECT_EQ(r[column].toDate(), date);
        }
        // Compared as text only, so an emptied reason or comment may be stored as NULL or as an
        // empty string; only for the dates does this test insist on NULL.
        EXPECT_EQ(str(r[u"PERENOS_DOC"].toString()), str(e.postponementReason));
        EXPECT_EQ(str(r[u"COMMENT"].toString()), str(e.comment));
        // Reading the row back gives what was saved.
        const VacationEntry back = vacationEntryFromRow(loadScheduleRows(t.db(), 1, {5, {}}).first());
        EXPECT_EQ(back.days, e.days);
        EXPECT_EQ(back.plannedDate, e.plannedDate);
        EXPECT_EQ(back.actualDate, e.actualDate);
        // The other row is not touched.
        const db::Row other = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=2")).first();
        EXPECT_EQ(other[u"COUNT_DAY"].toInt(), 9);
        EXPECT_EQ(str(other[u"COMMENT"].toString()), "untouched");
    }
}

TEST(VacationEntrySave, RowWithNullNumbersOpensWithZerosAndKeepsWhatTheUserDidNotChange) {
    TestDatabase t;
    t.fill(QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, FIO) VALUES (1, 1, 5, 'Новиков Н.')"));
    // NULL numbers load as 0 and NULL dates as invalid dates, so from here on the entry alone no
    // longer shows that the columns were NULL.
    const VacationEntry opened = vacationEntryFromRow(loadScheduleRows(t.db(), 1).first());
    EXPECT_EQ(opened.days, 0);
    EXPECT_EQ(opened.mainDays, 0);
    EXPECT_EQ(opened.extraDays, 0);
    for (const QDate& d : {opened.plannedDate, opened.actualDate, opened.extraStartDate, opened.postponedDate})
        EXPECT_FALSE(d.isValid());
    // The zeros the spin fields show are not the user's: NULL stays NULL.
    VacationEntry edited = opened;
    edited.mainDays = 14;
    // Only mainDays differs between the two entries, so DAY_OSN must be the only column written.
    // COUNT_DAY and DAY_DOP are 0 on both sides and are therefore left as NULL in the table.
    const data::SaveResult result = saveVacationEntry(t.db(), 1, opened, edited);
    EXPECT_EQ(result.status, data::SaveStatus::Saved);
    EXPECT_EQ(result.written, QStringList{QStringLiteral("DAY_OSN")});
    const db::Row r = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=1")).first();
    EXPECT_EQ(r[u"DAY_OSN"].toInt(), 14);
    for (const char16_t* column : {u"COUNT_DAY", u"DAY_DOP", u"PLAN_DATE", u"FAKT_DATE", u"DOP_DATE", u"PERENOS_DATE",
                                   u"PERENOS_DOC", u"COMMENT"})
        EXPECT_TRUE(r.isNull(column)) << str(QString::fromUtf16(column));
    EXPECT_EQ(str(r[u"FIO"].toString()), "Новиков Н.");
    // There is no row 99. A save with a real change to a missing row is reported as Gone and does
    // not insert one.
    EXPECT_EQ(saveVacationEntry(t.db(), 99, opened, edited).status, data::SaveStatus::Gone);
}

TEST(VacationOrders, CaptionsOfTheEmployeesOrdersOfTypes4And33WithMainDays) {
    TestDatabase t;
    // Each document tests one condition. Order 3 has days and dates but type 5, so it is left out.
    // Order 4 has the right type but 0 main days for agent 100, while the same order gives agent
    // 101 a caption for 7 days: the day count is judged per employee line, not per order.
    t.fill(
        QStringLiteral("INSERT INTO DOC_TYPES (ID, DESCRIPTION) VALUES (4, 'Приказ о предоставлении отпуска');"
                       "INSERT INTO DOC_TYPES (ID, DESCRIPTION) VALUES (33, 'Приказ об отпусках (группа)');"
                       "INSERT INTO DOC_TYPES (ID, DESCRIPTION) VALUES (5, 'Приказ о премии');"
                       "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE) VALUES (1, 4, '12-к', '2025-02-01');"
                       "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE) VALUES (2, 33, '7''о', '2025-06-20');"
                       "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE) VALUES (3, 5, '1-п', '2025-03-01');"
                       "INSERT INTO DOCH (ID, DOC_TYPE, DOC_NUM, DOC_DATE) VALUES (4, 4, '30-к', '2025-09-09');"
                       "INSERT INTO DOC_STR (DOCH_ID, AGENT_ID, OTP_OSN_DAY, OTP_OSN_START, OTP_OSN_END) VALUES "
                       "(1, 100, 14, '2025-03-03', '2025-03-16');"
                       "INSERT INTO DOC_STR (DOCH_ID, AGENT_ID, OTP_OSN_DAY, OTP_OSN_START, OTP_OSN_END) VALUES "
                       "(2, 100, 28, '2025-07-01', '2025-07-28');"
                       "INSERT INTO DOC_STR (DOCH_ID, AGENT_ID, OTP_OSN_DAY, OTP_OSN_START, OTP_OSN_END) VALUES "
                       "(3, 100, 5, '2025-04-01', '2025-04-05');"
                       "INSERT INTO DOC_STR (DOCH_ID, AGENT_ID, OTP_OSN_DAY, OTP_OSN_START, OTP_OSN_END) VALUES "
                       "(4, 100, 0, '2025-10-01', '2025-10-01');"
                       "INSERT INTO DOC_STR (DOCH_ID, AGENT_ID, OTP_OSN_DAY, OTP_OSN_START, OTP_OSN_END) VALUES "
                       "(4, 101, 7, '2025-10-06', '2025-10-12')"));
    struct Case {
        int agent;
        std::vector<std::string> captions;  // sorted
    };
    // A caption joins the type's DESCRIPTION, the order's number and date, and the period with its
    // days from the employee's line, with dates as dd.MM.yyyy. For order 1, '2025-02-01' becomes
    // 01.02.2025 and 14 days become "(14 д.)".
    const std::vector<Case> cases = {
        {100,
         {"Приказ о предоставлении отпуска Пр. № 12-к от 01.02.2025. С 03.03.2025 по 16.03.2025 (14 д.)",
          "Приказ об отпусках (группа) Пр. № 7'о от 20.06.2025. С 01.07.2025 по 28.07.2025 (28 д.)"}},
        {101, {"Приказ о предоставлении отпуска Пр. № 30-к от 09.09.2025. С 06.10.2025 по 12.10.2025 (7 д.)"}},
        {102, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        std::vector<std::string> got;
        for (const QString& caption : vacationOrderCaptions(t.db(), c.agent)) got.push_back(str(caption));
        EXPECT_EQ(sorted(got), c.captions);
    }
}

// --- Two users on one record --------------------------------------------------

TEST(LostUpdate, EntryWritesWhatTheUserChangedAndRefusesOnlyTheSameField) {
    TestDatabase t;
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, AGENT_ID, COUNT_DAY, PLAN_DATE, COMMENT) VALUES "
                       "(1, 1, 5, 14, '2026-07-01', 'было')"));
    // Two connections of their own stand for the two users. The checks read through t.db(), a
    // third one, so they see only what has really been committed.
    db::Database clerkA(t.settings());
    db::Database clerkB(t.settings());
    const VacationEntry opened = vacationEntryFromRow(*loadScheduleRow(clerkA, 1));

    VacationEntry byA = opened;
    byA.comment = QStringLiteral("согласовано");
    EXPECT_EQ(saveVacationEntry(clerkA, 1, opened, byA).status, data::SaveStatus::Saved);

    // B opened the row before A saved and changes another field: both stand.
    VacationEntry byB = opened;
    byB.days = 28;
    EXPECT_EQ(saveVacationEntry(clerkB, 1, opened, byB).status, data::SaveStatus::Saved);
    db::Row stored = *loadScheduleRow(t.db(), 1);
    EXPECT_EQ(stored[u"COUNT_DAY"].toInt(), 28);
    EXPECT_EQ(str(stored[u"COMMENT"].toString()), "согласовано");

    // B's note over A's: refused, B's typing kept, A's value named.
    byB.comment = QStringLiteral("от B");
    // What B's editor knows after the first save: the 28 days are stored, the comment is still the
    // one read at the start. The database holds A's comment instead, and B wants a third text, so
    // this one field conflicts. The days are equal in loadedB and byB and raise no conflict.
    VacationEntry loadedB = opened;
    loadedB.days = 28;
    const data::SaveResult refused = saveVacationEntry(clerkB, 1, loadedB, byB);
    // ASSERT on the status and on the number of conflicts, because the next lines index
    // conflicts[0].
    ASSERT_EQ(refused.status, data::SaveStatus::Refused);
    ASSERT_EQ(refused.conflicts.size(), 1);
    EXPECT_EQ(str(refused.conflicts[0].caption), "Примечание");
    EXPECT_EQ(str(refused.conflicts[0].theirs.toString()), "согласовано");
    EXPECT_EQ(str((*loadScheduleRow(t.db(), 1))[u"COMMENT"].toString()), "согласовано");
    // Moves the baseline of the refused field to the value the other user stored and leaves the
    // user's own text alone. The next save then finds the stored value as expected and goes
    // through, so overwriting takes a second, deliberate save.
    takeRefusal(loadedB, byB, refused);
    EXPECT_EQ(str(byB.comment), "от B");
    EXPECT_EQ(str(loadedB.comment), "согласовано");
    // The second save writes B's note on purpose.
    EXPECT_EQ(saveVacationEntry(clerkB, 1, loadedB, byB).status, data::SaveStatus::Saved);
    stored = *loadScheduleRow(t.db(), 1);
    EXPECT_EQ(str(stored[u"COMMENT"].toString()), "от B");
    EXPECT_EQ(stored[u"COUNT_DAY"].toInt(), 28);

    // Any column the editor shows counts, a date set back to no date too.
    struct Case {
        const char* name;
        const char* otherUsersChange;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*ours)(VacationEntry&);
    };
    // In each case the other user and B change the same column to different values. In the date
    // case the other user sets it to NULL, which must count as a change just as a new date does.
    const std::vector<Case> cases = {
        {"a day count", "UPDATE OTP_GRAF_STR SET DAY_DOP=3 WHERE ID=1", [](VacationEntry& e) { e.extraDays = 5; }},
        {"a date emptied", "UPDATE OTP_GRAF_STR SET PLAN_DATE=NULL WHERE ID=1",
         [](VacationEntry& e) { e.plannedDate = QDate(2026, 9, 1); }},
        {"a text", "UPDATE OTP_GRAF_STR SET PERENOS_DOC='приказ' WHERE ID=1",
         [](VacationEntry& e) { e.postponementReason = QStringLiteral("заявление"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for every case, because the change made in the previous one is still in the
        // row; with an older baseline the conflict could come from the wrong column.
        const VacationEntry before = vacationEntryFromRow(*loadScheduleRow(clerkB, 1));
        clerkA.execute(QString::fromUtf8(c.otherUsersChange));
        VacationEntry edited = before;
        c.ours(edited);
        // The comment is changed too, and nobody else has touched it. It must still not be
        // written: a conflict in one field holds back the whole save, which is why the stored
        // comment stays as it was.
        edited.comment = QStringLiteral("не записано");
        EXPECT_EQ(saveVacationEntry(clerkB, 1, before, edited).status, data::SaveStatus::Refused);
        EXPECT_EQ(str((*loadScheduleRow(t.db(), 1))[u"COMMENT"].toString()), "от B");
    }
}

TEST(LostUpdate, EntryHeldByAnotherUserIsALockError) {
    TestDatabase t;
    t.fill(QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, COUNT_DAY) VALUES (1, 1, 14)"));
    db::ConnectionSettings impatient = t.settings();
    // Limits the wait for a locked row to one second, so the test gets its lock error soon. Only
    // this copy of the settings is changed.
    impatient.lockTimeoutSeconds = 1;
    db::Database clerk(impatient);
    // Read before the other user's change begins, so the baseline has the committed 14 days and
    // the later failure can come only from the lock.
    const VacationEntry opened = vacationEntryFromRow(*loadScheduleRow(clerk, 1));
    VacationEntry edited = opened;
    edited.days = 28;
    // The update stays uncommitted, and the row locked, for as long as the lambda runs, so the
    // clerk's save has to be tried inside it. The DbError is caught inside as well, which lets the
    // lambda end normally and the other user's change go through.
    t.db().change([&](db::WriteUnit& other) {
        other.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COMMENT='держу' WHERE ID=1"));
        try {
            saveVacationEntry(clerk, 1, opened, edited);
            ADD_FAILURE() << "saved over another user's uncommitted change";
        } catch (const db::DbError& e) {
            // The kind matters, not just the exception: a locked row has to be told apart from
            // other database errors and from the Refused status, which reports a change already
            // committed.
            EXPECT_EQ(e.kind(), db::ErrorKind::LockConflict) << str(e.message());
        }
    });
    // The other user changed only the comment, so 14 shows that nothing of the clerk's 28 was
    // written.
    EXPECT_EQ(loadScheduleRow(t.db(), 1)->operator[](u"COUNT_DAY").toInt(), 14);
}

TEST(LostUpdate, HeaderWritesOnlyWhatTheUserChangedAndRefusesOnlyTheSameField) {
    TestDatabase t;
    // ORG_NAME and UTVERJD_DATE are not set and the month is in lower case. A save that wrote back
    // every field could replace the NULLs or the spelling, and the checks below would show it.
    t.fill(QStringLiteral(
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, DOC_DATE, REKV_ORG_ID, RUK_FIO) VALUES "
        "(1, 1, 1, 'май', '5', '2026-04-01', 1, 'Иванов')"));
    db::Database clerkA(t.settings());
    db::Database clerkB(t.settings());
    const ScheduleHeader opened = *loadScheduleHeader(clerkA, 1);

    // Saved as loaded: nothing is rewritten (NULL stays NULL, the month keeps its spelling).
    EXPECT_TRUE(updateScheduleHeader(clerkA, opened, opened).written.isEmpty());
    // Runs the query on each call, so every check sees the row as it is at that moment and not an
    // earlier copy.
    auto stored = [&] { return t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=1")).first(); };
    EXPECT_EQ(str(stored()[u"FOR_YEAR"].toString()), "май");
    EXPECT_TRUE(stored().isNull(u"ORG_NAME"));
    EXPECT_TRUE(stored().isNull(u"UTVERJD_DATE"));

    // A changes the number: only DOC_NUM is written.
    ScheduleHeader byA = opened;
    byA.docNum = QStringLiteral("5-бис");
    EXPECT_EQ(updateScheduleHeader(clerkA, opened, byA).written, QStringList{QStringLiteral("DOC_NUM")});
    EXPECT_EQ(str(stored()[u"DOC_NUM"].toString()), "5-бис");
    EXPECT_TRUE(stored().isNull(u"ORG_NAME"));

    // B loaded before A saved and changes the head: written beside A's number.
    ScheduleHeader byB = opened;
    // B's copy still has the old number, equal to B's baseline. So only RUK_FIO counts as changed,
    // and A's "5-бис" stays.
    byB.headName = QStringLiteral("Петров");
    EXPECT_EQ(updateScheduleHeader(clerkB, opened, byB).status, data::SaveStatus::Saved);
    EXPECT_EQ(str(stored()[u"RUK_FIO"].toString()), "Петров");
    EXPECT_EQ(str(stored()[u"DOC_NUM"].toString()), "5-бис");

    // B's number over A's: refused; B's number kept for a second save.
    ScheduleHeader loadedB = opened;
    loadedB.headName = QStringLiteral("Петров");
    byB.docNum = QStringLiteral("6");
    const data::SaveResult refused = updateScheduleHeader(clerkB, loadedB, byB);
    ASSERT_EQ(refused.status, data::SaveStatus::Refused);
    ASSERT_EQ(refused.conflicts.size(), 1);
    EXPECT_EQ(str(refused.conflicts[0].caption), "Номер графика");
    EXPECT_EQ(str(stored()[u"DOC_NUM"].toString()), "5-бис");
    // After this the baseline holds the stored number while byB keeps "6". The save below
    // therefore sees one difference and writes DOC_NUM alone, without touching the head written
    // earlier.
    takeRefusal(loadedB, byB, refused);
    EXPECT_EQ(str(byB.docNum), "6");
    EXPECT_EQ(updateScheduleHeader(clerkB, loadedB, byB).written, QStringList{QStringLiteral("DOC_NUM")});
    EXPECT_EQ(str(stored()[u"DOC_NUM"].toString()), "6");
    EXPECT_EQ(str(stored()[u"RUK_FIO"].toString()), "Петров");
}
