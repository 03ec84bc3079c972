// Corrections of the vacation-schedule windows found in use, each tried as a
// clerk would: a date that is no date, the header's period as stored, Enter
// in every field, the pane after a deletion, the orders of the period shown,
// Escape in the main window, view-only mode, the reasons of a failed save and
// two clerks saving one record.

#include "tests/vacplan/VacplanWindowsFixture.h"

#include "common/ui/DateField.h"
#include "vacplan/ui/OrdersFillWindow.h"
#include "vacplan/ui/ScheduleHeaderEditor.h"
#include "vacplan/ui/VacationCheckWindow.h"
#include "vacplan/ui/VacationEntryEditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <functional>

using namespace vdm;
using namespace vdm::test;

class VacplanCorrections : public VacplanWindows {
protected:
    // Opens the entry editor on row `rowId` of the current schedule and runs
    // `inEditor` in it; `message` receives the one message it causes, if any.
    void inEntryEditor(int rowId, const std::function<void(vacplan::VacationEntryEditor&)>& inEditor,
                       QString* message = nullptr) {
        ASSERT_TRUE(main().rowsGrid->selectWhere(QStringLiteral("ID"), rowId));
        vacplan::VacationEntryEditor& editor = *windows->entryEditor;
        ModalScript script;
        script.then([&](QWidget*) {
            inEditor(editor);
            if (editor.isVisible()) editor.reject();
        });
        if (message) script.then(readMessage(*message));
        QTest::mouseClick(main().editRowButton, Qt::LeftButton);
        EXPECT_TRUE(script.finished());
    }

    db::Row storedRow(int id) {
        return t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=?"), {id}).first();
    }
    db::Row storedHeader(int id) {
        return t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=?"), {id}).first();
    }
};

TEST_F(VacplanCorrections, EntryEditorRefusesADateThatIsNoDate) {
    for (const char* typed : {"31.02.2026", "12.07.20"}) {
        SCOPED_TRACE(typed);
        t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET PLAN_DATE='01.07.2026', FAKT_DATE='06.07.2026' WHERE ID=1"));
        selectSchedule(1);
        main().ReloadRows();
        QString message;
        inEntryEditor(
            1,
            [&](vacplan::VacationEntryEditor& editor) {
                editor.plannedDateField->setText(QString::fromLatin1(typed));
                QTest::mouseClick(editor.saveButton, Qt::LeftButton);
                EXPECT_TRUE(editor.isVisible());
                EXPECT_EQ(editor.focusWidget(), editor.plannedDateField);
                EXPECT_EQ(storedRow(1)[u"PLAN_DATE"].toDate(), QDate(2026, 7, 1));  // nothing written
                // Emptied, the field means "no date" and saves so.
                editor.plannedDateField->clear();
                QTest::mouseClick(editor.saveButton, Qt::LeftButton);
                EXPECT_FALSE(editor.isVisible());
            },
            &message);
        EXPECT_TRUE(message.contains(QStringLiteral("«Запланированная дата»"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(typed))) << message.toStdString();
        EXPECT_TRUE(storedRow(1).isNull(u"PLAN_DATE"));
        EXPECT_EQ(storedRow(1)[u"FAKT_DATE"].toDate(), QDate(2026, 7, 6));
    }
}

TEST_F(VacplanCorrections, HeaderEditorRefusesADateThatIsNoDate) {
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    struct Case {
        const char* caption;
        ui::DateField* field;
        const char* typed;
    };
    for (const Case& c :
         {Case{"Дата составления", editor.compiledDateField, "12.07.20"},
          Case{"Дата утверждения", editor.approvedDateField, "31.02.2026"},
          Case{"от (мнение выборного профсоюзного органа)", editor.approvalOrderDateField, "30.02.2026"}}) {
        SCOPED_TRACE(c.caption);
        editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::EditSchedule;
        editor.EditedScheduleID = 2;
        editor.show();
        editor.yearSpin->setValue(2026);
        c.field->setText(QString::fromLatin1(c.typed));
        const QString message = clickForMessage(editor.saveButton);
        EXPECT_EQ(message, QStringLiteral("В поле «%1» указана несуществующая или неполная дата «%2». Исправьте дату "
                                          "или очистите поле.")
                               .arg(QString::fromUtf8(c.caption), QString::fromLatin1(c.typed)));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.focusWidget(), c.field);
        EXPECT_EQ(storedHeader(2)[u"UTVERJD_DATE"].toDate(), QDate(2026, 4, 1));
        EXPECT_EQ(storedHeader(2)[u"DOC_DATE"].toDate(), QDate(2026, 3, 1));
        editor.reject();
    }
    // An emptied approval date stores no date.
    editor.EditedScheduleID = 2;
    editor.show();
    editor.yearSpin->setValue(2026);
    editor.approvedDateField->clear();
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(storedHeader(2).isNull(u"UTVERJD_DATE"));
}

