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

const QStringList kAllOfOrg1 = {u8("Антонов Антон"), u8("Борисов Борис"), u8("Волков Виктор"), u8("Громов Глеб"),
                                u8("Демидов Давид"), u8("Егоров Егор"),   u8("Жуков Жан")};
const QStringList kEmployeesOfOrg1 = {u8("Борисов Борис"), u8("Громов Глеб"), u8("Демидов Давид"), u8("Егоров Егор"),
                                      u8("Жуков Жан")};

QStringList names(const db::Rows& rows) {
    QStringList out;
    for (const db::Row& r : rows) out << r[u"KTO_FULL"].toString();
    return out;
}

// The names the grid shows, in order.
QStringList shownNames(FilterGrid* grid) {
    QStringList out;
    for (int i : grid->shownIndexes()) out << grid->rows()[i][u"KTO_FULL"].toString();
    return out;
}

QPoint rowCentre(FilterGrid* grid, int shownRow) {
    QTableView* view = grid->view();
    return view->visualRect(view->model()->index(shownRow, 1)).center();
}

void clickRow(FilterGrid* grid, int shownRow) {
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(grid, shownRow));
}

void doubleClickRow(FilterGrid* grid, int shownRow) {
    // A widget's double click arrives after a press and release.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(grid, shownRow));
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, rowCentre(grid, shownRow));
}

// The position among the shown rows of the row whose field has this value.
int shownRowOf(FilterGrid* grid, const QString& field, const db::Value& value) {
    const QList<int> shown = grid->shownIndexes();
    for (int p = 0; p < shown.size(); ++p)
        if (grid->rows()[shown[p]][field] == value) return p;
    return -1;
}

// ---------------------------------------------------------------------------
// Employee picker

class AgentPicker : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(QString::fromUtf8(kPeople));
        connection.open();
    }

    std::unique_ptr<EmployeePicker> make(EmployeePicker::Variant variant) {
        return std::make_unique<EmployeePicker>(variant, connection, messages, [this] { return currentOrg; });
    }

    TestDatabase t;
    ModuleConnection connection{t.path()};
    ui::MessageWindow messages;
    int currentOrg = 2;  // the organisation the host passed to the organizations module
};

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
        const QString columns = data::agentColumnList(variant);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(variant) << " mode " << int(c.mode) << " org " << c.org);
            const data::BoundSql q = data::agentListSql(columns, c.mode, c.org);
            // The organisation travels as a parameter, never inside the text.
            EXPECT_TRUE(q.sql.contains(QStringLiteral("ID_ORG=?"))) << q.sql.toStdString();
            EXPECT_EQ(q.params, db::Params{c.org});
            EXPECT_EQ(names(data::loadAgentList(t.db(), columns, c.mode, c.org)), c.expected);
        }
    }
}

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
    EXPECT_TRUE(orgs.first().has(u"STATUS"));
    EXPECT_FALSE(vacation.first().has(u"STATUS"));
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

