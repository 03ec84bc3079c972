// The vacation-schedule windows on a real database: the header editor, the
// rows workspace's filters and deletions, adding all employees and the entry
// editor.

#include "tests/vacplan/VacplanWindowsFixture.h"

#include "common/frame/HostFolder.h"
#include "common/ui/DateField.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/LookupTree.h"
#include "vacplan/data/VacationCheck.h"
#include "vacplan/ui/ScheduleWorkspace.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>

using namespace vdm;
using namespace vdm::test;

// Goes through the save checks one at a time: each click on the save button is refused for the
// first field still lacking, and the click that succeeds is judged by the row found in OTP_GRAF_H,
// not by the editor's controls.
TEST_F(VacplanWindows, NewScheduleProposesNextYearAndTheOrganisationsOfficers) {
    inHeaderEditor(0, [&](QWidget* editor) {
        auto* save = child<QPushButton>(editor, QStringLiteral("cxButton1"));
        auto* number = child<QLineEdit>(editor, QStringLiteral("cxMaskEdit1"));
        // The expected year is worked out from today's date, so the test holds no fixed year; run
        // in 2026, the editor has to propose 2027.
        EXPECT_EQ(child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"))->value(), QDate::currentDate().year() + 1);
        // short name: LIC is empty
        EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxButtonEdit2"))->text(), QStringLiteral("Вектор"));
        EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"))->text(), QStringLiteral("Иванов И.И."));

        // Date and number are both empty here, and the date is the one reported. Once it is set,
        // the same click gets as far as the number. Swapping the two checks in the editor would
        // break this sequence.
        EXPECT_EQ(clickForMessage(save), QStringLiteral("Не выбрана дата составления графика!"));
        child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"))->setDate(QDate(2026, 12, 1));
        EXPECT_EQ(clickForMessage(save), QStringLiteral("Не задан номер графика!"));
        EXPECT_EQ(editor->focusWidget(), number);
        // The apostrophe is there on purpose: the number has to reach the database unchanged, and
        // a quote would break any SQL text it was pasted into.
        number->setText(QStringLiteral("12'А"));
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(number->text().isEmpty());  // emptied on close
    });

    // The number is bound as a parameter because of its apostrophe. Finding exactly one row also
    // shows that the two refused clicks stored nothing under this number.
    const db::Rows saved =
        t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE DOC_NUM=?"), {QStringLiteral("12'А")});
    ASSERT_EQ(saved.size(), 1);
    // FOR_YEAR is compared as text, since the same column holds a month name for a monthly
    // schedule.
    EXPECT_EQ(saved.first()[u"FOR_YEAR"].toString(), QString::number(QDate::currentDate().year() + 1));
    EXPECT_EQ(saved.first()[u"KADR_FIO"].toString(), QStringLiteral("Петрова П.П."));
    EXPECT_EQ(saved.first()[u"REKV_ORG_ID"].toInt(), kOrg);
    // The approval date was left untouched in the editor, and has to be stored as NULL, not as
    // some default date.
    EXPECT_TRUE(saved.first().isNull(u"UTVERJD_DATE"));
}

// Opens existing schedule 2, whose FOR_YEAR holds a month name. That text selects the second radio
// button and the month in the combo box, while the year box has nothing to show and stands at 0,
// which the save refuses.
TEST_F(VacplanWindows, MonthlyScheduleReopensAsMonthAndNeedsAYear) {
    inHeaderEditor(2, [&](QWidget* editor) {
        auto* save = child<QPushButton>(editor, QStringLiteral("cxButton1"));
        auto* year = child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"));
        auto* approved = child<ui::DateField>(editor, QStringLiteral("cxDateEdit2"));
        EXPECT_TRUE(child<QRadioButton>(editor, QStringLiteral("cxRadioButton2"))->isChecked());
        EXPECT_EQ(child<QComboBox>(editor, QStringLiteral("cxComboBox1"))->currentText(), QStringLiteral("Май"));
        EXPECT_EQ(year->value(), 0);
        EXPECT_EQ(approved->date(), QDate(2026, 4, 1));
        EXPECT_EQ(clickForMessage(save), QStringLiteral("Не выбран год на который составляется график!"));

        // The year only lets the save through: the row read back below still has the month in
        // FOR_YEAR, not 2026.
        year->setValue(2026);
        approved->clear();  // a date entered by mistake is removed
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
    });
    const db::Row row = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=2")).first();
    EXPECT_EQ(row[u"FOR_YEAR"].toString(), QStringLiteral("Май"));
    // Go by the value, not the column name: 1 is what accompanies a month in FOR_YEAR.
    EXPECT_EQ(row[u"IS_YEAR"].toInt(), 1);
    EXPECT_TRUE(row.isNull(u"UTVERJD_DATE"));
    // The document date was not edited, so saving must write back the one the row had.
    EXPECT_EQ(row[u"DOC_DATE"].toDate(), QDate(2026, 3, 1));
}

// Opens the organisation list three times from one header editor and leaves it in a different way
// each time. Only the first visit chooses something; the others must not disturb that choice, and
// the saved header must carry its ID.
TEST_F(VacplanWindows, OrganisationComesBackFromTheOrganizationsModule) {
    t.fill(QStringLiteral(
        "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, FIO_RUK) VALUES (5, 'АО Второе', 'Второе', 'Сидоров С.С.')"));
    // The list window belongs to liborgs: reach it through Qt's own classes.
    auto chooseRow = [](const QString& shortName) {
        // The name is captured by value: the step runs long after chooseRow has returned, when the
        // temporary string passed to it no longer exists.
        return [shortName](QWidget* w) {
            auto* view = w->findChild<QWidget*>(QStringLiteral("cxGrid1DBTableView1"))->findChild<QTableView*>();
            // Column 0 is matched against the short name. If no row matches, the current row stays
            // as it was and the button is clicked all the same, so the name check after the visit
            // is what catches a missing organisation.
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                if (view->model()->index(r, 0).data().toString() == shortName)
                    view->setCurrentIndex(view->model()->index(r, 0));
            }
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton4")), Qt::LeftButton);
        };
    };
    struct Case {
        const char* name;
        ModalScript::Step leave;
        QString expectedName;
    };
    // The order matters. "chosen" replaces the initial organisation with "Второе", and the two
    // cases after it expect to find that name still there. Placed first, they would see the
    // organisation the editor opened with.
    const std::vector<Case> cases = {
        {"chosen", chooseRow(QStringLiteral("Второе")), QStringLiteral("Второе")},
        {"exit",
         [](QWidget* w) {
             QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("BtnError")), Qt::LeftButton);
         },
         QStringLiteral("Второе")},
        {"closed another way", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Rejected); },
         QStringLiteral("Второе")},
    };
    inHeaderEditor(0, [&](QWidget* editor) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ModalScript script;
            // The step has to be queued before the click, because the click returns only when the
            // list window's modal loop has ended.
            script.then(c.leave);
            click(editor, "cxButtonEdit2Button");
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxButtonEdit2"))->text(), c.expectedName);
            // The officer's name comes from FIO_RUK of the chosen organisation, so it must change
            // together with the short name and survive the later visits too.
            EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"))->text(), QStringLiteral("Сидоров С.С."));
        }
        // The header carries the organisation chosen first.
        child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"))->setDate(QDate(2026, 12, 1));
        child<QLineEdit>(editor, QStringLiteral("cxMaskEdit1"))->setText(QStringLiteral("99"));
        click(editor, "cxButton1");
        EXPECT_FALSE(editor->isVisible());
    });
    const db::Rows saved = t.db().query(QStringLiteral("SELECT REKV_ORG_ID FROM OTP_GRAF_H WHERE DOC_NUM='99'"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().at(0).toInt(), 5);
}

