// The vacation-schedule windows on a real database: the header editor, the
// rows workspace's filters and deletions, adding all employees and the entry
// editor.

#include "tests/vacplan/VacplanWindowsFixture.h"

#include "common/ui/DateField.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/LookupTree.h"
#include "vacplan/ui/OrdersFillWindow.h"
#include "vacplan/ui/PrintSelectionWindow.h"
#include "vacplan/ui/ScheduleHeaderEditor.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacationCheckWindow.h"
#include "vacplan/ui/VacationEntryEditor.h"
#include "vacplan/ui/VacplanWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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

TEST_F(VacplanWindows, NewScheduleProposesNextYearAndTheOrganisationsOfficers) {
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::NewSchedule;
    editor.show();
    EXPECT_EQ(editor.yearSpin->value(), QDate::currentDate().year() + 1);
    EXPECT_EQ(editor.organizationEdit->text(), QStringLiteral("Вектор"));  // short name: LIC is empty
    EXPECT_EQ(editor.directorNameEdit->text(), QStringLiteral("Иванов И.И."));

    EXPECT_EQ(clickForMessage(editor.saveButton), QStringLiteral("Не выбрана дата составления графика!"));
    editor.compiledDateField->setDate(QDate(2026, 12, 1));
    EXPECT_EQ(clickForMessage(editor.saveButton), QStringLiteral("Не задан номер графика!"));
    EXPECT_EQ(editor.focusWidget(), editor.numberEdit);
    editor.numberEdit->setText(QStringLiteral("12'А"));
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.numberEdit->text().isEmpty());  // emptied on close

    const db::Rows saved =
        t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE DOC_NUM=?"), {QStringLiteral("12'А")});
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first()[u"FOR_YEAR"].toString(), QString::number(QDate::currentDate().year() + 1));
    EXPECT_EQ(saved.first()[u"KADR_FIO"].toString(), QStringLiteral("Петрова П.П."));
    EXPECT_EQ(saved.first()[u"REKV_ORG_ID"].toInt(), kOrg);
    EXPECT_TRUE(saved.first().isNull(u"UTVERJD_DATE"));
}

TEST_F(VacplanWindows, MonthlyScheduleReopensAsMonthAndNeedsAYear) {
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::EditSchedule;
    editor.EditedScheduleID = 2;
    editor.show();
    EXPECT_TRUE(editor.monthRadio->isChecked());
    EXPECT_EQ(editor.monthBox->currentText(), QStringLiteral("Май"));
    EXPECT_EQ(editor.yearSpin->value(), 0);
    EXPECT_EQ(editor.approvedDateField->date(), QDate(2026, 4, 1));
    EXPECT_EQ(clickForMessage(editor.saveButton), QStringLiteral("Не выбран год на который составляется график!"));

    editor.yearSpin->setValue(2026);
    editor.approvedDateField->clear();  // a date entered by mistake is removed
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    const db::Row row = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=2")).first();
    EXPECT_EQ(row[u"FOR_YEAR"].toString(), QStringLiteral("Май"));
    EXPECT_EQ(row[u"IS_YEAR"].toInt(), 1);
    EXPECT_TRUE(row.isNull(u"UTVERJD_DATE"));
    EXPECT_EQ(row[u"DOC_DATE"].toDate(), QDate(2026, 3, 1));
}

TEST_F(VacplanWindows, OrganisationComesBackFromTheOrganizationsModule) {
    t.fill(QStringLiteral(
        "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, FIO_RUK) VALUES (5, 'АО Второе', 'Второе', 'Сидоров С.С.')"));
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::NewSchedule;
    editor.show();
    // The list window belongs to liborgs: reach it through Qt's own classes.
    auto chooseRow = [](const QString& shortName) {
        return [shortName](QWidget* w) {
            auto* view = w->findChild<QWidget*>(QStringLiteral("cxGrid1DBTableView1"))->findChild<QTableView*>();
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
        int expectedTag;
        QString expectedName;
    };
    const std::vector<Case> cases = {
        {"chosen", chooseRow(QStringLiteral("Второе")), 5, QStringLiteral("Второе")},
        {"exit",
         [](QWidget* w) {
             QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("BtnError")), Qt::LeftButton);
         },
         5, QStringLiteral("Второе")},
        {"closed another way", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Rejected); }, 5,
         QStringLiteral("Второе")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        script.then(c.leave);
        QTest::mouseClick(editor.organizationPickButton, Qt::LeftButton);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(editor.RequisitesOrgID, c.expectedTag);
        EXPECT_EQ(editor.organizationEdit->text(), c.expectedName);
        EXPECT_EQ(editor.directorNameEdit->text(), QStringLiteral("Сидоров С.С."));
    }
    editor.reject();
}

