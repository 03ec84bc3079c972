// The employee picker (both variants) and the reference-book picker (both
// variants), on a real database, with the windows shown offscreen.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "common/data/EmployeeListQuery.h"
#include "common/data/ReferenceBook.h"
#include "common/data/ReferenceKinds.h"
#include "common/db/DbError.h"
#include "common/frame/ModuleConnection.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/ReferencePicker.h"

#include <gtest/gtest.h>

#include <QSet>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace vdm;
using namespace vdm::test;
using data::AgentListMode;
using data::SprVariant;
using ui::EmployeePicker;
using ui::FilterGrid;

namespace {

// The Cyrillic literals in this file are UTF-8 bytes and have to be decoded as such.
// QString::fromLatin1, used further down for component names, is right for ASCII text alone and
// would turn one Cyrillic letter into two wrong characters.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Two organisations. In the first: a candidate, employees (one non-staff of
// each kind, one foreign worker), a dismissed person without a current
// assignment, and Егоров whose newest assignment is not current while an
// older one is. In the second: an employee, a foreign worker and a non-staff
// candidate.
const char* const kPeople =
    "INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Вектор');"
    "INSERT INTO ORGS (ID, SMALL_NAME) VALUES (2, 'Гранит');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, FULL_NAME) VALUES (10, NULL, 1, 'Отдел кадров');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, FULL_NAME) VALUES (11, 10, 1, 'Инспектор');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, FULL_NAME) VALUES (12, 10, 1, 'Бухгалтер');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, FULL_NAME) VALUES (13, NULL, 1, 'Директор');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL, AGE) VALUES (1, 1, 0, '001', 'Антонов Антон', 20);"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL, AGE) VALUES (2, 1, 1, '002', 'Борисов Борис', 30);"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL, AGE) VALUES (3, 1, -1, '003', 'Волков Виктор', 40);"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, CHECK_SHTAT, TAB_NUM, KTO_FULL) VALUES (4, 1, 1, 1, '004', 'Громов Глеб');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, INO_WORKER, TAB_NUM, KTO_FULL) VALUES (5, 1, 1, 1, '005', 'Демидов "
    "Давид');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (6, 1, 1, '006', 'Егоров Егор');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, CHECK_SHTAT, TAB_NUM, KTO_FULL) VALUES (7, 1, 1, 2, '007', 'Жуков Жан');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (8, 2, 1, '101', 'Зайцев Захар');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, INO_WORKER, TAB_NUM, KTO_FULL) VALUES (9, 2, 1, 1, '102', 'Иванов Иван');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, CHECK_SHTAT, TAB_NUM, KTO_FULL) VALUES (10, 2, 0, 2, '103', 'Котов "
    "Кирилл');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, START_DATE) VALUES (1, 2, 11, 1, '2020-01-01');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, START_DATE) VALUES (2, 3, 12, 0, '2019-03-01');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, START_DATE) VALUES (3, 6, 11, 1, '2018-05-01');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, START_DATE) VALUES (4, 6, 12, 0, '2021-07-01');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, START_DATE) VALUES (5, 7, 13, 1, '2022-02-01')";

// The lists are compared as a whole, so the alphabetical order is part of the expectation. In
// organisation 1 that order happens to agree with the IDs 1 to 7.
const QStringList kAllOfOrg1 = {u8("Антонов Антон"), u8("Борисов Борис"), u8("Волков Виктор"), u8("Громов Глеб"),
                                u8("Демидов Давид"), u8("Егоров Егор"),   u8("Жуков Жан")};
// The people of organisation 1 with STATUS 1, that is IDs 2, 4, 5, 6 and 7. Non-staff and foreign
// workers count as employees too; the candidate (STATUS 0) and the dismissed person (STATUS -1)
// drop out.
const QStringList kEmployeesOfOrg1 = {u8("Борисов Борис"), u8("Громов Глеб"), u8("Демидов Давид"), u8("Егоров Егор"),
                                      u8("Жуков Жан")};

// Keeps the order and any duplicates of the rows. Егоров has two assignments, so a select that
// returned one row per assignment would list him twice and fail the comparison.
QStringList names(const db::Rows& rows) {
    QStringList out;
    for (const db::Row& r : rows) out << r[u"KTO_FULL"].toString();
    return out;
}

// The names the grid shows, in order.
QStringList shownNames(FilterGrid* grid) {
    // shownIndexes() yields indexes into rows(), not row data, so a row that is loaded but not
    // shown does not get into the result.
    QStringList out;
    for (int i : grid->shownIndexes()) out << grid->rows()[i][u"KTO_FULL"].toString();
    return out;
}

// shownRow is a position in the view, as shownRowOf() returns it, and not an index into rows().
// visualRect() answers in viewport coordinates, which is why the callers send their mouse events
// to the viewport. Any cell of the row would do; column 1 is used.
QPoint rowCentre(FilterGrid* grid, int shownRow) {
    QTableView* view = grid->view();
    return view->visualRect(view->model()->index(shownRow, 1)).center();
}

// An item view takes its mouse input through its viewport. A click sent to the view itself would
// not be handled as a click on a row.
void clickRow(FilterGrid* grid, int shownRow) {
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(grid, shownRow));
}

void doubleClickRow(FilterGrid* grid, int shownRow) {
    // A widget's double click arrives after a press and release.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(grid, shownRow));
    // The centre is worked out again for the second event, so it follows the row if the first
    // click made the view scroll or lay itself out anew.
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(grid, shownRow));
}

// The position among the shown rows of the row whose field has this value.
int shownRowOf(FilterGrid* grid, const QString& field, const db::Value& value) {
    // Translates a database value into the position that clickRow() and doubleClickRow() expect.
    // In kind 28 of kBook the list is ordered by value, so ID 102 (Надбавка) is at 0 and ID 101
    // (Премия) at 1. The first match wins, and -1 means the value is not among the shown rows.
    const QList<int> shown = grid->shownIndexes();
    for (int p = 0; p < shown.size(); ++p)
        if (grid->rows()[shown[p]][field] == value) return p;
    return -1;
}

// ---------------------------------------------------------------------------
// Employee picker

class AgentPicker : public ::testing::Test {
protected:
    // Googletest builds a new fixture for every test, so a test may write to the database without
    // affecting the next one. The pickers work through connection, while the tests look at the
    // data through t.
    void SetUp() override {
        t.fill(QString::fromUtf8(kPeople));
        connection.open();
    }

    // The lambda reads currentOrg when the picker calls it, not when the picker is made. It
    // captures the fixture, so a picker must not outlive the test; the tests hold theirs in local
    // unique_ptrs.
    std::unique_ptr<EmployeePicker> make(EmployeePicker::Variant variant) {
        return std::make_unique<EmployeePicker>(variant, connection, messages, [this] { return currentOrg; });
    }

    // Must stay declared before connection, which takes its path during construction. Members are
    // destroyed in reverse order, so the connection also goes before the database does.
    TestDatabase t;
    ModuleConnection connection{t.path()};
    ui::MessageWindow messages;
    // Differs on purpose from the organisation 1 that most tests ask for, so a result shows which
    // of the two was used. Non-staff people are Громов and Жуков in organisation 1 but Котов in
    // organisation 2.
    int currentOrg = 2;  // the organisation the host passed to the organizations module
};