TEST_F(AgentPicker, RadioButtonsLoadTheirListsInTheWindow) {
    struct Case {
        const char* radio;
        QStringList expected;  // with OrgID 1 and CurrentOrgID 2
    };
    const Case cases[] = {
        {"RadioButton1", {u8("Антонов Антон")}},
        {"RadioButton2", kEmployeesOfOrg1},
        {"RadioButton3", {u8("Волков Виктор")}},
        {"RadioButton7", {u8("Котов Кирилл")}},  // the host's organisation, not OrgID
        {"RadioButton5", {u8("Иванов Иван")}},
        {"RadioButton4", kAllOfOrg1},
    };
    for (const auto variant : {EmployeePicker::Variant::Organizations, EmployeePicker::Variant::VacationSchedule}) {
        SCOPED_TRACE(int(variant));
        const bool full = variant == EmployeePicker::Variant::Organizations;
        auto picker = make(variant);
        picker->OrgID = 1;
        picker->Mode = 0;
        QStringList columns;
        QString title;
        QStringList onShow;
        std::vector<std::pair<QString, QStringList>> seen;
        ModalScript script;
        script.then([&](QWidget* w) {
            title = w->windowTitle();
            auto* grid = child<FilterGrid>(w, QStringLiteral("cxGrid1"));
            for (const FilterGrid::Column& c : grid->columns()) columns << c.caption;
            onShow = shownNames(grid);
            for (const Case& c : cases) {
                auto* radio = w->findChild<QRadioButton*>(QString::fromLatin1(c.radio));
                if (!radio) {
                    seen.emplace_back(QString::fromLatin1(c.radio), QStringList{QStringLiteral("<absent>")});
                    continue;
                }
                QTest::mouseClick(radio, Qt::LeftButton);
                seen.emplace_back(QString::fromLatin1(c.radio), shownNames(grid));
            }
            QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton2")), Qt::LeftButton);
        });
        picker->showModal();
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(title, u8("Выбор сотрудника"));
        EXPECT_EQ(columns, (QStringList{u8("Таб. №"), u8("ФИО"), u8("Последняя должность"),
                                        u8("Последнее подразделение"), u8("Возраст")}));
        EXPECT_EQ(onShow, kAllOfOrg1);
        EXPECT_EQ(picker->ColumnList, data::agentColumnList(variant));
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

TEST_F(AgentPicker, ModesSetTheRadioButtonsAndCloseEnablesThemAgain) {
    struct Case {
        EmployeePicker::Variant variant;
        int mode;
        int dismissedState;
        QStringList list;
        // enabled while shown: Все, Кандидаты, Сотрудники, Уволенные
        std::array<bool, 4> enabled;
        const char* checked;
    };
    using V = EmployeePicker::Variant;
    const Case cases[] = {
        {V::Organizations, 1, 0, kEmployeesOfOrg1, {false, false, true, false}, "RadioButton2"},
        {V::Organizations, 1, 1, kEmployeesOfOrg1, {false, false, true, true}, "RadioButton2"},
        // After a pick with "Сотрудники" checked, Mode 0 checks "Все" again.
        {V::Organizations, 0, 1, kAllOfOrg1, {true, true, true, true}, "RadioButton4"},
        // Foreign workers of the host's organisation; the check marks stay.
        {V::Organizations, 2, 0, {u8("Иванов Иван")}, {true, true, true, true}, "RadioButton4"},
        {V::VacationSchedule, 1, 1, kEmployeesOfOrg1, {false, false, true, false}, "RadioButton2"},
        {V::VacationSchedule, 0, 0, kAllOfOrg1, {true, true, true, true}, "RadioButton4"},
        // Mode 2 is not known to the vacation-schedule window: nothing is loaded.
        {V::VacationSchedule, 2, 0, {}, {true, true, true, true}, "RadioButton4"},
    };
    std::unique_ptr<EmployeePicker> pickers[2] = {make(V::Organizations), make(V::VacationSchedule)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " mode " << c.mode << " dismissed " << c.dismissedState);
        EmployeePicker& picker = *pickers[c.variant == V::Organizations ? 0 : 1];
        picker.SelectedID = 0;
        picker.OrgID = 1;
        picker.Mode = c.mode;
        picker.DismissedState = c.dismissedState;
        QStringList list;
        std::array<bool, 4> enabled{};
        QString checked;
        ModalScript script;
        script.then([&](QWidget* w) {
            list = shownNames(picker.grid);
            enabled = {picker.allRadio->isEnabled(), picker.candidatesRadio->isEnabled(),
                       picker.employeesRadio->isEnabled(), picker.dismissedRadio->isEnabled()};
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (r->isChecked()) checked = r->objectName();
            QTest::mouseClick(picker.chooseButton, Qt::LeftButton);
        });
        picker.showModal();
        ASSERT_TRUE(script.finished());
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, QString::fromLatin1(c.checked));
        for (QRadioButton* r : picker.findChildren<QRadioButton*>())
            EXPECT_TRUE(r->isEnabled()) << r->objectName().toStdString();
    }
}