TEST_F(VacplanWindows, FiltersNarrowTheRowsAndDeleteAllIgnoresThem) {
    selectSchedule(1);
    EXPECT_EQ(main().rowsGrid->rows().size(), 2);
    EXPECT_EQ(main().rowsPane->title(), QStringLiteral("Работа с графиком №7 за 2026"));

    // Employee filter through the picker: the genitive name is shown.
    ModalScript pick;
    pick.then([&](QWidget* w) {
        auto& picker = *static_cast<ui::EmployeePicker*>(w);
        picker.SelectedID = 1;
        picker.close();
    });
    QTest::mouseClick(main().employeeFilterPickButton, Qt::LeftButton);
    EXPECT_EQ(main().employeeFilterEdit->text(), QStringLiteral("Д'Артаньяна Шарля"));
    EXPECT_TRUE(main().employeeFilterBox->isChecked());
    EXPECT_EQ(main().rowsGrid->rows().size(), 1);

    // The position tree holds the organisation's own staffing, none of organisation 4's.
    QStringList positions;
    const QAbstractItemModel& tree = *main().positionFilterTree->tree()->model();
    std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int r = 0; r < tree.rowCount(parent); ++r) {
            positions << tree.index(r, 0, parent).data().toString();
            collect(tree.index(r, 0, parent));
        }
    };
    collect(QModelIndex());
    positions.sort();
    EXPECT_EQ(positions, (QStringList{QStringLiteral("Бухгалтер"), QStringLiteral("Вектор"), QStringLiteral("Токарь"),
                                      QStringLiteral("Цех")}));

    // The branch of the department "Цех" holds the turner; with both filters one row stays.
    main().positionFilterTree->showPopup();
    main().positionFilterTree->setCurrentId(2);
    QTest::keyClick(main().positionFilterTree->tree(), Qt::Key_Escape);  // Escape still applies the node
    EXPECT_EQ(main().ShtatFilterIDs, (QList<int>{2, 3}));
    EXPECT_TRUE(main().positionFilterBox->isChecked());
    EXPECT_EQ(main().rowsGrid->rows().size(), 1);
    main().employeeFilterBox->setChecked(false);
    EXPECT_EQ(main().rowsGrid->rows().size(), 1);
    main().positionFilterTree->showPopup();
    main().positionFilterTree->setCurrentId(4);
    main().positionFilterTree->hidePopup();
    EXPECT_EQ(main().rowsGrid->rows().size(), 1);
    EXPECT_EQ((*main().rowsGrid->currentRow())[u"FIO"].toString(), QStringLiteral("Борисова Анна"));

    ModalScript confirm;
    confirm.then(answer(true));
    main().deleteAllRowsAction->trigger();
    EXPECT_EQ(scheduleRows(1), 0);
}