// The filters are built up and taken away step by step, with the visible rows counted after each
// change. The last one is left on when everything is deleted, which shows that deletion works on
// the schedule and not on the filtered view.
TEST_F(VacplanWindows, FiltersNarrowTheRowsAndDeleteAllIgnoresThem) {
    selectSchedule(1);
    EXPECT_EQ(rowsGrid().rows().size(), 2);
    EXPECT_EQ(rowsTitle(), QStringLiteral("Работа с графиком №7 за 2026"));

    // Employee filter through the picker: the genitive name is shown.
    ModalScript pick;
    pick.then([&](QWidget* w) {
        // ASSERT_TRUE returns from this lambda only, not from the test, and it compiles here
        // because the lambda returns nothing.
        ASSERT_TRUE(child<ui::FilterGrid>(w, QStringLiteral("cxGrid1"))->selectWhere(QStringLiteral("ID"), 1));
        click(w, "cxButton1");
    });
    clickMain("cxButtonEdit2Button");
    auto* employeeFilter = mainControl<QCheckBox>("cxCheckBox1");
    auto* positionFilter = mainControl<QCheckBox>("cxCheckBox2");
    auto* positionTree = mainControl<ui::LookupTree>("dxLookupTreeView1");
    EXPECT_EQ(mainControl<QLineEdit>("cxButtonEdit2")->text(), QStringLiteral("Д'Артаньяна Шарля"));
    // Nobody clicked the check box: picking an employee switches the filter on by itself.
    EXPECT_TRUE(employeeFilter->isChecked());
    EXPECT_EQ(rowsGrid().rows().size(), 1);

    // The position tree holds the organisation's own staffing, none of organisation 4's.
    QStringList positions;
    const QAbstractItemModel& tree = *positionTree->tree()->model();
    // A std::function, not auto, because the lambda calls itself by name to go down into each
    // node's children. The starting call passes an invalid index, which stands for the root of the
    // model.
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int r = 0; r < tree.rowCount(parent); ++r) {
            positions << tree.index(r, 0, parent).data().toString();
            collect(tree.index(r, 0, parent));
        }
    };
    collect(QModelIndex());
    // Sorted so that the comparison does not depend on the order of nodes in the tree. The list
    // takes in the organisation and department nodes along with the positions.
    positions.sort();
    EXPECT_EQ(positions, (QStringList{QStringLiteral("Бухгалтер"), QStringLiteral("Вектор"), QStringLiteral("Токарь"),
                                      QStringLiteral("Цех")}));

    // The branch of the department "Цех" holds the turner; with both filters one row stays.
    positionTree->showPopup();
    positionTree->setCurrentId(2);
    QTest::keyClick(positionTree->tree(), Qt::Key_Escape);  // Escape still applies the node
    // Choosing a node filters by the node and what lies under it: 2 is the department, 3 the
    // turner's position inside it.
    EXPECT_EQ(main().positionFilterIds(), (QList<int>{2, 3}));
    EXPECT_TRUE(positionFilter->isChecked());
    EXPECT_EQ(rowsGrid().rows().size(), 1);
    // With the employee filter off, the single row left is the work of the position filter alone.
    employeeFilter->setChecked(false);
    EXPECT_EQ(rowsGrid().rows().size(), 1);
    positionTree->showPopup();
    positionTree->setCurrentId(4);
    // Closing the popup from code applies the node just as Escape did: the row shown is now
    // another employee's.
    positionTree->hidePopup();
    EXPECT_EQ(rowsGrid().rows().size(), 1);
    EXPECT_EQ((*rowsGrid().currentRow())[u"FIO"].toString(), QStringLiteral("Борисова Анна"));

    // The position filter is still on and the grid shows one row, yet after the confirmation the
    // schedule must have no rows at all, hidden ones included.
    ModalScript confirm;
    confirm.then(answer(true));
    trigger("N10");
    EXPECT_EQ(scheduleRows(1), 0);
}