TEST_F(AgentPicker, ChoosingWithTheButtonEnterDoubleClickOrClosing) {
    enum class How { Button, Enter, DoubleClick, CloseButton, TitleBar };
    using V = EmployeePicker::Variant;
    struct Case {
        V variant;
        int mode;
        const char* radio;  // checked in the window before the choice (nullptr: as shown)
        int person;         // the row made current (0: none)
        How how;
        int selectedId, selectedStatus, dismissedState;
    };
    // The caller sets SelectedID 0 and DismissedState 1; SelectedStatus holds 55 from before.
    const Case cases[] = {
        {V::Organizations, 1, "RadioButton3", 3, How::Button, 3, -1, 2},
        {V::Organizations, 1, "RadioButton3", 3, How::DoubleClick, 3, -1, 2},
        {V::Organizations, 1, "RadioButton3", 3, How::Enter, 3, 0, 1},  // Enter leaves status and list alone
        {V::Organizations, 0, nullptr, 2, How::Button, 2, 1, 0},
        {V::Organizations, 0, nullptr, 1, How::DoubleClick, 1, 0, 0},
        {V::Organizations, 0, nullptr, 2, How::CloseButton, 0, 0, 1},
        {V::Organizations, 0, nullptr, 2, How::TitleBar, 0, 0, 1},
        {V::Organizations, 0, "RadioButton1", 0, How::Button, 1, 0, 0},  // the only candidate is current
        {V::VacationSchedule, 0, nullptr, 6, How::Button, 6, 55, 1},
        {V::VacationSchedule, 0, nullptr, 6, How::DoubleClick, 6, 55, 1},
        {V::VacationSchedule, 1, nullptr, 5, How::Enter, 5, 55, 1},
        {V::VacationSchedule, 0, nullptr, 6, How::CloseButton, 0, 55, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " mode " << c.mode << " person " << c.person << " how "
                                        << int(c.how));
        auto picker = make(c.variant);
        picker->SelectedID = 0;
        picker->OrgID = 1;
        picker->Mode = c.mode;
        picker->DismissedState = 1;
        picker->SelectedStatus = 55;
        bool rowsClosed = false;
        ModalScript script;
        script.then([&](QWidget* w) {
            FilterGrid* grid = picker->grid;
            if (c.radio) QTest::mouseClick(child<QRadioButton>(w, QString::fromLatin1(c.radio)), Qt::LeftButton);
            if (c.person) {
                EXPECT_TRUE(grid->selectWhere(QStringLiteral("ID"), c.person));
            }
            const int row =
                shownRowOf(grid, QStringLiteral("ID"), grid->currentRow() ? (*grid->currentRow())[u"ID"] : 0);
            switch (c.how) {
                case How::Button:
                    QTest::mouseClick(picker->chooseButton, Qt::LeftButton);
                    break;
                case How::Enter:
                    QTest::keyClick(grid->view(), Qt::Key_Return);
                    break;
                case How::DoubleClick:
                    doubleClickRow(grid, row);
                    break;
                case How::CloseButton:
                    QTest::mouseClick(picker->closeButton, Qt::LeftButton);
                    break;
                case How::TitleBar:
                    w->close();
                    break;
            }
            rowsClosed = grid->rows().empty();
            if (w->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                w->close();
            }
        });
        picker->showModal();
        ASSERT_TRUE(script.finished());
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->SelectedID, c.selectedId);
        EXPECT_EQ(picker->SelectedStatus, c.selectedStatus);
        EXPECT_EQ(picker->DismissedState, c.dismissedState);
        if (c.how != How::TitleBar) {
            EXPECT_TRUE(rowsClosed);
        }
    }
}