// Checks the queries without a window. The modes are not a partition: Громов is listed under
// Employees and under NonStaff. NonStaff goes by CHECK_SHTAT, where both 1 and 2 count, and not by
// STATUS, so the candidate Котов (STATUS 0, CHECK_SHTAT 2) belongs to it.
TEST_F(AgentPicker, EachListModeSelectsItsPeopleOfTheOrganisation) {
    struct Case {
        AgentListMode mode;
        int org;
        QStringList expected;
    };
    const Case cases[] = {
        {AgentListMode::All, 1, kAllOfOrg1},
        {AgentListMode::All, 2, {u8("Зайцев Захар"), u8("Иванов Иван"), u8("Котов Кирилл")}},
        {AgentListMode::Candidates, 1, {u8("Антонов Антон")}},
        {AgentListMode::Employees, 1, kEmployeesOfOrg1},
        {AgentListMode::Dismissed, 1, {u8("Волков Виктор")}},
        {AgentListMode::Dismissed, 2, {}},
        {AgentListMode::NonStaff, 1, {u8("Громов Глеб"), u8("Жуков Жан")}},
        {AgentListMode::NonStaff, 2, {u8("Котов Кирилл")}},
        {AgentListMode::Foreign, 1, {u8("Демидов Давид")}},
        {AgentListMode::Foreign, 2, {u8("Иванов Иван")}},
    };
    for (const auto variant : {EmployeePicker::Variant::Organizations, EmployeePicker::Variant::VacationSchedule}) {
        // The column list is the one input that depends on the variant. Mode and organisation
        // decide who is listed, so both variants are held to the same expected names.
        const QString columns = data::agentColumnList(variant);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(variant) << " mode " << int(c.mode) << " org " << c.org);
            const data::BoundSql q = data::agentListSql(columns, c.mode, c.org);
            // The organisation travels as a parameter, never inside the text.
            EXPECT_TRUE(q.sql.contains(QStringLiteral("ID_ORG=?"))) << q.sql.toStdString();
            // The organisation has to be the sole parameter. The mode must therefore be expressed
            // in the SQL text itself; a second bound value would fail this comparison.
            EXPECT_EQ(q.params, db::Params{c.org});
            EXPECT_EQ(names(data::loadAgentList(t.db(), columns, c.mode, c.org)), c.expected);
        }
    }
}

// The organizations list shows the current assignment (IS_WORK 1), the vacation list the newest
// one by START_DATE. Егоров has position 11 from 2018 as current and position 12 from 2021 as not
// current, which gives Инспектор in one list and Бухгалтер in the other. The department is the
// name of the position's PARENT, so Директор, whose PARENT is NULL, has none.
TEST_F(AgentPicker, SelectListsDifferInWhichAssignmentCounts) {
    struct Case {
        int id;
        const char* orgsPosition;
        const char* orgsDepartment;
        const char* vacationPosition;
        const char* vacationDepartment;
    };
    const Case cases[] = {
        {2, "Инспектор", "Отдел кадров", "Инспектор", "Отдел кадров"},  // one current assignment
        {3, "", "", "Бухгалтер", "Отдел кадров"},                       // no current assignment
        {6, "Инспектор", "Отдел кадров", "Бухгалтер", "Отдел кадров"},  // newest is not current
        {7, "Директор", "", "Директор", ""},                            // position without parent
        {1, "", "", "", ""},                                            // no assignment at all
    };
    const db::Rows orgs = data::loadAgentList(t.db(), data::agentColumnList(EmployeePicker::Variant::Organizations),
                                              AgentListMode::All, 1);
    const db::Rows vacation = data::loadAgentList(
        t.db(), data::agentColumnList(EmployeePicker::Variant::VacationSchedule), AgentListMode::All, 1);
    // STATUS is loaded for the organizations variant alone. This explains why a choice in the
    // vacation window is later expected to carry status 0 even for Егоров, whose STATUS is 1.
    EXPECT_TRUE(orgs.first().has(u"STATUS"));
    EXPECT_FALSE(vacation.first().has(u"STATUS"));
    // The explicit return type makes the lambda hand back a reference into rows; with a deduced
    // type it would copy the row. Since there is no row to refer to when the ID is missing, it
    // throws, and googletest reports that as a failure of the test.
    auto find = [](const db::Rows& rows, int id) -> const db::Row& {
        for (const db::Row& r : rows)
            if (r[u"ID"].toInt() == id) return r;
        throw std::runtime_error("no such person");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(find(orgs, c.id)[u"DOLJN"].toString(), u8(c.orgsPosition));
        EXPECT_EQ(find(orgs, c.id)[u"POD"].toString(), u8(c.orgsDepartment));
        EXPECT_EQ(find(vacation, c.id)[u"DOLJN"].toString(), u8(c.vacationPosition));
        EXPECT_EQ(find(vacation, c.id)[u"POD"].toString(), u8(c.vacationDepartment));
    }
}

// pick() blocks while the window is open, so the work inside the window is queued in a ModalScript
// beforehand. The step only collects what it sees in local variables, and the comparisons follow
// after pick() has returned.
TEST_F(AgentPicker, RadioButtonsLoadTheirListsInTheWindow) {
    struct Case {
        const char* radio;
        QStringList expected;  // asked for organisation 1; the host passed 2
    };
    // The order matters for the last entry. The window opens with everyone listed, so RadioButton4
    // is clicked when another list is on the grid; clicked first, it would pass even if it loaded
    // nothing.
    const Case cases[] = {
        {"RadioButton1", {u8("Антонов Антон")}},
        {"RadioButton2", kEmployeesOfOrg1},
        {"RadioButton3", {u8("Волков Виктор")}},
        {"RadioButton7", {u8("Котов Кирилл")}},  // the host's organisation, not the one asked for
        {"RadioButton5", {u8("Иванов Иван")}},
        {"RadioButton4", kAllOfOrg1},
    };
    for (const auto variant : {EmployeePicker::Variant::Organizations, EmployeePicker::Variant::VacationSchedule}) {
        SCOPED_TRACE(int(variant));
        const bool full = variant == EmployeePicker::Variant::Organizations;
        auto picker = make(variant);
        QStringList columns;
        bool statusLoaded = false;
        QString title;
        QStringList onShow;
        std::vector<std::pair<QString, QStringList>> seen;
        // The step captures the locals above by reference. They are declared outside the script
        // and live until after pick() returns, so the references stay valid while the window is
        // open.
        ModalScript script;
        script.then([&](QWidget* w) {
            title = w->windowTitle();
            auto* grid = child<FilterGrid>(w, QStringLiteral("cxGrid1"));
            for (const FilterGrid::Column& c : grid->columns()) columns << c.caption;
            onShow = shownNames(grid);
            // first() needs at least one row, so emptiness is tested before it. An empty grid
            // leaves the flag false.
            statusLoaded = !grid->rows().empty() && grid->rows().first().has(u"STATUS");
            for (const Case& c : cases) {
                // findChild() gives null for a missing control, and here that is a result to
                // record. RadioButton7 and RadioButton5 are expected in the organizations window
                // alone. The "<absent>" entry keeps seen the same length as cases, so both can be
                // walked with one index.
                auto* radio = w->findChild<QRadioButton*>(QString::fromLatin1(c.radio));
                if (!radio) {
                    seen.emplace_back(QString::fromLatin1(c.radio), QStringList{QStringLiteral("<absent>")});
                    continue;
                }
                QTest::mouseClick(radio, Qt::LeftButton);
                seen.emplace_back(QString::fromLatin1(c.radio), shownNames(grid));
            }
            // The step has to end by closing the window, or pick() would not return. cxButton2
            // closes without choosing, which is why pick() must give nothing although people are
            // listed.
            QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton2")), Qt::LeftButton);
        });
        EXPECT_FALSE(picker->pick({1}));
        // A fatal check, because the values compared below are filled in by the step. If it did
        // not run, they would still hold their initial values and produce a row of misleading
        // failures.
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(title, u8("Выбор сотрудника"));
        EXPECT_EQ(columns, (QStringList{u8("Таб. №"), u8("ФИО"), u8("Последняя должность"),
                                        u8("Последнее подразделение"), u8("Возраст")}));
        EXPECT_EQ(onShow, kAllOfOrg1);
        EXPECT_EQ(statusLoaded, full);  // the variant's own select list
        // Must be fatal as well: the loop below uses the index of seen to read cases.
        ASSERT_EQ(seen.size(), std::size(cases));
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(seen[i].first.toStdString());
            const bool orgsOnly =
                seen[i].first == QStringLiteral("RadioButton7") || seen[i].first == QStringLiteral("RadioButton5");
            if (!full && orgsOnly)
                EXPECT_EQ(seen[i].second, QStringList{QStringLiteral("<absent>")});
            else
                EXPECT_EQ(seen[i].second, cases[i].expected);
        }
    }
}