// The first run takes the schedule from 2 rows to 4. The second is made to fail on one employee,
// and the count must still be 4, even if other employees were inserted before the refused one.
TEST_F(VacplanWindows, AddAllEmployeesIsAllOrNothing) {
    selectSchedule(1);
    trigger("N4");
    EXPECT_EQ(scheduleRows(1), 4);

    // A row the database refuses: none of this command's rows stays, and the user is told.
    t.fill(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"));
    // SET TERM changes the statement terminator to ^, so that the semicolons inside the trigger
    // body do not cut it short. The exception is created beforehand because the trigger refers to
    // it by name. It fires on the second run because the command inserts Борисова Анна again
    // although she is already in the schedule.
    t.fill(
        QStringLiteral("SET TERM ^ ;"
                       "CREATE TRIGGER REFUSE_BORISOVA FOR OTP_GRAF_STR BEFORE INSERT AS BEGIN "
                       "IF (NEW.FIO = 'Борисова Анна') THEN EXCEPTION E_REFUSED; END^"));
    QString message;
    {
        ModalScript script;
        script.then(readMessage(message));
        trigger("N4");
        EXPECT_TRUE(script.finished());
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось добавить сотрудников! Ни один сотрудник не добавлен")))
        << message.toStdString();
    EXPECT_EQ(scheduleRows(1), 4);
}

// Edits row 2, which has no planned date and shows 0 for its second day count, then reads the row
// back from the database to see that typed values are stored and the untouched count reads as 0.
TEST_F(VacplanWindows, EntryEditorShowsZeroForNullAndStoresWhatIsTyped) {
    selectSchedule(1);
    inEntryEditor(2, [&](QWidget* editor) {
        EXPECT_EQ(child<QSpinBox>(editor, QStringLiteral("cxSpinEdit2"))->value(), 0);
        EXPECT_EQ(child<QLabel>(editor, QStringLiteral("LabelFio"))->text(), QStringLiteral("Борисова Анна"));
        auto* planned = child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"));
        EXPECT_FALSE(planned->hasDate());
        child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"))->setValue(28);
        planned->setDate(QDate(2026, 7, 6));
        // Quotes inside the note check that free text arrives in the database exactly as typed.
        child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"))->setText(QStringLiteral("по заявлению 'срочно'"));
        click(editor, "cxButton1");
        EXPECT_FALSE(editor->isVisible());
    });
    const db::Row row = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=2")).first();
    EXPECT_EQ(row[u"COUNT_DAY"].toInt(), 28);
    EXPECT_EQ(row[u"DAY_OSN"].toInt(), 0);
    EXPECT_EQ(row[u"PLAN_DATE"].toDate(), QDate(2026, 7, 6));
    EXPECT_EQ(row[u"COMMENT"].toString(), QStringLiteral("по заявлению 'срочно'"));
    EXPECT_EQ((*rowsGrid().currentRow())[u"ID"].toInt(), 2);  // the edited row is current again
}

// Nothing is printed: the calls to the print module are read back from a log in the host folder,
// so the test can compare the arguments for the whole schedule with those for one department.
TEST_F(VacplanWindows, PrintAsksThePrintModuleForTheChosenForm) {
    selectSchedule(1);
    // Captures nothing, so the same step serves both scripts below.
    auto closeOutsideWindow = [](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrintPreview"));  // the print module's preview
        w->close();
    };

    // Whole schedule.
    {
        // Two steps for two nested windows: the click in the first step opens the preview while
        // the print window is still in its own modal loop, and the second step closes that
        // preview.
        ModalScript script;
        script
            .then([&](QWidget* print) {
                EXPECT_TRUE(child<QRadioButton>(print, QStringLiteral("cxRadioButton1"))->isChecked());
                auto* departments = child<QComboBox>(print, QStringLiteral("cxImageComboBox1"));
                EXPECT_FALSE(departments->isEnabled());
                EXPECT_EQ(departments->count(), 1);  // "Цех"
                click(print, "cxButton2");
            })
            .then(closeOutsideWindow);
        clickMain("cxButton9");
        EXPECT_TRUE(script.finished());
    }
    // One department: first without a choice, then with one.
    inWindowOf("cxButton9", [&](QWidget* print) {
        auto* departments = child<QComboBox>(print, QStringLiteral("cxImageComboBox1"));
        auto* continueButton = child<QPushButton>(print, QStringLiteral("cxButton2"));
        child<QRadioButton>(print, QStringLiteral("cxRadioButton2"))->setChecked(true);
        EXPECT_TRUE(departments->isEnabled());
        // Switching to one department enables the list but selects nothing in it, so continuing is
        // refused and the window stays open for another try.
        EXPECT_EQ(clickForMessage(continueButton), QStringLiteral("Не выбрано подразделение!"));
        EXPECT_TRUE(print->isVisible());
        departments->setCurrentIndex(0);
        {
            ModalScript script;
            script.then(closeOutsideWindow);
            QTest::mouseClick(continueButton, Qt::LeftButton);
        }
        EXPECT_FALSE(print->isVisible());
    });
    // The log keeps both calls in the order they were made. Between them the third argument goes
    // from 7 to 80 and the sixth from 0 to 2, which is also the ID the filter test uses for the
    // department "Цех".
    EXPECT_EQ(
        readHostFile(QStringLiteral("outside-calls.log")),
        QStringLiteral("PrintDoc(5, 3, 7, 1, 1, 0, 0, 0, 0, 0, 0)\nPrintDoc(5, 3, 80, 1, 1, 2, 0, 0, 0, 0, 0)\n"));
}

TEST_F(VacplanWindows, CheckReportIsShownAndCopied) {
    // Without a WHERE clause, every row gets the same period, so the vacations overlap. Firebird
    // reads a date with dots as day.month.year, here 1 July.
    t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET PLAN_DATE='01.07.2026', COUNT_DAY=14"));
    selectSchedule(1);
    QString report;
    QString message;
    // Kept outside the first step because the second step is handed the message box and still has
    // to close the check window beneath it.
    QWidget* check = nullptr;
    ModalScript script;
    script
        .then([&](QWidget* w) {
            check = w;
            report = child<QPlainTextEdit>(w, QStringLiteral("cxRichEdit1"))->toPlainText();
            click(w, "cxButton2");
        })
        .then([&](QWidget* w) {
            message = messageOf(w);
            w->close();
            // Both windows are closed from here. The first step is still waiting inside its click,
            // and without this call the check window would stay open and clickMain would not
            // return.
            static_cast<QDialog*>(check)->reject();
        });
    clickMain("cxButton10");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(report.startsWith(QStringLiteral("Проверка началась!\nПроверка должности : ")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("Проверка завершена!!")));
    EXPECT_EQ(message, QStringLiteral("Текст скопирован!"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
}

// The department limit of the check window: the controls, and the report
// as the check's own lines with the limit's lines before the closing one.
struct CheckLimitControls {
    // These pointers belong to the check window, so an object of this type must not be used after
    // that window is destroyed.
    QCheckBox* box;
    QSpinBox* value;
    QComboBox* unit;
    explicit CheckLimitControls(QWidget* check)
        : box(child<QCheckBox>(check, QStringLiteral("LimitCheckBox"))),
          value(child<QSpinBox>(check, QStringLiteral("LimitValueSpin"))),
          unit(child<QComboBox>(check, QStringLiteral("LimitUnitCombo"))) {}
    // The unit is set before the value, so whatever a change of unit does to the spin box has
    // already happened when v goes in.
    void set(bool on, int v, const QString& unitText) {
        box->setChecked(on);
        unit->setCurrentText(unitText);
        value->setValue(v);
    }
};

QString reportOf(QWidget* check) { return child<QPlainTextEdit>(check, QStringLiteral("cxRichEdit1"))->toPlainText(); }

// Builds the expected report by slipping the limit's lines in before the last line: A, B, end with
// limit line L gives A, B, L, end. With no limit lines the report is unchanged. checkLines must
// not be empty, since takeLast needs an element.
QString checkReportWith(const QStringList& checkLines, const QStringList& limitLines) {
    QStringList lines = checkLines;
    const QString closing = lines.takeLast();
    return (lines + limitLines + QStringList{closing}).join(QLatin1Char('\n'));
}

// For each limit, checks three things in turn: the report after the button is pressed, the text of
// options.ini, and a fresh frame that has to pick the limit up from that file.
TEST_F(VacplanWindows, CheckLimitAddsTheBreachesAndIsRemembered) {
    // Both rows of schedule 1 get the same department and the same days, so two of the
    // department's two people are away at once.
    t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET PLAN_DATE='01.07.2026', COUNT_DAY=14, OTDEL='Цех' WHERE DOCH_ID=1"));
    // The expected base report is taken from the check function itself, so this test pins down
    // only what the limit adds to it.
    const QStringList today = vacplan::checkSimultaneousVacations(t.db(), kOrg, 1).lines;
    // The period ends at the start date plus COUNT_DAY: 1 July and 14 days give 15 July.
    const QString breach = QStringLiteral("01.07.2026 - 15.07.2026 : 2 чел. из 2: Борисова Анна, Д'Артаньян Шарль");
    struct Case {
        const char* name;
        bool on;
        int value;
        const char* unit;
        // The text expected after check_limit= in options.ini. The percent sign is what tells 50%
        // from 50 people, and an empty text means that no limit is set.
        QString stored;
        QStringList limitLines;
    };
    // Two people are absent out of two. A limit of 1 is exceeded; a limit of 2 is not, since
    // reaching it is allowed; 50% of two is one person, so that is exceeded again. With the limit
    // off, the report gains no lines, not even the heading.
    const std::vector<Case> cases = {
        {"one person",
         true,
         1,
         "чел.",
         QStringLiteral("1"),
         {QStringLiteral("Превышение ограничения отсутствующих (не более 1 чел.)"),
          QStringLiteral("Подразделение : Цех"), breach}},
        {"two people",
         true,
         2,
         "чел.",
         QStringLiteral("2"),
         {QStringLiteral("Превышение ограничения отсутствующих (не более 2 чел.)"),
          QStringLiteral("Превышений ограничения не обнаружено.")}},
        {"half",
         true,
         50,
         "%",
         QStringLiteral("50%"),
         {QStringLiteral("Превышение ограничения отсутствующих (не более 50%)"), QStringLiteral("Подразделение : Цех"),
          breach}},
        {"no limit", false, 50, "%", QString(), {}},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh options.ini, so a limit stored by the previous case
        // cannot show up in this one.
        reopenAs(kClerk);  // options.ini without a limit
        selectSchedule(1);
        const QString expected = checkReportWith(today, c.limitLines);
        inWindowOf("cxButton10", [&](QWidget* check) {
            EXPECT_EQ(reportOf(check), checkReportWith(today, {})) << c.name << ": shown without a limit";
            CheckLimitControls(check).set(c.on, c.value, QString::fromUtf8(c.unit));
            // This button does both jobs: it runs the check again with the limit in the controls
            // and stores that limit.
            click(check, "CheckLimitButton");
            EXPECT_EQ(reportOf(check), expected) << c.name;
        });
        const QString options = readHostFile(QStringLiteral("options.ini"));
        // The whole file is compared, so storing the limit must also leave the bdpath line as it
        // was.
        EXPECT_EQ(options, QStringLiteral("bdpath=") + t.path() + QStringLiteral("\ncheck_limit=") + c.stored +
                               QLatin1Char('\n'))
            << c.name;
        // A new run shows the limit in the controls and checks with it at once.
        frame.reset();
        // The old frame has been destroyed by the reset above. Assignment alone would build the
        // new frame while the old one still existed, which is not what a new run looks like.
        frame = std::make_unique<vacplan::VacplanFrame>(kClerk, kOrg);
        main().show();
        selectSchedule(1);
        inWindowOf("cxButton10", [&](QWidget* check) {
            const CheckLimitControls controls(check);
            EXPECT_EQ(controls.box->isChecked(), c.on) << c.name;
            // With the limit off, the file holds no number or unit to restore, so those two
            // controls are not checked.
            if (c.on) {
                EXPECT_EQ(controls.value->value(), c.value) << c.name;
                EXPECT_EQ(controls.unit->currentText(), QString::fromUtf8(c.unit)) << c.name;
            }
            EXPECT_EQ(reportOf(check), expected) << c.name << ": in a new run";
            // Changing the limit without "Проверить" keeps the stored one.
            CheckLimitControls(check).set(!c.on, 7, QStringLiteral("чел."));
        });
        // The controls were changed but the button was not pressed, so closing the window must
        // leave the file untouched.
        EXPECT_EQ(readHostFile(QStringLiteral("options.ini")), options) << c.name;
    }
}

// Makes storing the limit fail and expects the user to be told, while the report still gets the
// limit's lines.
TEST_F(VacplanWindows, CheckLimitThatCannotBeRememberedStillChecks) {
    t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET PLAN_DATE='01.07.2026', COUNT_DAY=14, OTDEL='Цех' WHERE DOCH_ID=1"));
    selectSchedule(1);
    // options.ini (already read for the connection) is now a folder.
    const QString options = hostFile(QStringLiteral("options.ini"));
    // Both steps are asserted, because with an ordinary file left at this path the write could
    // succeed and no message would appear.
    ASSERT_TRUE(QFile::remove(options));
    ASSERT_TRUE(QDir().mkdir(options));
    QString report;
    QString message;
    inWindowOf("cxButton10", [&](QWidget* check) {
        CheckLimitControls(check).set(true, 1, QStringLiteral("чел."));
        // The report is read after the message has been dealt with, so it shows what the same
        // click produced in spite of the failed write.
        message = clickForMessage(child<QPushButton>(check, QStringLiteral("CheckLimitButton")));
        report = reportOf(check);
    });
    // The path is freed again before the expectations; rmdir removes the folder only if it is
    // empty.
    QDir().rmdir(options);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось записать файл "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("options.ini"))) << message.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Подразделение : Цех\n01.07.2026 - 15.07.2026 : 2 чел. из 2")))
        << report.toStdString();
}

// First checks the period proposed for a yearly and a monthly schedule without adding anything,
// then lists the orders and lets the window add them to schedule 1.
TEST_F(VacplanWindows, OrdersWindowFillsTheScheduleOnlyWhenAsked) {
    addVacationOrder();
    struct Period {
        int schedule;
        QDate from, to;
    };
    const QDate today = QDate::currentDate();
    // Schedule 1 is for 2026 and proposes that whole year. Schedule 2 has only a month name, so
    // the proposal runs from 1 January of the current year to today.
    for (const Period p : {Period{1, QDate(2026, 1, 1), QDate(2026, 12, 31)},
                           Period{2, QDate(today.year(), 1, 1), today}}) {  // a monthly schedule names no year
        selectSchedule(p.schedule);
        inWindowOf("CreateByDocs", [&](QWidget* orders) {
            EXPECT_EQ(child<ui::DateField>(orders, QStringLiteral("cxDateEdit1"))->date(), p.from);
            EXPECT_EQ(child<ui::DateField>(orders, QStringLiteral("cxDateEdit2"))->date(), p.to);
            click(orders, "BtnLastRecord");  // nothing listed yet: stays open
            EXPECT_TRUE(orders->isVisible());
        });
    }
    // Opening the window and pressing the button with an empty list must not have written any
    // rows.
    EXPECT_EQ(scheduleRows(2), 0);

    // The loop ended on schedule 2, so schedule 1 has to be selected again before the orders are
    // added.
    selectSchedule(1);
    inWindowOf("CreateByDocs", [&](QWidget* orders) {
        click(orders, "BtnRefresh");
        EXPECT_EQ(child<ui::FilterGrid>(orders, QStringLiteral("cxGrid1"))->rows().size(), 1);
        // The same button that did nothing on an empty list now adds the one listed order and
        // closes the window.
        click(orders, "BtnLastRecord");
        EXPECT_FALSE(orders->isVisible());
    });
    // Two rows from the start plus one from the order. The grid is counted as well, to show that
    // it was reloaded after the window closed.
    EXPECT_EQ(scheduleRows(1), 3);
    EXPECT_EQ(rowsGrid().rows().size(), 3);
}