TEST_F(AgentPicker, ChoosingFromAnEmptyListGivesNothing) {
    for (const auto variant : {EmployeePicker::Variant::Organizations, EmployeePicker::Variant::VacationSchedule}) {
        for (const bool enter : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(variant) << " enter " << enter);
            auto picker = make(variant);
            picker->SelectedID = 0;
            picker->OrgID = 2;
            picker->Mode = 0;
            bool emptyShown = false;
            ModalScript script;
            script.then([&](QWidget* w) {
                QTest::mouseClick(picker->dismissedRadio, Qt::LeftButton);  // nobody dismissed in org 2
                emptyShown = picker->grid->shownCount() == 0;
                if (enter)
                    QTest::keyClick(picker->grid->view(), Qt::Key_Return);
                else
                    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cxButton1")), Qt::LeftButton);
            });
            picker->showModal();
            ASSERT_TRUE(script.finished());
            EXPECT_TRUE(emptyShown);
            EXPECT_FALSE(picker->isVisible());
            EXPECT_EQ(picker->SelectedID, 0);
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
    TestDatabase t;
    t.fill(QStringLiteral("INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_SPR) VALUES (1, 'Кадровик', 0)"));
    for (const SprVariant variant : {SprVariant::Organizations, SprVariant::ContactHistory}) {
        const int count = data::sprKindCount(variant);
        EXPECT_EQ(count, variant == SprVariant::Organizations ? 45 : 55);
        QSet<QString> names;
        for (int kind = -1; kind <= count; ++kind) {
            SCOPED_TRACE(kind);
            const QString name = data::sprKindName(variant, kind);
            if (kind < 0 || kind == count) {
                EXPECT_TRUE(name.isEmpty());
                continue;
            }
            ASSERT_FALSE(name.isEmpty());
            names.insert(name);
            const int id = data::saveSprValue(t.db(), variant, {0, kind, name, QStringLiteral("v"), QString()}, 1);
            const db::Rows stored =
                t.db().query(QStringLiteral("SELECT CONTEXT, CONTEXT_NAME FROM SPR WHERE ID=?"), {id});
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored.first()[u"CONTEXT"].toInt(), kind);
            EXPECT_EQ(stored.first()[u"CONTEXT_NAME"].toString(), name);
        }
        EXPECT_EQ(names.size(), count);
    }
}