TEST_F(VacplanCorrections, HeaderShowsThePeriodAsStoredAndKeepsItWhenUntouched) {
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    struct Case {
        const char* name;
        int isYear;
        const char* forYear;
        int month;  // the month shown (index), for a monthly schedule
        int year;   // the year shown, for a yearly one
    };
    const std::vector<Case> cases = {
        {"month in lower case", 1, "май", 4, 0},
        {"month in capitals", 1, "ДЕКАБРЬ", 11, 0},
        {"year beyond 9999", 0, "12345", 0, 12345},
        {"year below 0", 0, "-7", 0, -7},
        {"year with a space after it", 0, "2026 ", 0, 2026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET IS_YEAR=?, FOR_YEAR=? WHERE ID=2"),
                       {c.isYear, QString::fromUtf8(c.forYear)});
        editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::EditSchedule;
        editor.EditedScheduleID = 2;
        editor.show();
        EXPECT_EQ(editor.monthRadio->isChecked(), c.isYear == 1);
        if (c.isYear == 1) {
            EXPECT_EQ(editor.monthBox->currentIndex(), c.month);
            editor.yearSpin->setValue(2026);  // the year field is checked for monthly schedules too
        } else {
            EXPECT_EQ(editor.yearSpin->value(), c.year);
        }
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(storedHeader(2)[u"FOR_YEAR"].toString(), QString::fromUtf8(c.forYear));
    }
    // A month chosen anew is stored by its name.
    t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET IS_YEAR=1, FOR_YEAR='май' WHERE ID=2"));
    editor.EditedScheduleID = 2;
    editor.show();
    editor.monthBox->setCurrentIndex(5);
    editor.yearSpin->setValue(2026);
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_EQ(storedHeader(2)[u"FOR_YEAR"].toString(), QStringLiteral("Июнь"));
}

TEST_F(VacplanCorrections, EnterMovesOnFromSpinBoxesAndRadioButtons) {
    auto walk = [](QWidget& window, const std::vector<QWidget*>& chain) {
        chain.front()->setFocus();
        for (size_t i = 1; i < chain.size(); ++i) {
            SCOPED_TRACE(chain[i - 1]->objectName().toStdString());
            QTest::keyClick(window.focusWidget(), Qt::Key_Return);
            EXPECT_EQ(window.focusWidget(), chain[i]);
        }
    };
    vacplan::ScheduleHeaderEditor& header = *windows->headerEditor;
    header.EditorMode = vacplan::ScheduleHeaderEditor::Mode::NewSchedule;
    header.show();
    walk(header, {header.compiledDateField, header.yearRadio, header.monthRadio, header.yearSpin, header.monthBox,
                  header.approvedDateField});
    header.reject();

    vacplan::VacationEntryEditor& entry = *windows->entryEditor;
    entry.show();
    walk(entry, {entry.daysSpin, entry.mainDaysSpin, entry.extraDaysSpin, entry.plannedDateField});
    entry.reject();
}