// Looks at three things for one pick: the list loaded at opening, which buttons are enabled while
// the window is shown, and that closing enables them again. An offer of Employees locks the
// buttons for everyone and for candidates; offerDismissed frees the dismissed button in the
// organizations variant but has no such effect in the vacation one.
TEST_F(AgentPicker, ModesSetTheRadioButtonsAndCloseEnablesThemAgain) {
    struct Case {
        EmployeePicker::Variant variant;
        EmployeePicker::Offer offer;
        bool offerDismissed;
        QStringList list;
        // enabled while shown: Все, Кандидаты, Сотрудники, Уволенные
        std::array<bool, 4> enabled;
        const char* checked;
    };
    using V = EmployeePicker::Variant;
    using O = EmployeePicker::Offer;
    // The order of the cases is part of the test, because cases of one variant run on the same
    // picker. The Everyone case comes after one that left RadioButton2 checked, and the second
    // case follows one in which RadioButton3 was disabled.
    const Case cases[] = {
        {V::Organizations, O::Employees, false, kEmployeesOfOrg1, {false, false, true, false}, "RadioButton2"},
        {V::Organizations, O::Employees, true, kEmployeesOfOrg1, {false, false, true, true}, "RadioButton2"},
        // After a pick with "Сотрудники" checked, "Все" is checked again.
        {V::Organizations, O::Everyone, true, kAllOfOrg1, {true, true, true, true}, "RadioButton4"},
        // Foreign workers of the host's organisation; the check marks stay.
        {V::Organizations, O::ForeignWorkers, false, {u8("Иванов Иван")}, {true, true, true, true}, "RadioButton4"},
        {V::VacationSchedule, O::Employees, true, kEmployeesOfOrg1, {false, false, true, false}, "RadioButton2"},
        {V::VacationSchedule, O::Everyone, false, kAllOfOrg1, {true, true, true, true}, "RadioButton4"},
        // Foreign workers are not known to the vacation-schedule window: nothing is loaded.
        {V::VacationSchedule, O::ForeignWorkers, false, {}, {true, true, true, true}, "RadioButton4"},
    };
    // Made once, outside the loop, so that state left over from one pick can show up in the next.
    // A new picker per case would hide a check mark or a disabled button that was not reset.
    std::unique_ptr<EmployeePicker> pickers[2] = {make(V::Organizations), make(V::VacationSchedule)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " offer " << int(c.offer) << " dismissed "
                                        << c.offerDismissed);
        EmployeePicker& picker = *pickers[c.variant == V::Organizations ? 0 : 1];
        QStringList list;
        std::array<bool, 4> enabled{};
        QString checked;
        ModalScript script;
        script.then([&](QWidget* w) {
            list = shownNames(child<FilterGrid>(w, QStringLiteral("cxGrid1")));
            auto radioEnabled = [w](const char* name) {
                return child<QRadioButton>(w, QString::fromLatin1(name))->isEnabled();
            };
            // The sequence 4, 1, 2, 3 follows the order of Case::enabled and not the numbers in
            // the button names. Changing one without the other would compare the wrong buttons.
            enabled = {radioEnabled("RadioButton4"), radioEnabled("RadioButton1"), radioEnabled("RadioButton2"),
                       radioEnabled("RadioButton3")};
            // Leaves the name empty if no button is checked. No case expects an empty name, so
            // that fails too.
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (r->isChecked()) checked = r->objectName();
            // The choose button closes the window even when the list is empty, as in the last
            // case. What was chosen is of no interest here, so the result of pick() is ignored.
            QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton1")), Qt::LeftButton);
        });
        picker.pick({1, c.offer, c.offerDismissed});
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, QString::fromLatin1(c.checked));
        // Runs over all radio buttons the picker has, including those the table does not follow.
        // The picker object outlives its window's showing, so its children can still be examined
        // after closing.
        for (QRadioButton* r : picker.findChildren<QRadioButton*>())
            EXPECT_TRUE(r->isEnabled()) << r->objectName().toStdString();
    }
}