TEST_F(VacplanWindows, AddAllEmployeesIsAllOrNothing) {
    selectSchedule(1);
    main().addAllAction->trigger();
    EXPECT_EQ(scheduleRows(1), 4);

    // A row the database refuses: none of this command's rows stays, and the user is told.
    t.fill(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"));
    t.fill(
        QStringLiteral("SET TERM ^ ;"
                       "CREATE TRIGGER REFUSE_BORISOVA FOR OTP_GRAF_STR BEFORE INSERT AS BEGIN "
                       "IF (NEW.FIO = 'Борисова Анна') THEN EXCEPTION E_REFUSED; END^"));
    QString message;
    {
        ModalScript script;
        script.then(readMessage(message));
        main().addAllAction->trigger();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось добавить сотрудников! Ни один сотрудник не добавлен")))
        << message.toStdString();
    EXPECT_EQ(scheduleRows(1), 4);
}

TEST_F(VacplanWindows, EntryEditorShowsZeroForNullAndStoresWhatIsTyped) {
    selectSchedule(1);
    ASSERT_TRUE(main().rowsGrid->selectWhere(QStringLiteral("ID"), 2));
    vacplan::VacationEntryEditor& editor = *windows->entryEditor;
    ModalScript script;
    script.then([&](QWidget*) {
        EXPECT_EQ(editor.mainDaysSpin->value(), 0);
        EXPECT_EQ(editor.nameLabel->text(), QStringLiteral("Борисова Анна"));
        EXPECT_FALSE(editor.plannedDateField->hasDate());
        editor.daysSpin->setValue(28);
        editor.plannedDateField->setDate(QDate(2026, 7, 6));
        editor.commentEdit->setText(QStringLiteral("по заявлению 'срочно'"));
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    });
    QTest::mouseClick(main().editRowButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    const db::Row row = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=2")).first();
    EXPECT_EQ(row[u"COUNT_DAY"].toInt(), 28);
    EXPECT_EQ(row[u"DAY_OSN"].toInt(), 0);
    EXPECT_EQ(row[u"PLAN_DATE"].toDate(), QDate(2026, 7, 6));
    EXPECT_EQ(row[u"COMMENT"].toString(), QStringLiteral("по заявлению 'срочно'"));
    EXPECT_EQ((*main().rowsGrid->currentRow())[u"ID"].toInt(), 2);  // the edited row is current again
}

TEST_F(VacplanWindows, PrintAsksThePrintModuleForTheChosenForm) {
    selectSchedule(1);
    vacplan::PrintSelectionWindow& print = *windows->printWindow;
    auto closeOutsideWindow = [](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("PrintPreview"));  // the print module's preview
        w->close();
    };

    // Whole schedule.
    {
        ModalScript script;
        script
            .then([&](QWidget*) {
                EXPECT_TRUE(print.wholeScheduleRadio->isChecked());
                EXPECT_FALSE(print.departmentBox->isEnabled());
                EXPECT_EQ(print.departmentBox->count(), 1);  // "Цех"
                QTest::mouseClick(print.continueButton, Qt::LeftButton);
            })
            .then(closeOutsideWindow);
        QTest::mouseClick(main().printButton, Qt::LeftButton);
        EXPECT_TRUE(script.finished());
    }
    // One department: first without a choice, then with one.
    print.show();
    print.departmentRadio->setChecked(true);
    EXPECT_TRUE(print.departmentBox->isEnabled());
    EXPECT_EQ(clickForMessage(print.continueButton), QStringLiteral("Не выбрано подразделение!"));
    EXPECT_TRUE(print.isVisible());
    print.departmentBox->setCurrentIndex(0);
    {
        ModalScript script;
        script.then(closeOutsideWindow);
        QTest::mouseClick(print.continueButton, Qt::LeftButton);
    }
    EXPECT_FALSE(print.isVisible());
    EXPECT_EQ(
        readHostFile(QStringLiteral("outside-calls.log")),
        QStringLiteral("PrintDoc(5, 3, 7, 1, 1, 0, 0, 0, 0, 0, 0)\nPrintDoc(5, 3, 80, 1, 1, 2, 0, 0, 0, 0, 0)\n"));
}

TEST_F(VacplanWindows, CheckReportIsShownAndCopied) {
    t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET PLAN_DATE='01.07.2026', COUNT_DAY=14"));
    selectSchedule(1);
    vacplan::VacationCheckWindow& check = *windows->checkWindow;
    QString report;
    QString message;
    ModalScript script;
    script
        .then([&](QWidget*) {
            report = check.reportEdit->toPlainText();
            QTest::mouseClick(check.copyButton, Qt::LeftButton);
        })
        .then([&](QWidget* w) {
            message = messageOf(w);
            w->close();
            check.reject();
        });
    QTest::mouseClick(main().checkButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(report.startsWith(QStringLiteral("Проверка началась!\nПроверка должности : ")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("Проверка завершена!!")));
    EXPECT_EQ(message, QStringLiteral("Текст скопирован!"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), report);
}

TEST_F(VacplanWindows, OrdersWindowFillsTheScheduleOnlyWhenAsked) {
    addVacationOrder();
    vacplan::OrdersFillWindow& orders = *windows->ordersWindow;
    struct Period {
        int schedule;
        QDate from, to;
    };
    const QDate today = QDate::currentDate();
    for (const Period p : {Period{1, QDate(2026, 1, 1), QDate(2026, 12, 31)},
                           Period{2, QDate(today.year(), 1, 1), today}}) {  // a monthly schedule names no year
        selectSchedule(p.schedule);
        ModalScript script;
        script.then([&](QWidget*) {
            EXPECT_EQ(orders.periodStartField->date(), p.from);
            EXPECT_EQ(orders.periodEndField->date(), p.to);
            QTest::mouseClick(orders.chooseButton, Qt::LeftButton);  // nothing listed yet: stays open
            EXPECT_TRUE(orders.isVisible());
            orders.reject();
        });
        QTest::mouseClick(main().fillFromOrdersButton, Qt::LeftButton);
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(scheduleRows(2), 0);

    selectSchedule(1);
    ModalScript script;
    script.then([&](QWidget*) {
        QTest::mouseClick(orders.refreshButton, Qt::LeftButton);
        EXPECT_EQ(orders.ordersGrid->rows().size(), 1);
        QTest::mouseClick(orders.chooseButton, Qt::LeftButton);
    });
    QTest::mouseClick(main().fillFromOrdersButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(scheduleRows(1), 3);
    EXPECT_EQ(main().rowsGrid->rows().size(), 3);
}