TEST_F(VacplanCorrections, EnterOnTheFocusedSaveButtonSaves) {
    // From "Примечание" Enter moves to "Сохранить", and the next Enter saves.
    selectSchedule(1);
    inEntryEditor(1, [&](vacplan::VacationEntryEditor& editor) {
        editor.commentEdit->setFocus();
        editor.commentEdit->setText(QStringLiteral("с клавиатуры"));
        QTest::keyClick(editor.commentEdit, Qt::Key_Return);
        ASSERT_EQ(editor.focusWidget(), editor.saveButton);
        QTest::keyClick(editor.saveButton, Qt::Key_Return);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(storedRow(1)[u"COMMENT"].toString(), QStringLiteral("с клавиатуры"));

    // Enter on the focused "Да" of a question answers yes.
    ModalScript script;
    script.then([](QWidget* w) {
        auto* yes = w->findChild<QPushButton*>(QStringLiteral("cxButton1"));
        yes->setFocus();
        QTest::keyClick(yes, Qt::Key_Return);
    });
    QTest::mouseClick(main().deleteRowButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(scheduleRows(1), 1);
}

TEST_F(VacplanCorrections, DeletingAScheduleShowsTheOneThatBecameCurrent) {
    // The list runs by FOR_YEAR descending: "Май" (schedule 2) before "2026" (schedule 1).
    selectSchedule(2);
    {
        ModalScript script;
        script.then(answer(true));
        QTest::mouseClick(main().deleteScheduleButton, Qt::LeftButton);
    }
    EXPECT_EQ(main().CurrentScheduleID(), 1);
    EXPECT_EQ(main().rowsPane->title(), QStringLiteral("Работа с графиком №7 за 2026"));
    EXPECT_EQ(main().rowsGrid->rows().size(), 2);
    {
        ModalScript script;
        script.then(answer(true));
        QTest::mouseClick(main().deleteScheduleButton, Qt::LeftButton);
    }
    EXPECT_EQ(main().CurrentScheduleID(), 0);
    EXPECT_EQ(main().rowsPane->title(), QStringLiteral("Работа с графиком № за "));
    EXPECT_EQ(main().rowsGrid->rows().size(), 0);
}

TEST_F(VacplanCorrections, OrdersWindowNeverAddsTheOrdersOfAPeriodNotShown) {
    addVacationOrder();
    vacplan::OrdersFillWindow& orders = *windows->ordersWindow;
    selectSchedule(1);
    QString message;
    ModalScript script;
    script
        .then([&](QWidget*) {
            QTest::mouseClick(orders.refreshButton, Qt::LeftButton);
            ASSERT_EQ(orders.ordersGrid->rows().size(), 1);
            // Typed over with no date: the list of the old period goes at once.
            orders.periodStartField->setText(QStringLiteral("31.02.2026"));
            EXPECT_EQ(orders.ordersGrid->rows().size(), 0);
            QTest::mouseClick(orders.refreshButton, Qt::LeftButton);  // names the field
            EXPECT_EQ(orders.ordersGrid->rows().size(), 0);
            QTest::mouseClick(orders.chooseButton, Qt::LeftButton);
            EXPECT_TRUE(orders.isVisible());
            // Listed again, then another end typed: nothing of the old list is added.
            orders.periodStartField->setDate(QDate(2026, 1, 1));
            QTest::mouseClick(orders.refreshButton, Qt::LeftButton);
            ASSERT_EQ(orders.ordersGrid->rows().size(), 1);
            orders.periodEndField->setDate(QDate(2026, 6, 30));
            EXPECT_EQ(orders.ordersGrid->rows().size(), 0);
            QTest::mouseClick(orders.chooseButton, Qt::LeftButton);
            EXPECT_TRUE(orders.isVisible());
            // Back to the period listed: still nothing until "Обновить".
            orders.periodEndField->setDate(QDate(2026, 12, 31));
            EXPECT_EQ(orders.ordersGrid->rows().size(), 0);
            QTest::mouseClick(orders.refreshButton, Qt::LeftButton);
            EXPECT_EQ(orders.ordersGrid->rows().size(), 1);
            orders.reject();
        })
        .then(readMessage(message));
    QTest::mouseClick(main().fillFromOrdersButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(message.contains(QStringLiteral("«Период с»"))) << message.toStdString();
    EXPECT_EQ(scheduleRows(1), 2);

    // Opened for another schedule whose period differs, the list of 2026 is gone.
    if (QDate::currentDate() != QDate(2026, 12, 31)) {
        selectSchedule(2);
        ModalScript reopened;
        reopened.then([&](QWidget*) {
            EXPECT_EQ(orders.ordersGrid->rows().size(), 0);
            QTest::mouseClick(orders.chooseButton, Qt::LeftButton);
            orders.reject();
        });
        QTest::mouseClick(main().fillFromOrdersButton, Qt::LeftButton);
        EXPECT_TRUE(reopened.finished());
        EXPECT_EQ(scheduleRows(2), 0);
    }
}

TEST_F(VacplanCorrections, EscapeDoesNotEndTheRun) {
    QTest::keyClick(&main(), Qt::Key_Escape);
    EXPECT_TRUE(main().isVisible());
    QTest::keyClick(main().rowsGrid->view(), Qt::Key_Escape);
    EXPECT_TRUE(main().isVisible());
    main().close();  // the close box
    EXPECT_FALSE(main().isVisible());
}

TEST_F(VacplanCorrections, ViewOnlyLocksWhatChangesTheScheduleButNotTheOrderDocument) {
    addVacationOrder();
    reopenAs(kViewer);
    for (QAction* item : {main().notificationAction, main().deleteRowAction, main().deleteAllRowsAction})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(main().editRowAction->isEnabled());  // the editor opens; its save is locked
    EXPECT_FALSE(windows->entryEditor->saveButton->isEnabled());
    EXPECT_TRUE(main().createOrderAction->isEnabled());
    EXPECT_TRUE(main().createOrderButton->isEnabled());

    // "Создать приказ об отпуске" in the context menu asks for the order as its toolbar twin does.
    selectSchedule(1);
    ASSERT_TRUE(main().rowsGrid->selectWhere(QStringLiteral("ID"), 2));
    for (const std::function<void()>& ask :
         std::vector<std::function<void()>>{[&] { main().createOrderAction->trigger(); },
                                            [&] { QTest::mouseClick(main().createOrderButton, Qt::LeftButton); }}) {
        ModalScript script;
        script.then([](QWidget* w) { w->close(); });
        ask();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(readHostFile(QStringLiteral("outside-calls.log")),
              QStringLiteral("CreateDocVacplan(6, 3, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0.0 (30.12.1899), 0.0 (30.12.1899))\n")
                  .repeated(2));

    // The orders window lists the orders but adds none of them.
    vacplan::OrdersFillWindow& orders = *windows->ordersWindow;
    ModalScript script;
    script.then([&](QWidget*) {
        QTest::mouseClick(orders.refreshButton, Qt::LeftButton);
        EXPECT_EQ(orders.ordersGrid->rows().size(), 1);
        EXPECT_FALSE(orders.chooseButton->isEnabled());
        QTest::mouseClick(orders.chooseButton, Qt::LeftButton);
        orders.reject();
    });
    QTest::mouseClick(main().fillFromOrdersButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(scheduleRows(1), 2);
}

TEST_F(VacplanCorrections, FailedEntrySaveNamesTheReasonAndIsLogged) {
    const QString failed = QStringLiteral("Не удалось сохранить запись графика отпусков!\n");
    auto saveComment = [&](const QString& comment,
                           const std::function<void(const std::function<void()>&)>& around = {}) {
        selectSchedule(1);
        QString message;
        inEntryEditor(
            1,
            [&](vacplan::VacationEntryEditor& editor) {
                editor.commentEdit->setText(comment);
                auto click = [&] { QTest::mouseClick(editor.saveButton, Qt::LeftButton); };
                if (around)
                    around(click);
                else
                    click();
                EXPECT_TRUE(editor.isVisible());
            },
            &message);
        return message;
    };

    // A character Windows-1251 cannot hold.
    QString message = saveComment(QStringLiteral("Согласовано ✓"));
    EXPECT_TRUE(message.startsWith(failed)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Windows-1251"))) << message.toStdString();
    EXPECT_TRUE(readHostFile(QStringLiteral("vdm-errors.log")).contains(QStringLiteral("Windows-1251")));

    // Another user's lock (a short wait for it).
    reopenAs(kClerk, QStringLiteral("lock_timeout=1\n"));
    message = saveComment(QStringLiteral("моё"), [&](const std::function<void()>& click) {
        t.db().change([&](db::WriteUnit& other) {
            other.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET DAY_OSN=7 WHERE ID=1"));
            click();
        });
    });
    EXPECT_TRUE(message.startsWith(failed)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("изменяет другой пользователь"))) << message.toStdString();

    // A text longer than the column of this database holds.
    windows.reset();
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR DROP COMMENT"));
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR ADD COMMENT VARCHAR(10)"));
    reopenAs(kClerk);
    message = saveComment(QStringLiteral("примечание длиннее десяти букв"));
    EXPECT_TRUE(message.startsWith(failed + QStringLiteral("Текст «примечание длиннее десяти букв» не помещается в "
                                                           "поле «COMMENT»: оно вмещает не больше 10 символов")))
        << message.toStdString();
    EXPECT_TRUE(storedRow(1).isNull(u"COMMENT"));
}

// Another user's change of another field goes in beside ours at once; a
// change of the same field refuses the save, keeps our typing, names the
// field, and a second "Сохранить" writes ours on purpose.
TEST_F(VacplanCorrections, EntryEditorKeepsTheTypingOverAnotherUsersChange) {
    struct Case {
        const char* name;
        bool sameField;  // we change the comment the other user changed
    };
    for (const Case& c : {Case{"another field", false}, Case{"the same field", true}}) {
        SCOPED_TRACE(c.name);
        t.db().execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COMMENT=NULL, COUNT_DAY=NULL WHERE ID=1"));
        main().ReloadRows();
        selectSchedule(1);
        QString message;
        inEntryEditor(
            1,
            [&](vacplan::VacationEntryEditor& editor) {
                // Clerk A saves a comment while B (here) has the row open.
                t.db().execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COMMENT='согласовано' WHERE ID=1"));
                editor.daysSpin->setValue(28);
                if (c.sameField) editor.commentEdit->setText(QStringLiteral("перенести"));
                QTest::mouseClick(editor.saveButton, Qt::LeftButton);
                if (!c.sameField) {
                    EXPECT_FALSE(editor.isVisible());
                    return;
                }
                EXPECT_TRUE(editor.isVisible());
                EXPECT_EQ(editor.commentEdit->text(), QStringLiteral("перенести"));  // the typing stays
                EXPECT_EQ(editor.daysSpin->value(), 28);
                const db::Row stored = storedRow(1);
                EXPECT_TRUE(stored.isNull(u"COUNT_DAY"));
                EXPECT_EQ(stored[u"COMMENT"].toString(), QStringLiteral("согласовано"));
                QTest::mouseClick(editor.saveButton, Qt::LeftButton);
                EXPECT_FALSE(editor.isVisible());
            },
            c.sameField ? &message : nullptr);
        const db::Row stored = storedRow(1);
        EXPECT_EQ(stored[u"COUNT_DAY"].toInt(), 28);
        if (!c.sameField) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_EQ(stored[u"COMMENT"].toString(), QStringLiteral("согласовано"));
            continue;
        }
        EXPECT_TRUE(
            message.contains(QStringLiteral("«Примечание»: у другого пользователя «согласовано», у Вас "
                                            "«перенести»")))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Количество дней"))) << message.toStdString();
        EXPECT_EQ(stored[u"COMMENT"].toString(), QStringLiteral("перенести"));
    }
}

TEST_F(VacplanCorrections, HeaderEditorKeepsTheTypingOverAnotherUsersChange) {
    t.fill(QStringLiteral("UPDATE OTP_GRAF_H SET DOC_DATE='01.12.2025' WHERE ID=1"));
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::EditSchedule;
    editor.EditedScheduleID = 1;
    editor.show();
    // Another field: both go in with one "Сохранить".
    t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET RUK_FIO='Сидоров С.С.' WHERE ID=1"));
    editor.numberEdit->setText(QStringLiteral("7-бис"));
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("7-бис"));
    EXPECT_EQ(storedHeader(1)[u"RUK_FIO"].toString(), QStringLiteral("Сидоров С.С."));

    // The same field: refused, our number kept, the other user's head shown.
    editor.show();
    t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET DOC_NUM='8', RUK_FIO='Петров П.П.' WHERE ID=1"));
    editor.numberEdit->setText(QStringLiteral("9"));
    const QString message = clickForMessage(editor.saveButton);
    EXPECT_TRUE(message.contains(QStringLiteral("«Номер графика»: у другого пользователя «8», у Вас «9»")))
        << message.toStdString();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.numberEdit->text(), QStringLiteral("9"));
    EXPECT_EQ(editor.directorNameEdit->text(), QStringLiteral("Петров П.П."));
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("8"));

    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("9"));
    EXPECT_EQ(storedHeader(1)[u"RUK_FIO"].toString(), QStringLiteral("Петров П.П."));
}

TEST_F(VacplanCorrections, HeaderEditorFailureIsShownAndLogged) {
    t.fill(QStringLiteral("UPDATE OTP_GRAF_H SET DOC_DATE='01.12.2025' WHERE ID=1"));
    reopenAs(kClerk, QStringLiteral("lock_timeout=1\n"));
    vacplan::ScheduleHeaderEditor& editor = *windows->headerEditor;
    editor.EditorMode = vacplan::ScheduleHeaderEditor::Mode::EditSchedule;
    editor.EditedScheduleID = 1;
    editor.show();
    editor.numberEdit->setText(QStringLiteral("7-бис"));
    QString shown;
    t.db().change([&](db::WriteUnit& other) {
        other.execute(QStringLiteral("UPDATE OTP_GRAF_H SET RUK_FIO='Сидоров С.С.' WHERE ID=1"));
        ModalScript script;
        script.then([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            shown = box ? box->text() : QStringLiteral("not a message box: ") + messageOf(w);
            w->close();
        });
        QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("DbError : "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("изменяет другой пользователь"))) << shown.toStdString();
    EXPECT_TRUE(
        readHostFile(QStringLiteral("vdm-errors.log")).contains(QStringLiteral("изменяет другой пользователь")));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("7"));
    editor.reject();
}

TEST_F(VacplanCorrections, CheckStoppedByADatabaseErrorShowsWhatWasDoneAndTheError) {
    windows.reset();
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR DROP FIO"));
    reopenAs(kClerk);
    selectSchedule(1);
    vacplan::VacationCheckWindow& check = *windows->checkWindow;
    QStringList report;
    ModalScript script;
    script.then([&](QWidget*) {
        report = check.reportEdit->toPlainText().split(QLatin1Char('\n'));
        check.reject();
    });
    QTest::mouseClick(main().checkButton, Qt::LeftButton);
    EXPECT_TRUE(script.finished());
    ASSERT_GE(report.size(), 3);
    EXPECT_EQ(report[0], QStringLiteral("Проверка началась!"));
    EXPECT_EQ(report[1], QStringLiteral("Проверка прервана из-за ошибки базы данных:"));
    const QString error = report.mid(2).join(QLatin1Char('\n'));  // the server's text, over several lines
    EXPECT_TRUE(error.contains(QStringLiteral("FIO"))) << error.toStdString();
    EXPECT_TRUE(readHostFile(QStringLiteral("vdm-errors.log")).contains(QStringLiteral("FIO")));
}