// Compares what the ways of leaving the window hand back. For the dismissed Волков (STATUS -1) the
// button and the double click give ID 3, status -1 and the dismissed mark, while Enter gives ID 3
// with status 0 and no mark. The close button and the title bar give nothing, even with a row
// current.
TEST_F(AgentPicker, ChoosingWithTheButtonEnterDoubleClickOrClosing) {
    enum class How { Button, Enter, DoubleClick, CloseButton, TitleBar };
    using V = EmployeePicker::Variant;
    using O = EmployeePicker::Offer;
    // Zero can stand for "none" in person and chosenId because the IDs in kPeople start at 1.
    struct Case {
        V variant;
        O offer;
        const char* radio;  // checked in the window before the choice (nullptr: as shown)
        int person;         // the row made current (0: none)
        How how;
        int chosenId;  // 0: nothing chosen
        int status;
        bool fromDismissedList;
    };
    // The dismissed list is offered every time.
    const Case cases[] = {
        {V::Organizations, O::Employees, "RadioButton3", 3, How::Button, 3, -1, true},
        {V::Organizations, O::Employees, "RadioButton3", 3, How::DoubleClick, 3, -1, true},
        {V::Organizations, O::Employees, "RadioButton3", 3, How::Enter, 3, 0, false},  // Enter: only the person
        {V::Organizations, O::Everyone, nullptr, 2, How::Button, 2, 1, false},
        {V::Organizations, O::Everyone, nullptr, 1, How::DoubleClick, 1, 0, false},
        {V::Organizations, O::Everyone, nullptr, 2, How::CloseButton, 0, 0, false},
        {V::Organizations, O::Everyone, nullptr, 2, How::TitleBar, 0, 0, false},
        {V::Organizations, O::Everyone, "RadioButton1", 0, How::Button, 1, 0, false},  // the only candidate is current
        {V::VacationSchedule, O::Everyone, nullptr, 6, How::Button, 6, 0, false},
        {V::VacationSchedule, O::Everyone, nullptr, 6, How::DoubleClick, 6, 0, false},
        {V::VacationSchedule, O::Employees, nullptr, 5, How::Enter, 5, 0, false},
        {V::VacationSchedule, O::Everyone, nullptr, 6, How::CloseButton, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " offer " << int(c.offer) << " person " << c.person
                                        << " how " << int(c.how));
        // A new picker per case, unlike the previous test: here the radio button checked in one
        // case must not influence the next.
        auto picker = make(c.variant);
        bool rowsClosed = false;
        ModalScript script;
        script.then([&](QWidget* w) {
            auto* grid = child<FilterGrid>(w, QStringLiteral("cxGrid1"));
            if (c.radio) QTest::mouseClick(child<QRadioButton>(w, QString::fromLatin1(c.radio)), Qt::LeftButton);
            if (c.person) {
                // EXPECT and not ASSERT: a fatal failure would leave the step at this point,
                // before the code that closes the window.
                EXPECT_TRUE(grid->selectWhere(QStringLiteral("ID"), c.person));
            }
            // The position is looked up before acting, since choosing empties the grid. Without a
            // current row the search is for ID 0, which nobody has, and gives -1.
            const int row =
                shownRowOf(grid, QStringLiteral("ID"), grid->currentRow() ? (*grid->currentRow())[u"ID"] : 0);
            switch (c.how) {
                case How::Button:
                    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton1")), Qt::LeftButton);
                    break;
                case How::Enter:
                    QTest::keyClick(grid->view(), Qt::Key_Return);
                    break;
                case How::DoubleClick:
                    doubleClickRow(grid, row);
                    break;
                case How::CloseButton:
                    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton2")), Qt::LeftButton);
                    break;
                case How::TitleBar:
                    w->close();
                    break;
            }
            // Read straight after the action, still inside the step. Choosing and the close button
            // are expected to drop the loaded rows; for the title bar nothing is claimed, so that
            // case is left out of the check below.
            rowsClosed = grid->rows().empty();
            // If the action did not close the window, the failure is recorded and the window
            // closed by hand. Otherwise pick() would go on waiting and the test run would hang
            // instead of failing.
            if (w->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                w->close();
            }
        });
        // The third value offers the dismissed list. Without it RadioButton3 is disabled for an
        // offer of Employees, and the clicks on it in the first three cases would do nothing.
        const std::optional<EmployeePicker::Choice> chosen = picker->pick({1, c.offer, true});
        ASSERT_TRUE(script.finished());
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(chosen ? chosen->id : 0, c.chosenId);
        if (chosen) {
            EXPECT_EQ(chosen->status, c.status);
            EXPECT_EQ(chosen->fromDismissedList, c.fromDismissedList);
        }
        if (c.how != How::TitleBar) {
            EXPECT_TRUE(rowsClosed);
        }
    }
}

// With no row to choose, the button and Enter still close the employee window, and the result is
// empty. The organizations reference picker behaves differently and stays open; see
// ChooseOnAnEmptyListKeepsTheOrganizationsWindowOpen.
TEST_F(AgentPicker, ChoosingFromAnEmptyListGivesNothing) {
    for (const auto variant : {EmployeePicker::Variant::Organizations, EmployeePicker::Variant::VacationSchedule}) {
        for (const bool enter : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(variant) << " enter " << enter);
            auto picker = make(variant);
            bool emptyShown = false;
            ModalScript script;
            script.then([&](QWidget* w) {
                auto* grid = child<FilterGrid>(w, QStringLiteral("cxGrid1"));
                // nobody dismissed in org 2
                QTest::mouseClick(child<QRadioButton>(w, QStringLiteral("RadioButton3")), Qt::LeftButton);
                // Has to be read before the window is closed. Closing empties the grid, so a later
                // reading would be true whatever the list had held.
                emptyShown = grid->shownCount() == 0;
                if (enter)
                    QTest::keyClick(grid->view(), Qt::Key_Return);
                else
                    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton1")), Qt::LeftButton);
            });
            EXPECT_FALSE(picker->pick({2}));
            ASSERT_TRUE(script.finished());
            EXPECT_TRUE(emptyShown);
            EXPECT_FALSE(picker->isVisible());
        }
    }
}

// ---------------------------------------------------------------------------
// Reference-book picker: kinds, the save function, the rights

// Every kind a variant knows can be stored: a new value carries its kind's
// name into SPR.CONTEXT_NAME, so each name must fit that column and be
// representable in Windows-1251; the organizations variant knows the kinds
// 0 to 44 and the contact-history variant 0 to 54, each with a name of its own.
TEST(SprKinds, EveryKindOfEitherVariantCanBeStored) {
    // User 1 has IS_EDIT_SPR 0, which permits editing. That matters because the organizations
    // variant checks the right before it saves.
    TestDatabase t;
    t.fill(QStringLiteral("INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (1, 'Кадровик', 0)"));
    for (const SprVariant variant : {SprVariant::Organizations, SprVariant::ContactHistory}) {
        const int count = data::sprKindCount(variant);
        EXPECT_EQ(count, variant == SprVariant::Organizations ? 45 : 55);
        QSet<QString> names;
        // Runs one step past the range at both ends. For the organizations variant that is -1 and
        // 45, around the kinds 0 to 44; the two outer numbers must have an empty name and are not
        // stored.
        for (int kind = -1; kind <= count; ++kind) {
            SCOPED_TRACE(kind);
            const QString name = data::sprKindName(variant, kind);
            if (kind < 0 || kind == count) {
                EXPECT_TRUE(name.isEmpty());
                continue;
            }
            ASSERT_FALSE(name.isEmpty());
            // A set drops repeated names, so its size equals the number of kinds only if no two
            // kinds share a name.
            names.insert(name);
            // ID 0 asks for a new row, and the last argument is the user. Reading the row back by
            // the returned ID shows whether the name survived: one that was cut short or lost a
            // character in the encoding would no longer equal the original.
            const int id = data::saveSprValue(t.db(), variant, {0, kind, name, QStringLiteral("v"), QString()}, 1);
            const db::Rows stored =
                t.db().query(QStringLiteral("SELECT CONTEXT, CONTEXT_NAME FROM SPR WHERE ID=?"), {id});
            // Fatal, because first() below needs a row.
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored.first()[u"CONTEXT"].toInt(), kind);
            EXPECT_EQ(stored.first()[u"CONTEXT_NAME"].toString(), name);
        }
        EXPECT_EQ(names.size(), count);
    }
}

// One row of SPR without its ID, which serves as the key in sprTable(). The defaulted comparison
// covers all four fields and is what lets two whole snapshots be compared with ==.
struct SprRow {
    int context;
    QString contextName;
    QString value;
    QString code;
    bool operator==(const SprRow&) const = default;
};