struct SprRow {
    int context;
    QString contextName;
    QString value;
    QString code;
    bool operator==(const SprRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SprRow& r) {
    return out << r.context << " [" << r.contextName.toStdString() << "] [" << r.value.toStdString() << "] ["
               << r.code.toStdString() << "]";
}

std::map<int, SprRow> sprTable(db::Database& db) {
    std::map<int, SprRow> out;
    for (const db::Row& r : db.query(QStringLiteral("SELECT ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE FROM SPR")))
        out[r[u"ID"].toInt()] = {r[u"CONTEXT"].toInt(), r[u"CONTEXT_NAME"].toString(), r[u"SPR_VALUE"].toString(),
                                 r[u"SPR_CODE"].toString()};
    return out;
}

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

TEST(SprBook, SaveAddsOrCorrectsOneValue) {
    TestDatabase t;
    t.fill(QString::fromUtf8(kBook));
    const QString tricky = u8("Д'Артаньян; «сверх» -- ' OR 1=1");
    for (const SprVariant variant : {SprVariant::Organizations, SprVariant::ContactHistory}) {
        SCOPED_TRACE(int(variant));
        std::map<int, SprRow> expected = sprTable(t.db());
        const int id = data::saveSprValue(t.db(), variant, {0, 28, u8("Доплата (надбавка)"), tricky, u8("К'1")}, 1);
        EXPECT_EQ(expected.count(id), 0u);
        expected[id] = {28, u8("Доплата (надбавка)"), tricky, u8("К'1")};
        EXPECT_EQ(sprTable(t.db()), expected);

        // A correction changes value and code of that row only.
        EXPECT_EQ(data::saveSprValue(t.db(), variant, {101, 0, QString(), u8("Премия годовая"), u8("03")}, 1), 101);
        expected[101] = {28, u8("Доплата (надбавка)"), u8("Премия годовая"), u8("03")};
        EXPECT_EQ(sprTable(t.db()), expected);

        // A row that no longer exists is not silently "corrected".
        EXPECT_THROW(data::saveSprValue(t.db(), variant, {999, 28, QString(), u8("x"), QString()}, 1), db::DbError);
        EXPECT_EQ(sprTable(t.db()), expected);
    }
    // The list of a kind, ordered by value.
    QStringList values;
    for (const db::Row& r : data::loadSprValues(t.db(), 28)) values << r[u"SPR_VALUE"].toString();
    EXPECT_EQ(values, (QStringList{tricky, tricky, u8("Надбавка за стаж"), u8("Премия годовая")}));
}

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
        for (const int id : {0, 102}) {  // adding and correcting
            const auto before = sprTable(t.db());
            const data::SprEdit edit{id, 28, u8("Доплата (надбавка)"), u8("Новое %1").arg(c.user), u8("9")};
            if (c.mayEdit) {
                EXPECT_NO_THROW(data::saveSprValue(t.db(), SprVariant::Organizations, edit, c.user));
                EXPECT_NE(sprTable(t.db()), before);
            } else {
                EXPECT_THROW(data::saveSprValue(t.db(), SprVariant::Organizations, edit, c.user), data::SprEditDenied);
                EXPECT_EQ(sprTable(t.db()), before);
                // Contact history consults no right.
                EXPECT_NO_THROW(data::saveSprValue(t.db(), SprVariant::ContactHistory, edit, c.user));
                EXPECT_NE(sprTable(t.db()), before);
            }
        }
    }
}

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

class SprPicker : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(QString::fromUtf8(kBook));
        connection.open();
    }

    std::unique_ptr<ui::ReferencePicker> make(SprVariant variant) {
        if (variant == SprVariant::Organizations)
            return std::make_unique<ui::OrgsReferencePicker>(connection, messages, [this] { return user; });
        return std::make_unique<ui::ContactReferencePicker>(connection);
    }

    // Shows the picker and runs `inside` while it is open.
    void show(ui::ReferencePicker& picker, const std::function<void(QWidget*)>& inside) {
        ModalScript script;
        script.then(inside);
        picker.showModal();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(picker.isVisible());
    }

    TestDatabase t;
    ModuleConnection connection{t.path()};
    ui::MessageWindow messages;
    int user = 1;
};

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
        picker->Context = c.context;
        QString caption;
        QStringList values;
        bool filterRow = false, hint = false, chooseButton = false;
        show(*picker, [&](QWidget* w) {
            caption = w->windowTitle();
            for (int i : picker->grid->shownIndexes()) values << picker->grid->rows()[i][u"SPR_VALUE"].toString();
            filterRow = picker->grid->filterEdit(1) && picker->grid->filterEdit(1)->isVisible();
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
        EXPECT_EQ(picker->grid->objectName(), orgs ? QStringLiteral("cxGrid1") : QStringLiteral("DBGridEh1"));
    }
}

