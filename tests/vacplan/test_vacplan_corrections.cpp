// Corrections of the vacation-schedule windows found in use, each tried as a
// clerk would: a date that is no date, the header's period as stored, Enter
// in every field, the pane after a deletion, the orders of the period shown,
// Escape in the main window, view-only mode, the reasons of a failed save and
// two clerks saving one record.

#include "tests/vacplan/VacplanWindowsFixture.h"

#include "common/ui/DateField.h"
#include "common/ui/FilterGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <functional>

using namespace vdm;
using namespace vdm::test;

// Adds direct reads of the two tables to the shared window fixture. The tests act through the
// windows and then compare with what is stored, so a value that is merely shown on screen does not
// pass for a saved one.
class VacplanCorrections : public VacplanWindows {
protected:
    // Reads afresh on each call, so it can be used both while an editor is open and after it has
    // closed. The row must exist, since the first row of the result is taken unconditionally.
    db::Row storedRow(int id) {
        return t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=?"), {id}).first();
    }
    db::Row storedHeader(int id) {
        return t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ID=?"), {id}).first();
    }
};

TEST_F(VacplanCorrections, EntryEditorRefusesADateThatIsNoDate) {
    // One date is complete but not in the calendar, the other breaks off within the year. The
    // field must treat neither as empty, which would quietly erase the stored date.
    for (const char* typed : {"31.02.2026", "12.07.20"}) {
        SCOPED_TRACE(typed);
        // Each pass ends with PLAN_DATE emptied, so both dates are put back before the next one.
        t.fill(QStringLiteral("UPDATE OTP_GRAF_STR SET PLAN_DATE='01.07.2026', FAKT_DATE='06.07.2026' WHERE ID=1"));
        selectSchedule(1);
        // The dates were changed behind the window's back, and on the second pass schedule 1 was
        // already selected, so the rows are read again explicitly.
        main().reloadRows();
        QString message;
        inEntryEditor(
            1,
            [&](QWidget* editor) {
                auto* planned = child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"));
                planned->setText(QString::fromLatin1(typed));
                click(editor, "cxButton1");
                EXPECT_TRUE(editor->isVisible());
                // The focus goes to the field at fault, so the clerk can correct it straight away.
                EXPECT_EQ(editor->focusWidget(), planned);
                EXPECT_EQ(storedRow(1)[u"PLAN_DATE"].toDate(), QDate(2026, 7, 1));  // nothing written
                // Emptied, the field means "no date" and saves so.
                planned->clear();
                click(editor, "cxButton1");
                EXPECT_FALSE(editor->isVisible());
            },
            &message);
        EXPECT_TRUE(message.contains(QStringLiteral("«Запланированная дата»"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(typed))) << message.toStdString();
        EXPECT_TRUE(storedRow(1).isNull(u"PLAN_DATE"));
        // The other date of the row was not touched in the editor and must come through both the
        // refusal and the save.
        EXPECT_EQ(storedRow(1)[u"FAKT_DATE"].toDate(), QDate(2026, 7, 6));
    }
}

// Each of the three date fields is tried alone, with the others as stored, so the message has to
// name exactly the field that was typed in.
TEST_F(VacplanCorrections, HeaderEditorRefusesADateThatIsNoDate) {
    struct Case {
        const char* caption;
        const char* field;
        const char* typed;
    };
    for (const Case& c :
         {Case{"Дата составления", "cxDateEdit1", "12.07.20"}, Case{"Дата утверждения", "cxDateEdit2", "31.02.2026"},
          Case{"от (мнение выборного профсоюзного органа)", "cxDateEdit3", "30.02.2026"}}) {
        SCOPED_TRACE(c.caption);
        inHeaderEditor(2, [&](QWidget* editor) {
            auto* field = child<ui::DateField>(editor, QString::fromLatin1(c.field));
            // Schedule 2 is a monthly one, yet its year field is checked on saving as well.
            // Without a valid year that check could stop the save in place of the date.
            child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"))->setValue(2026);
            field->setText(QString::fromLatin1(c.typed));
            const QString message = clickForMessage(child<QPushButton>(editor, QStringLiteral("cxButton1")));
            // The whole text is compared: it must quote the field's caption and the input just as
            // typed, not a date the field has made of it.
            EXPECT_EQ(message,
                      QStringLiteral("В поле «%1» указана несуществующая или неполная дата «%2». Исправьте дату "
                                     "или очистите поле.")
                          .arg(QString::fromUtf8(c.caption), QString::fromLatin1(c.typed)));
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->focusWidget(), field);
            // Read while the editor is still open: a refused save must not have written the other
            // fields either.
            EXPECT_EQ(storedHeader(2)[u"UTVERJD_DATE"].toDate(), QDate(2026, 4, 1));
            EXPECT_EQ(storedHeader(2)[u"DOC_DATE"].toDate(), QDate(2026, 3, 1));
        });
    }
    // An emptied approval date stores no date.
    inHeaderEditor(2, [&](QWidget* editor) {
        // The same setting of the year as above; here the save has to go through.
        child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"))->setValue(2026);
        child<ui::DateField>(editor, QStringLiteral("cxDateEdit2"))->clear();
        click(editor, "cxButton1");
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_TRUE(storedHeader(2).isNull(u"UTVERJD_DATE"));
}

// The stored period is free text, and the editor shows it through a month list or a number field.
// Opening and saving must not rewrite that text in the editor's own spelling.
TEST_F(VacplanCorrections, HeaderShowsThePeriodAsStoredAndKeepsItWhenUntouched) {
    struct Case {
        const char* name;
        // Despite its name, 1 marks a monthly schedule here, with the month's name in FOR_YEAR,
        // and 0 a yearly one.
        int isYear;
        const char* forYear;
        int month;  // the month shown (index), for a monthly schedule
        int year;   // the year shown, for a yearly one
    };
    // Months are given as list positions counted from zero, so "май" is 4 and "ДЕКАБРЬ" is 11. The
    // years 12345 and -7 need a number field whose range reaches that far, or they would be cut to
    // its limits and shown wrongly.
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
        inHeaderEditor(2, [&](QWidget* editor) {
            auto* year = child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"));
            // The second radio button is the monthly choice, so it must be checked exactly when
            // IS_YEAR is 1.
            EXPECT_EQ(child<QRadioButton>(editor, QStringLiteral("cxRadioButton2"))->isChecked(), c.isYear == 1);
            if (c.isYear == 1) {
                EXPECT_EQ(child<QComboBox>(editor, QStringLiteral("cxComboBox1"))->currentIndex(), c.month);
                year->setValue(2026);  // the year field is checked for monthly schedules too
            } else {
                EXPECT_EQ(year->value(), c.year);
            }
            click(editor, "cxButton1");
            EXPECT_FALSE(editor->isVisible());
        });
        // Compared character for character: "2026 " is shown as 2026 but must keep its space, and
        // "май" must not turn into "Май".
        EXPECT_EQ(storedHeader(2)[u"FOR_YEAR"].toString(), QString::fromUtf8(c.forYear));
    }
    // A month chosen anew is stored by its name.
    t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET IS_YEAR=1, FOR_YEAR='май' WHERE ID=2"));
    // Once the month really changes, the stored spelling no longer counts: position 5 gives "Июнь"
    // as the list writes it, although the old text was in lower case.
    inHeaderEditor(2, [&](QWidget* editor) {
        child<QComboBox>(editor, QStringLiteral("cxComboBox1"))->setCurrentIndex(5);
        child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"))->setValue(2026);
        click(editor, "cxButton1");
    });
    EXPECT_EQ(storedHeader(2)[u"FOR_YEAR"].toString(), QStringLiteral("Июнь"));
}

TEST_F(VacplanCorrections, EnterMovesOnFromSpinBoxesAndRadioButtons) {
    // Puts the focus on the first control and then sends Enter to whichever control has it, as a
    // keyboard would. One wrong step therefore throws off those after it as well; the trace names
    // the control that was being left.
    auto walk = [](QWidget* window, const std::vector<const char*>& chain) {
        child<QWidget>(window, QString::fromLatin1(chain.front()))->setFocus();
        for (size_t i = 1; i < chain.size(); ++i) {
            SCOPED_TRACE(chain[i - 1]);
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
            EXPECT_EQ(window->focusWidget(), child<QWidget>(window, QString::fromLatin1(chain[i])));
        }
    };
    inHeaderEditor(0, [&](QWidget* header) {
        // The chain crosses both radio buttons, the number field and the month list, and ends at
        // the approval date, which is only arrived at and not left.
        walk(header, {"cxDateEdit1", "cxRadioButton1", "cxRadioButton2", "cxSpinEdit1", "cxComboBox1", "cxDateEdit2"});
    });
    selectSchedule(1);
    inEntryEditor(1, [&](QWidget* entry) {
        walk(entry, {"cxSpinEdit1", "cxSpinEdit2", "cxSpinEdit3", "cxDateEdit1"});
    });
}

TEST_F(VacplanCorrections, EnterOnTheFocusedSaveButtonSaves) {
    // From "Примечание" Enter moves to "Сохранить", and the next Enter saves.
    selectSchedule(1);
    inEntryEditor(1, [&](QWidget* editor) {
        auto* comment = child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"));
        auto* save = child<QPushButton>(editor, QStringLiteral("cxButton1"));
        comment->setFocus();
        comment->setText(QStringLiteral("с клавиатуры"));
        QTest::keyClick(comment, Qt::Key_Return);
        // If the focus is elsewhere, the next Enter would test nothing. The assertion leaves only
        // this function, not the whole test.
        ASSERT_EQ(editor->focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(storedRow(1)[u"COMMENT"].toString(), QStringLiteral("с клавиатуры"));

    // Enter on the focused "Да" of a question answers yes.
    ModalScript script;
    // The answer has to be queued before the button is clicked, because the question is modal and
    // the click does not return until it is closed.
    script.then([](QWidget* w) {
        auto* yes = w->findChild<QPushButton*>(QStringLiteral("cxButton1"));
        yes->setFocus();
        QTest::keyClick(yes, Qt::Key_Return);
    });
    clickMain("cxButton7");
    EXPECT_TRUE(script.finished());
    // Schedule 1 starts with two rows, so one left shows that Enter was taken as a yes and that a
    // single row was deleted.
    EXPECT_EQ(scheduleRows(1), 1);
}

TEST_F(VacplanCorrections, DeletingAScheduleShowsTheOneThatBecameCurrent) {
    // The list runs by FOR_YEAR descending: "Май" (schedule 2) before "2026" (schedule 1).
    selectSchedule(2);
    {
        ModalScript script;
        script.then(answer(true));
        clickMain("cxButton2");
    }
    // The neighbour has become current without being clicked, and the title and rows below must
    // follow it, or the clerk would be working in the rows of a deleted schedule.
    EXPECT_EQ(main().currentScheduleId(), 1);
    EXPECT_EQ(rowsTitle(), QStringLiteral("Работа с графиком №7 за 2026"));
    EXPECT_EQ(rowsGrid().rows().size(), 2);
    {
        ModalScript script;
        script.then(answer(true));
        clickMain("cxButton2");
    }
    // With the last schedule gone the current ID is 0, the title keeps its wording with the number
    // and period blank, and no old row may stay in the grid.
    EXPECT_EQ(main().currentScheduleId(), 0);
    EXPECT_EQ(rowsTitle(), QStringLiteral("Работа с графиком № за "));
    EXPECT_EQ(rowsGrid().rows().size(), 0);
}

// The list belongs to the period it was fetched for. Any change of either date empties it, and
// only a refresh fills it again, so the button that adds orders can never act on a list that no
// longer matches the dates above it.
TEST_F(VacplanCorrections, OrdersWindowNeverAddsTheOrdersOfAPeriodNotShown) {
    addVacationOrder();
    selectSchedule(1);
    QString message;
    inWindowOf(
        "CreateByDocs",
        [&](QWidget* orders) {
            auto* start = child<ui::DateField>(orders, QStringLiteral("cxDateEdit1"));
            auto* end = child<ui::DateField>(orders, QStringLiteral("cxDateEdit2"));
            const ui::FilterGrid& listed = *child<ui::FilterGrid>(orders, QStringLiteral("cxGrid1"));
            // Lists the one order added above under the period the window opens with; the later
            // checks need this list in order to see it vanish.
            click(orders, "BtnRefresh");
            ASSERT_EQ(listed.rows().size(), 1);
            // Typed over with no date: the list of the old period goes at once.
            start->setText(QStringLiteral("31.02.2026"));
            EXPECT_EQ(listed.rows().size(), 0);
            click(orders, "BtnRefresh");  // names the field
            EXPECT_EQ(listed.rows().size(), 0);
            // With nothing listed there is nothing to add, so the window stays open and does not
            // close as if the job were done.
            click(orders, "BtnLastRecord");
            EXPECT_TRUE(orders->isVisible());
            // Listed again, then another end typed: nothing of the old list is added.
            start->setDate(QDate(2026, 1, 1));
            click(orders, "BtnRefresh");
            ASSERT_EQ(listed.rows().size(), 1);
            // Shortens the period to half a year. The list must go at the change itself, whether
            // or not the order would still fall within the new dates.
            end->setDate(QDate(2026, 6, 30));
            EXPECT_EQ(listed.rows().size(), 0);
            click(orders, "BtnLastRecord");
            EXPECT_TRUE(orders->isVisible());
            // Back to the period listed: still nothing until "Обновить".
            end->setDate(QDate(2026, 12, 31));
            // Returning to the earlier dates does not bring the earlier list back, since the
            // orders may have changed in the meantime.
            EXPECT_EQ(listed.rows().size(), 0);
            click(orders, "BtnRefresh");
            EXPECT_EQ(listed.rows().size(), 1);
        },
        &message);
    EXPECT_TRUE(message.contains(QStringLiteral("«Период с»"))) << message.toStdString();
    // Still the two rows from the start: none of the clicks on the add button put anything into
    // the schedule.
    EXPECT_EQ(scheduleRows(1), 2);

    // Opened for another schedule whose period differs, the list of 2026 is gone.
    if (QDate::currentDate() != QDate(2026, 12, 31)) {
        // Left out on 31.12.2026 itself, when the period offered could be the same as the one just
        // listed and the old list would not have to go.
        selectSchedule(2);
        inWindowOf("CreateByDocs", [&](QWidget* orders) {
            EXPECT_EQ(child<ui::FilterGrid>(orders, QStringLiteral("cxGrid1"))->rows().size(), 0);
            click(orders, "BtnLastRecord");
        });
        EXPECT_EQ(scheduleRows(2), 0);
    }
}

TEST_F(VacplanCorrections, EscapeDoesNotEndTheRun) {
    QTest::keyClick(&main(), Qt::Key_Escape);
    EXPECT_TRUE(main().isVisible());
    // Sent to the grid as well, because a key the focused child does not use travels up to the
    // window around it.
    QTest::keyClick(rowsGrid().view(), Qt::Key_Escape);
    EXPECT_TRUE(main().isVisible());
    // Only Escape is to be ignored. Closing the window in the ordinary way must still work.
    main().close();  // the close box
    EXPECT_FALSE(main().isVisible());
}

TEST_F(VacplanCorrections, ViewOnlyLocksWhatChangesTheScheduleButNotTheOrderDocument) {
    addVacationOrder();
    // The order is added before the window is reopened, while what the viewer may do is settled by
    // the rights it is opened with.
    reopenAs(kViewer);
    // These three change the schedule directly and are locked in the menu itself.
    for (const char* item : {"N7", "N9", "N10"}) EXPECT_FALSE(mainControl<QAction>(item)->isEnabled()) << item;
    EXPECT_TRUE(mainControl<QAction>("N6")->isEnabled());  // the editor opens; its save is locked
    EXPECT_TRUE(mainControl<QAction>("N8")->isEnabled());
    EXPECT_TRUE(mainControl<QToolButton>("RzToolButton1")->isEnabled());
    selectSchedule(1);
    ASSERT_TRUE(rowsGrid().selectWhere(QStringLiteral("ID"), 1));
    // Looking at a row is allowed, so the editor opens and the lock sits on its save button
    // instead.
    inWindowOpenedBy([&] { trigger("N6"); },
                     [](QWidget* editor) {
                         EXPECT_EQ(editor->objectName(), QStringLiteral("EditOtp"));
                         EXPECT_FALSE(child<QPushButton>(editor, QStringLiteral("cxButton1"))->isEnabled());
                     });

    // "Создать приказ об отпуске" in the context menu asks for the order as its toolbar twin does.
    ASSERT_TRUE(rowsGrid().selectWhere(QStringLiteral("ID"), 2));
    // The same request is made through the menu item and through the toolbar button, each with its
    // own script that closes the window that appears.
    for (const std::function<void()>& ask :
         std::vector<std::function<void()>>{[&] { trigger("N8"); }, [&] { clickMain("RzToolButton1"); }}) {
        ModalScript script;
        script.then([](QWidget* w) { w->close(); });
        ask();
        EXPECT_TRUE(script.finished());
    }
    // The log must hold exactly two equal lines: both ways pass the same arguments, and nothing
    // else was called in between.
    EXPECT_EQ(readHostFile(QStringLiteral("outside-calls.log")),
              QStringLiteral("CreateDocVacplan(6, 3, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0.0 (30.12.1899), 0.0 (30.12.1899))\n")
                  .repeated(2));

    // The orders window lists the orders but adds none of them.
    inWindowOf("CreateByDocs", [&](QWidget* orders) {
        click(orders, "BtnRefresh");
        EXPECT_EQ(child<ui::FilterGrid>(orders, QStringLiteral("cxGrid1"))->rows().size(), 1);
        auto* choose = child<QToolButton>(orders, QStringLiteral("BtnLastRecord"));
        EXPECT_FALSE(choose->isEnabled());
        // The click is sent to the disabled button all the same, to show that the lock stops the
        // action and does not merely look grey.
        QTest::mouseClick(choose, Qt::LeftButton);
    });
    EXPECT_EQ(scheduleRows(1), 2);
}

TEST_F(VacplanCorrections, FailedEntrySaveNamesTheReasonAndIsLogged) {
    const QString failed = QStringLiteral("Не удалось сохранить запись графика отпусков!\n");
    // Opens row 1, types the comment, saves, expects the editor to stay open and hands back the
    // message. The optional second argument receives the click as a function, so that a test can
    // press the button at a moment of its choosing.
    auto saveComment = [&](const QString& comment,
                           const std::function<void(const std::function<void()>&)>& around = {}) {
        selectSchedule(1);
        QString message;
        inEntryEditor(
            1,
            [&](QWidget* editor) {
                child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"))->setText(comment);
                // Named like the fixture's helper and hiding it within this scope, which is why
                // the helper is called by its full name.
                auto click = [&] { vdm::test::click(editor, "cxButton1"); };
                if (around)
                    around(click);
                else
                    click();
                EXPECT_TRUE(editor->isVisible());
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
    // The other user's change is still under way while the click runs: it is finished only when
    // the outer function returns. The save therefore meets a locked row and gives up after the
    // short wait configured above.
    message = saveComment(QStringLiteral("моё"), [&](const std::function<void()>& click) {
        t.db().change([&](db::WriteUnit& other) {
            // Changes a different field on purpose: the lock covers the whole row, so the comment
            // cannot be saved either.
            other.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET DAY_OSN=7 WHERE ID=1"));
            click();
        });
    });
    EXPECT_TRUE(message.startsWith(failed)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("изменяет другой пользователь"))) << message.toStdString();

    // A text longer than the column of this database holds.
    frame.reset();
    // The comment column is made anew with room for 10 characters, while the frame is closed, so
    // that the reopened window works with the changed table. Doing so also empties the column.
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR DROP COMMENT"));
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR ADD COMMENT VARCHAR(10)"));
    reopenAs(kClerk);
    message = saveComment(QStringLiteral("примечание длиннее десяти букв"));
    // The text has 30 characters against the 10 allowed. The message must name the text, the
    // column and the limit, so that the clerk knows how much to shorten.
    EXPECT_TRUE(message.startsWith(failed + QStringLiteral("Текст «примечание длиннее десяти букв» не помещается в "
                                                           "поле «COMMENT»: оно вмещает не больше 10 символов")))
        << message.toStdString();
    // The new column began as NULL, and it still is: the text was refused whole and not stored cut
    // to ten characters.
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
    // Both passes make the same change for the other user; only whether our typing touches that
    // field too differs.
    for (const Case& c : {Case{"another field", false}, Case{"the same field", true}}) {
        SCOPED_TRACE(c.name);
        // Clears what the previous pass saved. The editor has to open on an empty comment, so that
        // the other user's text counts as a change made since.
        t.db().execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COMMENT=NULL, COUNT_DAY=NULL WHERE ID=1"));
        main().reloadRows();
        selectSchedule(1);
        QString message;
        inEntryEditor(
            1,
            [&](QWidget* editor) {
                auto* days = child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"));
                auto* comment = child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"));
                // Clerk A saves a comment while B (here) has the row open.
                t.db().execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COMMENT='согласовано' WHERE ID=1"));
                // The day count is changed in both passes and nobody else touches it, so it is
                // never part of the conflict.
                days->setValue(28);
                if (c.sameField) comment->setText(QStringLiteral("перенести"));
                click(editor, "cxButton1");
                if (!c.sameField) {
                    EXPECT_FALSE(editor->isVisible());
                    // Ends this function only: the save went through at once, and the checks on
                    // the stored row after the editor still run.
                    return;
                }
                EXPECT_TRUE(editor->isVisible());
                EXPECT_EQ(comment->text(), QStringLiteral("перенести"));  // the typing stays
                EXPECT_EQ(days->value(), 28);
                const db::Row stored = storedRow(1);
                // One contested field holds back the whole save: the day count is not written on
                // its own, although nobody else changed it.
                EXPECT_TRUE(stored.isNull(u"COUNT_DAY"));
                EXPECT_EQ(stored[u"COMMENT"].toString(), QStringLiteral("согласовано"));
                // Having shown the other value, the editor takes it as known, so the same click
                // now writes ours over it.
                click(editor, "cxButton1");
                EXPECT_FALSE(editor->isVisible());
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
        // Only the contested field may be named; the day count changed on our side alone and needs
        // no decision.
        EXPECT_FALSE(message.contains(QStringLiteral("Количество дней"))) << message.toStdString();
        EXPECT_EQ(stored[u"COMMENT"].toString(), QStringLiteral("перенести"));
    }
}

TEST_F(VacplanCorrections, HeaderEditorKeepsTheTypingOverAnotherUsersChange) {
    t.fill(QStringLiteral("UPDATE OTP_GRAF_H SET DOC_DATE='01.12.2025' WHERE ID=1"));
    // Another field: both go in with one "Сохранить".
    inHeaderEditor(1, [&](QWidget* editor) {
        // Written while the editor is open, so the editor still holds the old name of the head.
        // Saving must not put that old name back.
        t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET RUK_FIO='Сидоров С.С.' WHERE ID=1"));
        child<QLineEdit>(editor, QStringLiteral("cxMaskEdit1"))->setText(QStringLiteral("7-бис"));
        click(editor, "cxButton1");
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("7-бис"));
    EXPECT_EQ(storedHeader(1)[u"RUK_FIO"].toString(), QStringLiteral("Сидоров С.С."));

    // The same field: refused, our number kept, the other user's head shown.
    inHeaderEditor(1, [&](QWidget* editor) {
        auto* number = child<QLineEdit>(editor, QStringLiteral("cxMaskEdit1"));
        // Changes two fields at once: the number, which we also type, and the head's name, which
        // we leave alone.
        t.db().execute(QStringLiteral("UPDATE OTP_GRAF_H SET DOC_NUM='8', RUK_FIO='Петров П.П.' WHERE ID=1"));
        number->setText(QStringLiteral("9"));
        const QString message = clickForMessage(child<QPushButton>(editor, QStringLiteral("cxButton1")));
        EXPECT_TRUE(message.contains(QStringLiteral("«Номер графика»: у другого пользователя «8», у Вас «9»")))
            << message.toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(number->text(), QStringLiteral("9"));
        // A refused save refreshes the fields we did not type in, so the clerk decides with the
        // other user's current data in view, while our own number stays.
        EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"))->text(), QStringLiteral("Петров П.П."));
        // The first click has written nothing; the other user's number stands until the save is
        // repeated.
        EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("8"));

        click(editor, "cxButton1");
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("9"));
    // The second click replaces only the number. The head's name keeps the other user's value.
    EXPECT_EQ(storedHeader(1)[u"RUK_FIO"].toString(), QStringLiteral("Петров П.П."));
}

TEST_F(VacplanCorrections, HeaderEditorFailureIsShownAndLogged) {
    t.fill(QStringLiteral("UPDATE OTP_GRAF_H SET DOC_DATE='01.12.2025' WHERE ID=1"));
    reopenAs(kClerk, QStringLiteral("lock_timeout=1\n"));
    QString shown;
    inHeaderEditor(1, [&](QWidget* editor) {
        child<QLineEdit>(editor, QStringLiteral("cxMaskEdit1"))->setText(QStringLiteral("7-бис"));
        // The click is made inside the other user's unfinished change, so the header row is locked
        // for the whole attempt to save.
        t.db().change([&](db::WriteUnit& other) {
            other.execute(QStringLiteral("UPDATE OTP_GRAF_H SET RUK_FIO='Сидоров С.С.' WHERE ID=1"));
            ModalScript script;
            script.then([&](QWidget* w) {
                // This failure is expected in a plain message box. Should some other window
                // appear, its text is kept with a remark, which then fails the check of the
                // beginning below and shows what came up.
                auto* box = qobject_cast<QMessageBox*>(w);
                shown = box ? box->text() : QStringLiteral("not a message box: ") + messageOf(w);
                // Closed in either case: an open modal window would keep the click, and with it
                // the other user's change, from ever finishing.
                w->close();
            });
            click(editor, "cxButton1");
        });
        EXPECT_TRUE(editor->isVisible());
    });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("DbError : "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("изменяет другой пользователь"))) << shown.toStdString();
    EXPECT_TRUE(
        readHostFile(QStringLiteral("vdm-errors.log")).contains(QStringLiteral("изменяет другой пользователь")));
    // Our number was not stored, neither at once nor after the other user's change had gone
    // through.
    EXPECT_EQ(storedHeader(1)[u"DOC_NUM"].toString(), QStringLiteral("7"));
}

// Shows in the window what the check's own test shows for the report: the lines done so far,
// followed by the reason for stopping.
TEST_F(VacplanCorrections, CheckStoppedByADatabaseErrorShowsWhatWasDoneAndTheError) {
    frame.reset();
    // The frame is closed before the column goes and is opened again afterwards, so the failure
    // comes from the check and not from a window that was already showing rows.
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR DROP FIO"));
    reopenAs(kClerk);
    selectSchedule(1);
    QStringList report;
    inWindowOf("cxButton10", [&](QWidget* check) {
        // The text is copied out while the window is open, because the checks run after it has
        // been closed.
        report = child<QPlainTextEdit>(check, QStringLiteral("cxRichEdit1"))->toPlainText().split(QLatin1Char('\n'));
    });
    // The lines are read by index below, so the opening line, the notice and at least one line of
    // error text must be there.
    ASSERT_GE(report.size(), 3);
    EXPECT_EQ(report[0], QStringLiteral("Проверка началась!"));
    EXPECT_EQ(report[1], QStringLiteral("Проверка прервана из-за ошибки базы данных:"));
    const QString error = report.mid(2).join(QLatin1Char('\n'));  // the server's text, over several lines
    EXPECT_TRUE(error.contains(QStringLiteral("FIO"))) << error.toStdString();
    // The same error also has to reach the log, where it can still be found after the window has
    // been closed.
    EXPECT_TRUE(readHostFile(QStringLiteral("vdm-errors.log")).contains(QStringLiteral("FIO")));
}