// Lets googletest print readable values when two snapshots differ. It has to be in the same
// namespace as SprRow to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SprRow& r) {
    return out << r.context << " [" << r.contextName.toStdString() << "] [" << r.value.toStdString() << "] ["
               << r.code.toStdString() << "]";
}

// Takes the whole table, so a comparison also notices changes to rows a test did not mean to
// touch. Keying by ID makes the result independent of the order in which the query returns the
// rows, and lets a test recognise a new row by its missing key.
std::map<int, SprRow> sprTable(db::Database& db) {
    std::map<int, SprRow> out;
    for (const db::Row& r : db.query(QStringLiteral("SELECT ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE FROM SPR")))
        out[r[u"ID"].toInt()] = {r[u"CONTEXT"].toInt(), r[u"CONTEXT_NAME"].toString(), r[u"SPR_VALUE"].toString(),
                                 r[u"SPR_CODE"].toString()};
    return out;
}

// IS_EDIT_SPR covers 0, 1, 2 and NULL, because 1 alone takes the right away. The two values of
// kind 28 have IDs in the opposite order to their text, so a list ordered by value (102, 101) can
// be told from one ordered by ID. Row 103 belongs to kind 53, which the organizations variant does
// not know.
const char* const kBook =
    "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (1, 'Кадровик', 0);"
    "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (2, 'Только выбор', 1);"
    "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (3, 'Пусто', NULL);"
    "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (4, 'Двойка', 2);"
    "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE) VALUES (101, 28, 'Доплата (надбавка)', 'Премия', "
    "'02');"
    "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE) VALUES (102, 28, 'Доплата (надбавка)', 'Надбавка "
    "за стаж', '01');"
    "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE) VALUES (103, 53, 'Категория контакта', 'Звонок', "
    "'З')";

// Both variants run one after the other on the same table, so the second starts from what the
// first has left. Saving with ID 0 adds a row and returns its new ID; saving with an existing ID
// corrects that row and returns the same ID.
TEST(SprBook, SaveAddsOrCorrectsOneValue) {
    TestDatabase t;
    t.fill(QString::fromUtf8(kBook));
    // Contains quotes, a semicolon and the SQL comment sign. Pasted into the statement text it
    // would end the literal early; passed as a parameter it must come back unchanged.
    const QString tricky = u8("Д'Артаньян; «сверх» -- ' OR 1=1");
    for (const SprVariant variant : {SprVariant::Organizations, SprVariant::ContactHistory}) {
        SCOPED_TRACE(int(variant));
        // Read anew for each variant and then changed by hand alongside the calls, so it describes
        // the complete table that should result.
        std::map<int, SprRow> expected = sprTable(t.db());
        const int id = data::saveSprValue(t.db(), variant, {0, 28, u8("Доплата (надбавка)"), tricky, u8("К'1")}, 1);
        EXPECT_EQ(expected.count(id), 0u);
        expected[id] = {28, u8("Доплата (надбавка)"), tricky, u8("К'1")};
        EXPECT_EQ(sprTable(t.db()), expected);

        // A correction changes value and code of that row only.
        EXPECT_EQ(data::saveSprValue(t.db(), variant, {101, 0, QString(), u8("Премия годовая"), u8("03")}, 1), 101);
        // The correction was passed kind 0 and no kind name, yet the row must keep 28 and its old
        // name. Both fields matter only when a value is added.
        expected[101] = {28, u8("Доплата (надбавка)"), u8("Премия годовая"), u8("03")};
        EXPECT_EQ(sprTable(t.db()), expected);

        // A row that no longer exists is not silently "corrected".
        EXPECT_THROW(data::saveSprValue(t.db(), variant, {999, 28, QString(), u8("x"), QString()}, 1), db::DbError);
        // The failed call must neither change an existing row nor add one under ID 999.
        EXPECT_EQ(sprTable(t.db()), expected);
    }
    // The list of a kind, ordered by value.
    QStringList values;
    // Each variant added the same text once, hence two equal entries in front: Д sorts before Н,
    // and Н before П. Row 103 is missing because it belongs to another kind.
    for (const db::Row& r : data::loadSprValues(t.db(), 28)) values << r[u"SPR_VALUE"].toString();
    EXPECT_EQ(values, (QStringList{tricky, tricky, u8("Надбавка за стаж"), u8("Премия годовая")}));
}

// Only the stored value 1 denies editing. NULL and 2 permit it, and so does user 99, who has no
// row in USERS at all.
TEST(SprBook, OnlyTheOrganizationsVariantConsultsTheRight) {
    TestDatabase t;
    t.fill(QString::fromUtf8(kBook));
    struct Case {
        int user;
        bool mayEdit;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{4, true}, Case{99, true}}) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(data::userMayEditSpr(t.db(), c.user), c.mayEdit);
        // The right applies to both forms of saving: 0 adds a row, 102 corrects an existing one.
        // The snapshot is taken inside this loop because earlier saves have already changed the
        // table.
        for (const int id : {0, 102}) {  // adding and correcting
            const auto before = sprTable(t.db());
            // The user number makes the text differ from one user to the next. With a constant
            // text the second correction of row 102 would write what is already there, and the
            // check that the table changed would fail.
            const data::SprEdit edit{id, 28, u8("Доплата (надбавка)"), u8("Новое %1").arg(c.user), u8("9")};
            if (c.mayEdit) {
                EXPECT_NO_THROW(data::saveSprValue(t.db(), SprVariant::Organizations, edit, c.user));
                EXPECT_NE(sprTable(t.db()), before);
            } else {
                // The refusal arrives as an exception of its own type, and it must come before
                // anything is written. The same edit by the same user then goes through in the
                // contact-history variant.
                EXPECT_THROW(data::saveSprValue(t.db(), SprVariant::Organizations, edit, c.user), data::SprEditDenied);
                EXPECT_EQ(sprTable(t.db()), before);
                // Contact history consults no right.
                EXPECT_NO_THROW(data::saveSprValue(t.db(), SprVariant::ContactHistory, edit, c.user));
                EXPECT_NE(sprTable(t.db()), before);
            }
        }
    }
}