TEST_F(SprPicker, ChoosingAndClosingReturnTheChoiceOrThePreset) {
    enum class How { Choose, DoubleClick, Enter, CloseButton, TitleBar, Escape, ClickThenClose };
    struct Case {
        SprVariant variant;
        int context;
        int preset;  // -1: not set by the caller this time
        int row;     // made current before acting (0: none)
        How how;
        int selected;
        int presetAfter;
    };
    const SprVariant O = SprVariant::Organizations, C = SprVariant::ContactHistory;
    const Case cases[] = {
        {O, 28, 102, 101, How::Choose, 101, 102},
        {O, 28, -1, 0, How::CloseButton, 102, 102},  // the preset of the earlier showing stays
        {O, 28, 102, 0, How::TitleBar, 102, 102},
        {O, 28, 0, 0, How::CloseButton, 0, 0},
        {O, 28, 0, 101, How::DoubleClick, 101, 0},
        {O, 28, 0, 102, How::Enter, 102, 0},
        {O, 28, 0, 101, How::ClickThenClose, 101, 0},  // a marked row is returned
        {C, 53, 103, 0, How::CloseButton, 103, 0},
        {C, 53, 103, 0, How::Escape, 103, 0},
        {C, 53, 103, 0, How::TitleBar, 0, 0},
        {C, 53, 0, 103, How::DoubleClick, 103, 0},
        {C, 53, 0, 103, How::Enter, 103, 0},
        {C, 53, 0, 103, How::ClickThenClose, 103, 0},
        {C, 1, 0, 0, How::Enter, 0, 0},  // an empty list: Enter closes with nothing
    };
    std::unique_ptr<ui::ReferencePicker> pickers[2] = {make(O), make(C)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " preset " << c.preset << " row " << c.row << " how "
                                        << int(c.how));
        ui::ReferencePicker& picker = *pickers[c.variant == O ? 0 : 1];
        picker.Context = c.context;
        if (c.preset >= 0) picker.PresetID = c.preset;
        bool visibleAfter = true;
        show(picker, [&](QWidget* w) {
            FilterGrid* grid = picker.grid;
            if (c.row) {
                EXPECT_TRUE(grid->selectWhere(QStringLiteral("ID"), c.row));
            }
            const int row = c.row ? shownRowOf(grid, QStringLiteral("ID"), c.row) : -1;
            switch (c.how) {
                case How::Choose:
                    QTest::mouseClick(picker.chooseButton, Qt::LeftButton);
                    break;
                case How::DoubleClick:
                    doubleClickRow(grid, row);
                    break;
                case How::Enter:
                    QTest::keyClick(grid->view(), Qt::Key_Return);
                    break;
                case How::CloseButton:
                    QTest::mouseClick(picker.closeButton, Qt::LeftButton);
                    break;
                case How::TitleBar:
                    w->close();
                    break;
                case How::Escape:
                    QTest::keyClick(picker.valueEdit, Qt::Key_Escape);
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
        EXPECT_EQ(picker.SelectedID, c.selected);
        EXPECT_EQ(picker.PresetID, c.presetAfter);
        // Every close clears the fields and leaves the add state.
        EXPECT_TRUE(picker.valueEdit->text().isEmpty());
        EXPECT_EQ(picker.addButton->text(), u8("Добавить"));
        EXPECT_TRUE(picker.cancelButton->isHidden());
    }
}

TEST_F(SprPicker, ChooseOnAnEmptyListKeepsTheOrganizationsWindowOpen) {
    auto picker = make(SprVariant::Organizations);
    picker->Context = 5;  // no values
    bool openAfterChoose = false;
    show(*picker, [&](QWidget* w) {
        QTest::mouseClick(picker->chooseButton, Qt::LeftButton);
        QTest::keyClick(picker->grid->view(), Qt::Key_Return);
        openAfterChoose = w->isVisible();
        QTest::mouseClick(picker->closeButton, Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterChoose);
    EXPECT_EQ(picker->SelectedID, 0);
}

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
        picker->Context = c.context;
        std::map<int, SprRow> expected = sprTable(t.db());
        int newId = 0;
        int currentAfterAdd = -1, selectedAfterAdd = -1, selectedWhileCorrecting = 0;
        QString captionWhileCorrecting, valueWhileCorrecting;
        bool cancelShown = false;
        show(*picker, [&](QWidget* w) {
            // Adding with the button.
            picker->codeEdit->setText(u8("К'7"));
            picker->valueEdit->setText(tricky);
            QTest::mouseClick(picker->addButton, Qt::LeftButton);
            for (const auto& [id, row] : sprTable(t.db()))
                if (!expected.count(id)) newId = id;
            currentAfterAdd = picker->grid->currentRow() ? (*picker->grid->currentRow())[u"ID"].toInt() : 0;
            selectedAfterAdd = picker->SelectedID;

            // Correcting: a click marks the row, Enter in the value field saves it.
            clickRow(picker->grid, shownRowOf(picker->grid, QStringLiteral("ID"), c.correctedId));
            selectedWhileCorrecting = picker->SelectedID;
            captionWhileCorrecting = picker->addButton->text();
            valueWhileCorrecting = picker->valueEdit->text();
            cancelShown = picker->cancelButton->isVisible();
            picker->valueEdit->setText(u8("Исправлено"));
            picker->codeEdit->setText(u8("99"));
            QTest::keyClick(picker->valueEdit, Qt::Key_Return);
            EXPECT_EQ(picker->addButton->text(), u8("Добавить"));
            EXPECT_FALSE(picker->cancelButton->isVisible());
            EXPECT_EQ(picker->SelectedID, 0);
            EXPECT_TRUE(picker->valueEdit->text().isEmpty());
            w->close();
        });
        ASSERT_NE(newId, 0);
        expected[newId] = {c.context, u8(c.contextName), tricky, u8("К'7")};
        expected[c.correctedId].value = u8("Исправлено");
        expected[c.correctedId].code = u8("99");
        EXPECT_EQ(sprTable(t.db()), expected);
        EXPECT_EQ(currentAfterAdd, newId);  // the new row is current, not chosen
        EXPECT_EQ(selectedAfterAdd, 0);
        EXPECT_EQ(selectedWhileCorrecting, c.correctedId);
        EXPECT_EQ(captionWhileCorrecting, u8("Сохранить"));
        EXPECT_EQ(valueWhileCorrecting, u8(c.originalValue));
        EXPECT_TRUE(cancelShown);
        EXPECT_EQ(picker->SelectedID, 0);  // closed after the correction: nothing chosen
    }
}

TEST_F(SprPicker, CancellingACorrectionWritesNothing) {
    auto picker = make(SprVariant::Organizations);
    picker->Context = 28;
    const auto before = sprTable(t.db());
    QString valueShown, codeShown;
    show(*picker, [&](QWidget* w) {
        clickRow(picker->grid, shownRowOf(picker->grid, QStringLiteral("ID"), 101));
        valueShown = picker->valueEdit->text();
        codeShown = picker->codeEdit->text();
        QTest::mouseClick(picker->cancelButton, Qt::LeftButton);
        EXPECT_EQ(picker->SelectedID, 0);
        EXPECT_TRUE(picker->valueEdit->text().isEmpty() && picker->codeEdit->text().isEmpty());
        EXPECT_EQ(picker->addButton->text(), u8("Добавить"));
        EXPECT_FALSE(picker->cancelButton->isVisible());
        w->close();
    });
    EXPECT_EQ(valueShown, u8("Премия"));
    EXPECT_EQ(codeShown, u8("02"));
    EXPECT_EQ(sprTable(t.db()), before);
    EXPECT_EQ(picker->SelectedID, 0);
}

TEST_F(SprPicker, AValueOfOneBlank) {
    struct Case {
        SprVariant variant;
        int context;
        bool stored;
    };
    for (const Case c : {Case{SprVariant::Organizations, 28, true}, Case{SprVariant::ContactHistory, 53, false}}) {
        SCOPED_TRACE(int(c.variant));
        auto picker = make(c.variant);
        picker->Context = c.context;
        const auto before = sprTable(t.db());
        show(*picker, [&](QWidget* w) {
            picker->valueEdit->setText(QStringLiteral(" "));
            QTest::keyClick(picker->valueEdit, Qt::Key_Return);
            QTest::mouseClick(picker->addButton, Qt::LeftButton);
            w->close();
        });
        auto after = sprTable(t.db());
        QStringList added;
        for (const auto& [id, row] : after)
            if (!before.count(id)) added << row.value;
        // Enter and the button: once stored, the fields were cleared, so only one row.
        EXPECT_EQ(added, c.stored ? QStringList{QStringLiteral(" ")} : QStringList{});
    }
}

TEST_F(SprPicker, AUserWithoutTheRightCanOnlyChoose) {
    user = 2;
    auto picker = make(SprVariant::Organizations);
    picker->Context = 28;
    const auto before = sprTable(t.db());
    bool addVisible = true, cancelVisible = true, cancelAfterClick = true;
    int marked = 0;
    QString valueShown;
    QStringList unexpected;  // no window may open: nothing is attempted
    show(*picker, [&](QWidget*) {
        ModalScript watch;
        for (int i = 0; i < 4; ++i) {
            watch.then([&](QWidget* other) {
                unexpected << other->objectName();
                other->close();
            });
        }
        addVisible = picker->addButton->isVisible();
        cancelVisible = picker->cancelButton->isVisible();
        // Adding by Enter in the value field, and by the (hidden) button.
        picker->valueEdit->setText(u8("Запрещено"));
        QTest::keyClick(picker->valueEdit, Qt::Key_Return);
        picker->addButton->click();
        // Correcting: the row is marked and the fields filled, but nothing saves.
        picker->valueEdit->clear();
        clickRow(picker->grid, shownRowOf(picker->grid, QStringLiteral("ID"), 102));
        marked = picker->SelectedID;
        valueShown = picker->valueEdit->text();
        cancelAfterClick = picker->cancelButton->isVisible();
        picker->valueEdit->setText(u8("Исправлено"));
        QTest::keyClick(picker->valueEdit, Qt::Key_Return);
        picker->addButton->click();
        QTest::mouseClick(picker->closeButton, Qt::LeftButton);
    });
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(addVisible);
    EXPECT_FALSE(cancelVisible);
    EXPECT_FALSE(cancelAfterClick);
    EXPECT_EQ(marked, 102);
    EXPECT_EQ(valueShown, u8("Надбавка за стаж"));
    EXPECT_EQ(sprTable(t.db()), before);
    EXPECT_EQ(picker->SelectedID, 102);  // the marked row is the choice

    // The right is read at every showing: granted now, the buttons return.
    t.db().execute(QStringLiteral("UPDATE USERS SET IS_EDIT_SPR=? WHERE ID=?"), {0, 2});
    show(*picker, [&](QWidget* w) {
        addVisible = picker->addButton->isVisible();
        w->close();
    });
    EXPECT_TRUE(addVisible);
}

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
        picker->Context = c.context;
        const auto before = sprTable(t.db());
        QString message, windowName;
        int rowsAfter = -1;
        ModalScript script;
        script.then([&](QWidget* w) {
            // The report is modal inside the click: a script of its own answers it.
            ModalScript report;
            report.then([&](QWidget* box) {
                windowName = box->objectName();
                if (auto* m = qobject_cast<QMessageBox*>(box))
                    message = m->text();
                else
                    message = child<QLabel>(box, QStringLiteral("cxLabel1"))->text();
                box->close();
            });
            picker->valueEdit->setText(unstorable);
            QTest::mouseClick(picker->addButton, Qt::LeftButton);
            EXPECT_TRUE(report.finished());
            EXPECT_TRUE(picker->valueEdit->text().isEmpty());
            rowsAfter = picker->grid->shownCount();
            w->close();
        });
        picker->showModal();
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(message.startsWith(u8(c.startsWith))) << message.toStdString();
        EXPECT_EQ(windowName,
                  c.variant == SprVariant::Organizations ? QStringLiteral("QMes") : QStringLiteral("SystemMessage"));
        EXPECT_EQ(rowsAfter, picker->Context == 28 ? 2 : 1);  // the list is open again
        EXPECT_EQ(sprTable(t.db()), before);
    }
}

}  // namespace