// Contact history refuses exactly one blank besides the empty text, but takes two blanks. The rule
// is thus not "trim and see whether anything is left", and replacing it by trimming would break
// the third case.
TEST(SprBook, OneBlankIsAValueOnlyForTheOrganizationsVariant) {
    struct Case {
        const char* value;
        bool orgs;
        bool conthist;
    };
    for (const Case c :
         {Case{"", false, false}, Case{" ", true, false}, Case{"  ", true, true}, Case{"а", true, true}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(data::sprValueAccepted(SprVariant::Organizations, u8(c.value)), c.orgs);
        EXPECT_EQ(data::sprValueAccepted(SprVariant::ContactHistory, u8(c.value)), c.conthist);
    }
}

// ---------------------------------------------------------------------------
// Reference-book picker windows

// The reference-book picker's controls, found by their component names.
struct SprControls {
    // Can be used before the window is shown, since the controls exist from construction, and
    // stays valid through several showings of the same picker. The grid is named differently in
    // the two variants, so the first name is tried before settling on the second. chooseButton is
    // null for contact history.
    explicit SprControls(QWidget* w)
        : grid(w->findChild<FilterGrid*>(QStringLiteral("cxGrid1"))
                   ? child<FilterGrid>(w, QStringLiteral("cxGrid1"))
                   : child<FilterGrid>(w, QStringLiteral("DBGridEh1"))),
          chooseButton(w->findChild<QPushButton*>(QStringLiteral("BtnLastRecord"))),
          addButton(child<QPushButton>(w, QStringLiteral("BitBtn1"))),
          cancelButton(child<QPushButton>(w, QStringLiteral("BitBtn3"))),
          closeButton(child<QPushButton>(w, QStringLiteral("BitBtn2"))),
          codeEdit(child<QLineEdit>(w, QStringLiteral("cxTextEdit2"))),
          valueEdit(child<QLineEdit>(w, QStringLiteral("cxTextEdit1"))) {}
    FilterGrid* grid;
    QPushButton* chooseButton;  // organizations variant only
    // Serves for adding and for correcting. Its caption tells the state: "Добавить" normally,
    // "Сохранить" while a marked row is being corrected.
    QPushButton* addButton;
    // Visible only while a row is being corrected, and then only for a user who may edit.
    QPushButton* cancelButton;
    QPushButton* closeButton;
    QLineEdit* codeEdit;
    QLineEdit* valueEdit;
};

class SprPicker : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(QString::fromUtf8(kBook));
        connection.open();
    }

    // The organizations variant alone receives a message window and a way to ask for the user. The
    // lambda reads the member user when called, so a test can change the user by assigning to it.
    std::unique_ptr<ui::ReferencePicker> make(SprVariant variant) {
        if (variant == SprVariant::Organizations)
            return std::make_unique<ui::OrgsReferencePicker>(connection, messages, [this] { return user; });
        return std::make_unique<ui::ContactReferencePicker>(connection);
    }

    // Asks the picker for a value of `kind`, runs `inside` while it is open
    // and returns the picker's answer.
    std::optional<int> show(ui::ReferencePicker& picker, ui::ReferencePicker::Request request,
                            const std::function<void(QWidget*)>& inside) {
        // The step is queued first because pick() does not return until the window is closed;
        // inside must therefore close it. The checks are non-fatal since ASSERT cannot be used in
        // a function that returns a value.
        ModalScript script;
        script.then(inside);
        const std::optional<int> chosen = picker.pick(request);
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(picker.isVisible());
        return chosen;
    }

    TestDatabase t;
    ModuleConnection connection{t.path()};
    ui::MessageWindow messages;
    // User 1 of kBook may edit; a test of the missing right sets 2.
    int user = 1;
};

// Kind 53 in the organizations variant lies outside its range of 0 to 44. The caption then has no
// kind name, but the values stored under that number are still listed. A kind without stored
// values, such as 1, opens with an empty list.
TEST_F(SprPicker, ShowsTheKindAndItsValues) {
    struct Case {
        SprVariant variant;
        int context;
        const char* caption;
        QStringList values;
    };
    const Case cases[] = {
        {SprVariant::Organizations, 28, "Справочник Доплата (надбавка)", {u8("Надбавка за стаж"), u8("Премия")}},
        {SprVariant::ContactHistory, 53, "Справочник Категория контакта", {u8("Звонок")}},
        {SprVariant::ContactHistory, 1, "Справочник Национальности", {}},
        {SprVariant::Organizations, 53, "Справочник", {u8("Звонок")}},  // outside the kinds of the variant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto picker = make(c.variant);
        const SprControls ctl(picker.get());
        QString caption;
        QStringList values;
        bool filterRow = false, hint = false, chooseButton = false;
        show(*picker, {c.context}, [&](QWidget* w) {
            caption = w->windowTitle();
            for (int i : ctl.grid->shownIndexes()) values << ctl.grid->rows()[i][u"SPR_VALUE"].toString();
            // The pointer is tested first because contact history is expected to have no filter
            // row. isVisible() is true only while the window itself is shown, so this has to be
            // read inside the step.
            filterRow = ctl.grid->filterEdit(1) && ctl.grid->filterEdit(1)->isVisible();
            hint = w->findChild<QLabel*>(QStringLiteral("cxLabel1")) != nullptr;
            chooseButton = w->findChild<QPushButton*>(QStringLiteral("BtnLastRecord")) != nullptr;
            w->close();
        });
        const bool orgs = c.variant == SprVariant::Organizations;
        EXPECT_EQ(caption, u8(c.caption));
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(filterRow, orgs);
        EXPECT_EQ(hint, orgs);
        EXPECT_EQ(chooseButton, orgs);
        EXPECT_EQ(ctl.grid->objectName(), orgs ? QStringLiteral("cxGrid1") : QStringLiteral("DBGridEh1"));
    }
}

// A close without a choice gives back the preset, if there was one, and a row marked by a click
// replaces it. The variants differ at the title bar: organizations still returns the preset 102,
// contact history drops the preset 103 and returns nothing, though its close button and Escape do
// return it.
TEST_F(SprPicker, ChoosingAndClosingReturnTheChoiceOrThePreset) {
    enum class How { Choose, DoubleClick, Enter, CloseButton, TitleBar, Escape, ClickThenClose };
    struct Case {
        SprVariant variant;
        int context;
        int preset;
        int row;  // made current before acting (0: none)
        How how;
        int chosen;  // 0: nothing
    };
    const SprVariant O = SprVariant::Organizations, C = SprVariant::ContactHistory;
    const Case cases[] = {
        {O, 28, 102, 101, How::Choose, 101},
        {O, 28, 102, 0, How::CloseButton, 102},
        {O, 28, 102, 0, How::TitleBar, 102},
        {O, 28, 0, 0, How::CloseButton, 0},
        {O, 28, 0, 101, How::DoubleClick, 101},
        {O, 28, 0, 102, How::Enter, 102},
        {O, 28, 0, 101, How::ClickThenClose, 101},  // a marked row is returned
        {C, 53, 103, 0, How::CloseButton, 103},
        {C, 53, 103, 0, How::Escape, 103},
        {C, 53, 103, 0, How::TitleBar, 0},
        {C, 53, 0, 103, How::DoubleClick, 103},
        {C, 53, 0, 103, How::Enter, 103},
        {C, 53, 0, 103, How::ClickThenClose, 103},
        {C, 1, 0, 0, How::Enter, 0},  // an empty list: Enter closes with nothing
    };
    // Shared by the cases of a variant, so a choice from one showing must not leak into the next.
    // After three showings that returned 101 or 102, the fourth organizations case has no preset
    // and must return nothing.
    std::unique_ptr<ui::ReferencePicker> pickers[2] = {make(O), make(C)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " preset " << c.preset << " row " << c.row << " how "
                                        << int(c.how));
        ui::ReferencePicker& picker = *pickers[c.variant == O ? 0 : 1];
        const SprControls ctl(&picker);
        bool visibleAfter = true;
        const std::optional<int> chosen = show(picker, {c.context, c.preset}, [&](QWidget* w) {
            FilterGrid* grid = ctl.grid;
            if (c.row) {
                EXPECT_TRUE(grid->selectWhere(QStringLiteral("ID"), c.row));
            }
            // Stays -1 when the case names no row. It is passed on only by the double-click and
            // click cases, and those all name one.
            const int row = c.row ? shownRowOf(grid, QStringLiteral("ID"), c.row) : -1;
            switch (c.how) {
                case How::Choose:
                    QTest::mouseClick(ctl.chooseButton, Qt::LeftButton);
                    break;
                case How::DoubleClick:
                    doubleClickRow(grid, row);
                    break;
                case How::Enter:
                    QTest::keyClick(grid->view(), Qt::Key_Return);
                    break;
                case How::CloseButton:
                    QTest::mouseClick(ctl.closeButton, Qt::LeftButton);
                    break;
                case How::TitleBar:
                    w->close();
                    break;
                case How::Escape:
                    QTest::keyClick(ctl.valueEdit, Qt::Key_Escape);
                    break;
                case How::ClickThenClose:
                    clickRow(grid, row);
                    w->close();
                    break;
            }
            visibleAfter = w->isVisible();
            if (visibleAfter) w->close();
        });
        EXPECT_FALSE(visibleAfter);
        // Merges "nothing" with 0 so that the table can use plain numbers.
        EXPECT_EQ(chosen.value_or(0), c.chosen);
        // Needed because the line above would also accept an optional that holds 0. An absent
        // choice has to be an empty optional.
        EXPECT_NE(chosen, std::optional<int>(0));
        // Every close clears the fields and leaves the add state.
        EXPECT_TRUE(ctl.valueEdit->text().isEmpty());
        EXPECT_EQ(ctl.addButton->text(), u8("Добавить"));
        EXPECT_TRUE(ctl.cancelButton->isHidden());
    }
}

// Neither the choose button nor Enter may close this window when there is nothing to choose.
// Contact history differs: there Enter on an empty list closes with nothing, as the last case of
// the previous test shows.
TEST_F(SprPicker, ChooseOnAnEmptyListKeepsTheOrganizationsWindowOpen) {
    auto picker = make(SprVariant::Organizations);
    const SprControls ctl(picker.get());
    bool openAfterChoose = false;
    const std::optional<int> chosen = show(*picker, {5}, [&](QWidget* w) {  // a kind without values
        QTest::mouseClick(ctl.chooseButton, Qt::LeftButton);
        // Works as a second attempt only because the click before it left the window open. The
        // visibility is read once, after both.
        QTest::keyClick(ctl.grid->view(), Qt::Key_Return);
        openAfterChoose = w->isVisible();
        QTest::mouseClick(ctl.closeButton, Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterChoose);
    EXPECT_FALSE(chosen);
}

// Adds a value and then corrects another one in the same showing, so it also checks that the
// window returns to adding after each save. The kinds are chosen so that the variant knows them
// and a stored value exists to correct.
TEST_F(SprPicker, AddingAndCorrectingThroughTheWindow) {
    const QString tricky = u8("Д'Артаньян «сверх»");
    struct Case {
        SprVariant variant;
        int context;
        int correctedId;
        const char* originalValue;
        const char* contextName;
    };
    for (const Case c : {Case{SprVariant::Organizations, 28, 101, "Премия", "Доплата (надбавка)"},
                         Case{SprVariant::ContactHistory, 53, 103, "Звонок", "Категория контакта"}}) {
        SCOPED_TRACE(c.context);
        auto picker = make(c.variant);
        const SprControls ctl(picker.get());
        std::map<int, SprRow> expected = sprTable(t.db());
        int newId = 0;
        int currentAfterAdd = -1;
        QString captionWhileCorrecting, valueWhileCorrecting;
        bool cancelShown = false;
        const std::optional<int> chosen = show(*picker, {c.context}, [&](QWidget* w) {
            // Adding with the button.
            ctl.codeEdit->setText(u8("К'7"));
            ctl.valueEdit->setText(tricky);
            QTest::mouseClick(ctl.addButton, Qt::LeftButton);
            // Finds the new row by comparing with the snapshot taken before the window opened. The
            // table is read while the window is still open, so the value must have been written by
            // the click and not on closing. newId stays 0 if nothing was added.
            for (const auto& [id, row] : sprTable(t.db()))
                if (!expected.count(id)) newId = id;
            // Here 0 means that the grid has no current row, while the initial -1 would mean that
            // the step did not run.
            currentAfterAdd = ctl.grid->currentRow() ? (*ctl.grid->currentRow())[u"ID"].toInt() : 0;

            // Correcting: a click marks the row, Enter in the value field saves it.
            clickRow(ctl.grid, shownRowOf(ctl.grid, QStringLiteral("ID"), c.correctedId));
            // These three are read between the click and the save. The click alone must have
            // filled the fields from the row, changed the caption and shown the cancel button;
            // saving undoes all of that.
            captionWhileCorrecting = ctl.addButton->text();
            valueWhileCorrecting = ctl.valueEdit->text();
            cancelShown = ctl.cancelButton->isVisible();
            ctl.valueEdit->setText(u8("Исправлено"));
            ctl.codeEdit->setText(u8("99"));
            // Enter in the value field does the same as the button: it saves a correction when a
            // row is marked and adds a value otherwise.
            QTest::keyClick(ctl.valueEdit, Qt::Key_Return);
            EXPECT_EQ(ctl.addButton->text(), u8("Добавить"));
            EXPECT_FALSE(ctl.cancelButton->isVisible());
            EXPECT_TRUE(ctl.valueEdit->text().isEmpty());
            w->close();
        });
        // Fatal, because with newId 0 the next line would put a row into expected that cannot
        // exist.
        ASSERT_NE(newId, 0);
        expected[newId] = {c.context, u8(c.contextName), tricky, u8("К'7")};
        expected[c.correctedId].value = u8("Исправлено");
        expected[c.correctedId].code = u8("99");
        EXPECT_EQ(sprTable(t.db()), expected);
        EXPECT_EQ(currentAfterAdd, newId);  // the new row is current, not chosen
        EXPECT_EQ(captionWhileCorrecting, u8("Сохранить"));
        EXPECT_EQ(valueWhileCorrecting, u8(c.originalValue));
        EXPECT_TRUE(cancelShown);
        EXPECT_FALSE(chosen);  // closed after the correction: nothing chosen
    }
}

// Cancelling has to undo both effects of the click: the filled fields and the marking. Without the
// cancel, the same click followed by a close returns the row, as the ClickThenClose cases show;
// here the result must be empty.
TEST_F(SprPicker, CancellingACorrectionWritesNothing) {
    auto picker = make(SprVariant::Organizations);
    const SprControls ctl(picker.get());
    const auto before = sprTable(t.db());
    QString valueShown, codeShown;
    const std::optional<int> chosen = show(*picker, {28}, [&](QWidget* w) {
        clickRow(ctl.grid, shownRowOf(ctl.grid, QStringLiteral("ID"), 101));
        valueShown = ctl.valueEdit->text();
        codeShown = ctl.codeEdit->text();
        QTest::mouseClick(ctl.cancelButton, Qt::LeftButton);
        EXPECT_TRUE(ctl.valueEdit->text().isEmpty() && ctl.codeEdit->text().isEmpty());
        EXPECT_EQ(ctl.addButton->text(), u8("Добавить"));
        EXPECT_FALSE(ctl.cancelButton->isVisible());
        w->close();
    });
    EXPECT_EQ(valueShown, u8("Премия"));
    EXPECT_EQ(codeShown, u8("02"));
    EXPECT_EQ(sprTable(t.db()), before);
    EXPECT_FALSE(chosen);  // the cancelled row is not the choice
}

// Follows the rule of sprValueAccepted() through the window. For organizations, Enter stores the
// blank and clears the field, so the button then meets an empty text and adds nothing. For contact
// history neither attempt may write.
TEST_F(SprPicker, AValueOfOneBlank) {
    struct Case {
        SprVariant variant;
        int context;
        bool stored;
    };
    for (const Case c : {Case{SprVariant::Organizations, 28, true}, Case{SprVariant::ContactHistory, 53, false}}) {
        SCOPED_TRACE(int(c.variant));
        auto picker = make(c.variant);
        const SprControls ctl(picker.get());
        const auto before = sprTable(t.db());
        const std::optional<int> chosen = show(*picker, {c.context}, [&](QWidget* w) {
            ctl.valueEdit->setText(QStringLiteral(" "));
            QTest::keyClick(ctl.valueEdit, Qt::Key_Return);
            QTest::mouseClick(ctl.addButton, Qt::LeftButton);
            w->close();
        });
        auto after = sprTable(t.db());
        QStringList added;
        for (const auto& [id, row] : after)
            if (!before.count(id)) added << row.value;
        // Enter and the button: once stored, the fields were cleared, so only one row.
        EXPECT_EQ(added, c.stored ? QStringList{QStringLiteral(" ")} : QStringList{});
        EXPECT_FALSE(chosen);  // a value added is not chosen
    }
}

// The user can still look, mark a row and return it, but no way of saving may have an effect. The
// attempts are made quietly: neither a write nor a message is expected.
TEST_F(SprPicker, AUserWithoutTheRightCanOnlyChoose) {
    user = 2;
    auto picker = make(SprVariant::Organizations);
    const SprControls ctl(picker.get());
    const auto before = sprTable(t.db());
    // They start as true so that the expectations of false below fail if the step does not run.
    bool addVisible = true, cancelVisible = true, cancelAfterClick = true;
    QString valueShown;
    QStringList unexpected;  // no window may open: nothing is attempted
    const std::optional<int> chosen = show(*picker, {28}, [&](QWidget*) {
        // Has one step for each of the four attempts to save: Enter and button for adding, then
        // Enter and button for correcting. If an attempt opened a modal window, the step would
        // note its name and close it, where otherwise the test would hang. The steps are expected
        // to stay unused, so finished() is not asked.
        ModalScript watch;
        for (int i = 0; i < 4; ++i) {
            watch.then([&](QWidget* other) {
                unexpected << other->objectName();
                other->close();
            });
        }
        addVisible = ctl.addButton->isVisible();
        cancelVisible = ctl.cancelButton->isVisible();
        // Adding by Enter in the value field, and by the (hidden) button.
        ctl.valueEdit->setText(u8("Запрещено"));
        QTest::keyClick(ctl.valueEdit, Qt::Key_Return);
        // click() also works on a hidden button, which no mouse event would reach. This checks
        // that the action itself refuses and that the right does not depend on hiding the button.
        ctl.addButton->click();
        // Correcting: the row is marked and the fields filled, but nothing saves.
        ctl.valueEdit->clear();
        clickRow(ctl.grid, shownRowOf(ctl.grid, QStringLiteral("ID"), 102));
        valueShown = ctl.valueEdit->text();
        // The row is marked at this point, which for a user with the right would show the cancel
        // button. It has to stay hidden here.
        cancelAfterClick = ctl.cancelButton->isVisible();
        ctl.valueEdit->setText(u8("Исправлено"));
        QTest::keyClick(ctl.valueEdit, Qt::Key_Return);
        ctl.addButton->click();
        QTest::mouseClick(ctl.closeButton, Qt::LeftButton);
    });
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(addVisible);
    EXPECT_FALSE(cancelVisible);
    EXPECT_FALSE(cancelAfterClick);
    EXPECT_EQ(valueShown, u8("Надбавка за стаж"));
    EXPECT_EQ(sprTable(t.db()), before);
    EXPECT_EQ(chosen, 102);  // the marked row is the choice

    // The right is read at every showing: granted now, the buttons return.
    t.db().execute(QStringLiteral("UPDATE USERS SET IS_EDIT_SPR=? WHERE ID=?"), {0, 2});
    // The same picker is shown again, not a new one, because the point is that it asks for the
    // right afresh.
    show(*picker, {28}, [&](QWidget* w) {
        addVisible = ctl.addButton->isVisible();
        w->close();
    });
    EXPECT_TRUE(addVisible);
}

// The organizations variant reports through a window named QMes with the error text, contact
// history through SystemMessage with a fixed sentence. In both the field is cleared, the list is
// shown again and the table stays as it was.
TEST_F(SprPicker, AFailedWriteIsReportedAndChangesNothing) {
    // A character that Windows-1251 cannot hold makes the write fail.
    const QString unstorable = u8("Значение 中");
    struct Case {
        SprVariant variant;
        int context;
        const char* startsWith;
    };
    for (const Case c : {Case{SprVariant::Organizations, 28, "DbError Ошибка при добавлении значения : "},
                         Case{SprVariant::ContactHistory, 53, "Ошибка в процессе записи! Изменения отменены!"}}) {
        SCOPED_TRACE(int(c.variant));
        auto picker = make(c.variant);
        const SprControls ctl(picker.get());
        const auto before = sprTable(t.db());
        QString message, windowName;
        int rowsAfter = -1;
        ModalScript script;
        // Two modal windows are nested here: the picker inside pick(), and the report inside the
        // click on the add button. The inner script must be queued before the click, because the
        // click does not return until the report is closed.
        script.then([&](QWidget* w) {
            // The report is modal inside the click: a script of its own answers it.
            ModalScript report;
            report.then([&](QWidget* box) {
                windowName = box->objectName();
                // A QMessageBox carries its text itself; the other kind of report shows it in a
                // label. Both are handled here so that one step serves both variants.
                if (auto* m = qobject_cast<QMessageBox*>(box))
                    message = m->text();
                else
                    message = child<QLabel>(box, QStringLiteral("cxLabel1"))->text();
                // Lets the click on the add button return, so that the outer step can go on.
                box->close();
            });
            ctl.valueEdit->setText(unstorable);
            QTest::mouseClick(ctl.addButton, Qt::LeftButton);
            EXPECT_TRUE(report.finished());
            EXPECT_TRUE(ctl.valueEdit->text().isEmpty());
            rowsAfter = ctl.grid->shownCount();
            w->close();
        });
        picker->pick({c.context});
        EXPECT_TRUE(script.finished());
        // Compares the beginning only. The organizations text ends in a colon here, and what
        // follows it is left open.
        EXPECT_TRUE(message.startsWith(u8(c.startsWith))) << message.toStdString();
        EXPECT_EQ(windowName,
                  c.variant == SprVariant::Organizations ? QStringLiteral("QMes") : QStringLiteral("SystemMessage"));
        // Kind 28 has two values in kBook and kind 53 has one. A grid left empty after the failed
        // write would give 0, and a step that did not run would give -1.
        EXPECT_EQ(rowsAfter, c.context == 28 ? 2 : 1);  // the list is open again
        EXPECT_EQ(sprTable(t.db()), before);
    }
}

}  // namespace
