// The import window: a stand-in for the import tool (a small script that
// hands data.xml over), a tool that cannot be started, stopping the wait,
// the question with its dry run, and view-only users.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "common/handover/RecordsetXml.h"
#include "common/ui/FilterGrid.h"
#include "vacplan/data/ScheduleImport.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vdm;
using namespace vdm::test;

namespace {

// Runs the import window against a shell script in a temporary folder that plays the import tool.
// A test installs the script, opens the window over schedule 1 and clicks the open button; the
// window then watches for data.xml until the rows appear in its grid. Loading them leads through a
// question to the database, which the tests query directly rather than trusting the windows. Modal
// windows block their caller, so the reaction to each is queued in a ModalScript before the click
// that opens it. This limit in milliseconds caps the wait for the rows, which ends sooner once
// they arrive.
constexpr int kHandOverWaitMs = 15000;

// A sheet row: ID, SHTAT_ID, AGENT_ID, then the other twelve columns of importColumns().
handover::Recordset sheetOf(const QList<QStringList>& rows) {
    handover::Recordset sheet;
    for (const vacplan::ImportColumn& column : vacplan::importColumns())
        sheet.columns.append({column.sheetName, handover::ColumnType::String});
    for (QStringList texts : rows) {
        // Rows from row() have only seven texts; padding them to the full column count makes the
        // rest empty cells.
        texts.resize(sheet.columns.size());
        QList<handover::Value> values;
        for (const QString& text : texts) values.append(text.isEmpty() ? handover::Value() : handover::Value(text));
        sheet.rows.append(values);
    }
    return sheet;
}

// Fills only the first seven columns, in the order of importColumns(); the days are kept as text
// so that a test can pass something that is not a whole number.
QStringList row(const QString& id, const QString& shtat, const QString& agent, const QString& fio,
                const QString& days = QStringLiteral("28")) {
    return {id, shtat, agent, QStringLiteral("Цех"), QStringLiteral("Токарь"), fio, days};
}

class ImportWindow : public ::testing::Test {
protected:
    void SetUp() override {
        clearHostFolder();
        // The options file points the module at the test database, so it must be written before a
        // frame is created.
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        // The edit flag works in reverse of its name: user 1 with 0 may load, user 2 with 1 may
        // only view. Rows 1 and 2 both start with 14 days, which later checks use to see whether
        // anything was written.
        t.fill(
            QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (1, 'Вектор', 'Вектор');"
                           "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Полный', 0);"
                           "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (2, 'Просмотр', 1);"
                           "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) VALUES (1, 1, "
                           "'2026', 0, '7', 1);"
                           "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, COUNT_DAY) VALUES (1, 1, "
                           "3, 1, 'Первый', 14);"
                           "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, COUNT_DAY) VALUES (2, 1, "
                           "4, 2, 'Второй', 14)"));
        // Generated IDs start at 10, clear of rows 1 and 2 that were inserted with fixed IDs.
        t.fill(QStringLiteral("ALTER SEQUENCE GEN_OTP_GRAF_STR_ID RESTART WITH 10"));
    }
    void TearDown() override {
        // The windows go first, while the host folder they were set up from and the database still
        // exist.
        frame.reset();
        clearHostFolder();
    }

    // The module's windows for this user; `body` runs in the import window
    // opened over schedule 1 and the window is closed afterwards.
    void inImportWindow(int user, const std::function<void(QWidget*)>& body) {
        frame = std::make_unique<vacplan::VacplanFrame>(user, 1);
        vacplan::ScheduleWorkspace& main = frame->workspace();
        // The tool is looked for in the temporary folder, where installTool() puts the script or a
        // test leaves it out.
        main.setImportToolFolder(dir.path());
        main.show();
        ASSERT_TRUE(child<ui::FilterGrid>(&main, QStringLiteral("cxGrid2"))->selectWhere(QStringLiteral("ID"), 1));
        ModalScript script;
        // A failed ASSERT inside `body` returns only from `body`, so reject() still runs and the
        // modal window cannot keep the test hanging.
        script.then([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("FormImportExcel"));
            body(w);
            static_cast<QDialog*>(w)->reject();
        });
        // Blocks until the import window is closed; by then the script has run `body`, which
        // finished() confirms.
        child<QAction>(&main, QStringLiteral("N2"))->trigger();
        EXPECT_TRUE(script.finished());
    }
    QString toolProgram() { return dir.filePath(QStringLiteral("VDMImportExcel")); }
    // The watch is a timer in the window, so its being active is what counts as waiting.
    static bool isWaiting(QWidget* w) { return child<QTimer>(w, QStringLiteral("Timer1"))->isActive(); }
    static QWidget* waitPanel(QWidget* w) { return child<QWidget>(w, QStringLiteral("WaitPanel")); }
    static ui::FilterGrid* sheetGrid(QWidget* w) { return child<ui::FilterGrid>(w, QStringLiteral("cxGrid1")); }
    static QToolButton* loadButton(QWidget* w) { return child<QToolButton>(w, QStringLiteral("BtnUpOneLevel")); }

    // A stand-in for the tool: notes its arguments, then hands `sheet` over
    // the way the tool does (written aside, then renamed).
    void installTool(const handover::Recordset& sheet) {
        const QString source = dir.filePath(QStringLiteral("sheet.xml"));
        handover::saveRecordset(source, sheet);
        const QString target = dir.filePath(QStringLiteral("importExcel/data.xml"));
        QFile script(dir.filePath(QStringLiteral("VDMImportExcel")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // All four paths go into one arg() call, which substitutes them in a single pass, so a
        // percent sign in a path is not taken for a placeholder.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "echo \"$@\" > '%1'\n"
                                    "mkdir -p '%2'\n"
                                    "cp '%3' '%4.part' && mv '%4.part' '%4'\n")
                         .arg(dir.filePath(QStringLiteral("arguments.txt")),
                              dir.filePath(QStringLiteral("importExcel")), source, target)
                         .toUtf8());
        script.close();
        // Without the execute right the script could not be started at all, which is the case
        // another test builds on purpose.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Returns what the script noted, without the newline that echo adds; an empty text means that
    // the file is not there or that no arguments were passed.
    QString arguments() {
        QFile file(dir.filePath(QStringLiteral("arguments.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    // "Выбрать файл", then the watch until the rows are shown.
    void handOver(QWidget* w, int rows) {
        QTest::mouseClick(child<QToolButton>(w, QStringLiteral("BtnOpen")), Qt::LeftButton);
        EXPECT_TRUE(isWaiting(w));
        EXPECT_TRUE(waitPanel(w)->isVisible());
        // qWaitFor keeps the event loop running, which the window's timer needs in order to fire.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheetGrid(w)->rows().size() == rows; }, kHandOverWaitMs));
        EXPECT_FALSE(isWaiting(w));
        EXPECT_FALSE(waitPanel(w)->isVisible());
    }

    // Counts schedule 1 straight from the database, so it shows what was really stored and not
    // what a grid displays.
    int rowCount() {
        return t.db().query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR WHERE DOCH_ID=1")).first().at(0).toInt();
    }

    TestDatabase t;
    QTemporaryDir dir;
    std::unique_ptr<vacplan::VacplanFrame> frame;
};

// A missing label reads as an empty text, so a wrong window fails a comparison instead of crashing
// the test.
QString labelText(QWidget* window, const char* name) {
    auto* label = window->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

// Makes the step that answers the question. With `seen` it first notes the title and both labels,
// because the click closes the window; the list must outlive the script.
ModalScript::Step answer(bool yes, QStringList* seen = nullptr) {
    return [yes, seen](QWidget* w) {
        if (seen) *seen << w->windowTitle() << labelText(w, "cxLabel1") << labelText(w, "cxLabel2");
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(yes ? "cxButton1" : "cxButton2")), Qt::LeftButton);
    };
}

// Keeps a reference, so the text passed in must live until the script has run. Closing the window
// lets the code that opened it go on.
ModalScript::Step readMessage(QString& into) {
    return [&into](QWidget* w) {
        into = labelText(w, "cxLabel1");
        w->close();
    };
}

}  // namespace

// The tool is started with "0", its data.xml is shown and deleted; the
// question counts what will happen; "Нет" writes nothing, "Да" writes it all
// and the schedule's rows are shown again.
TEST_F(ImportWindow, HandedOverRowsLoadIntoTheScheduleAfterTheQuestion) {
    // One row for each outcome: ID 2 exists in schedule 1 and is updated, an empty ID with both
    // keys is added, and a row without SHTAT_ID is skipped.
    installTool(sheetOf({row(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2"),
                             QStringLiteral("Второй Изменён"), QStringLiteral("21")),
                         row(QString(), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("Новый")),
                         row(QString(), QString(), QStringLiteral("7"), QStringLiteral("Без должности"))}));
    inImportWindow(1, [&](QWidget* w) {
        EXPECT_TRUE(loadButton(w)->isEnabled());
        // All three rows are shown, including the one the load will skip.
        handOver(w, 3);
        EXPECT_EQ(arguments(), QStringLiteral("0"));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("importExcel/data.xml"))));
        EXPECT_EQ(sheetGrid(w)->cellText(0, 4), QStringLiteral("Второй Изменён"));

        QStringList question;
        {
            // A second script runs inside the outer one, since the question opens while the import
            // window is itself still modal.
            ModalScript script;
            script.then(answer(false, &question));
            QTest::mouseClick(loadButton(w), Qt::LeftButton);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(question, (QStringList{QStringLiteral("Подтверждение загрузки"),
                                         QStringLiteral("Загрузить данные в текущий график отпусков?"),
                                         QStringLiteral("Будет обновлено строк: 1, добавлено: 1, пропущено (нет "
                                                        "SHTAT_ID или AGENT_ID): 1.")}));
        EXPECT_EQ(rowCount(), 2);

        QString message;
        {
            ModalScript script;
            // A confirmed load opens two windows in turn, the question and then the closing
            // message, and the steps are used in that order.
            script.then(answer(true)).then(readMessage(message));
            QTest::mouseClick(loadButton(w), Qt::LeftButton);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(message, QStringLiteral("Импорт завершен"));
        // Two rows plus the added one; the update and the skipped row leave the count alone.
        EXPECT_EQ(rowCount(), 3);
        const db::Rows changed = t.db().query(QStringLiteral("SELECT FIO, COUNT_DAY FROM OTP_GRAF_STR WHERE ID=2"));
        EXPECT_EQ(changed.first().at(0).toString(), QStringLiteral("Второй Изменён"));
        EXPECT_EQ(changed.first().at(1).toInt(), 21);
        // The main window shows the schedule's rows again while the window stays open.
        EXPECT_EQ(child<ui::FilterGrid>(&frame->workspace(), QStringLiteral("cxGrid1"))->rows().size(), 3);
        EXPECT_EQ(sheetGrid(w)->rows().size(), 3);  // the window keeps its rows
    });
}

// A value the database cannot take: the message names the row and the
// column, and nothing of the load is written.
TEST_F(ImportWindow, ABadValueIsNamedAndNothingIsWritten) {
    // The first row is valid and would change 14 days to 30, so it shows whether good rows are
    // held back along with the bad one.
    installTool(sheetOf(
        {row(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Первый"),
             QStringLiteral("30")),
         row(QString(), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("Новый"), QStringLiteral("28,5"))}));
    QString message;
    inImportWindow(1, [&](QWidget* w) {
        handOver(w, 2);
        ModalScript script;
        // The only step queued reads a message, because the refusal comes before any question is
        // asked.
        script.then(readMessage(message));
        QTest::mouseClick(loadButton(w), Qt::LeftButton);
        EXPECT_TRUE(script.finished());
    });
    // The header is sheet row 1, so the second data row is sheet row 3.
    EXPECT_TRUE(
        message.contains(QStringLiteral("Строка 3 листа, столбец «Кол-во дней отпуска»: «28,5» — не целое число")))
        << message.toStdString();
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT COUNT_DAY FROM OTP_GRAF_STR WHERE ID=1")).first().at(0).toInt(), 14);
}

// A tool that is not there, or cannot be run, is reported; no watch starts.
TEST_F(ImportWindow, AToolThatCannotStartIsReported) {
    inImportWindow(1, [&](QWidget* w) {
        struct Case {
            const char* name;
            bool present;
        };
        // Both cases run in the same open window, so the second also shows that a failed start
        // leaves the button usable.
        for (const Case& c : {Case{"missing", false}, Case{"not executable", true}}) {
            SCOPED_TRACE(c.name);
            QFile::remove(toolProgram());
            if (c.present) {
                QFile file(toolProgram());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("#!/bin/sh\n");
                file.close();
                // The file is there but has no execute right, so it exists and still cannot be
                // started.
                file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            }
            QString message;
            ModalScript script;
            script.then(readMessage(message));
            QTest::mouseClick(child<QToolButton>(w, QStringLiteral("BtnOpen")), Qt::LeftButton);
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось запустить программу импорта")))
                << message.toStdString();
            // The message has to carry the full path, so the user can see where the tool was
            // expected.
            EXPECT_TRUE(message.contains(QDir::toNativeSeparators(toolProgram())));
            EXPECT_FALSE(isWaiting(w));
            EXPECT_FALSE(waitPanel(w)->isVisible());
        }
    });
}

// "Не ждать" ends the watch.
TEST_F(ImportWindow, WaitingCanBeStopped) {
    QFile script(toolProgram());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // This tool ends without handing over a data.xml, so no arriving rows can end the watch before
    // the button does.
    script.write("#!/bin/sh\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    inImportWindow(1, [&](QWidget* w) {
        QTest::mouseClick(child<QToolButton>(w, QStringLiteral("BtnOpen")), Qt::LeftButton);
        ASSERT_TRUE(isWaiting(w));
        EXPECT_TRUE(waitPanel(w)->isVisible());
        EXPECT_FALSE(labelText(w, "WaitLabel").isEmpty());
        QTest::mouseClick(child<QToolButton>(w, QStringLiteral("BtnStopWaiting")), Qt::LeftButton);
        EXPECT_FALSE(isWaiting(w));
        EXPECT_FALSE(waitPanel(w)->isVisible());
    });
}

// A user who may only view schedules cannot load: the button is locked and
// the load itself refuses.
TEST_F(ImportWindow, ViewOnlyUserLoadsNothing) {
    installTool(sheetOf({row(QString(), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("Новый"))}));
    QString message;
    inImportWindow(2, [&](QWidget* w) {
        EXPECT_FALSE(loadButton(w)->isEnabled());
        // Viewing rights do not stop the hand-over: the file is fetched and its rows are shown,
        // and only the load is refused.
        handOver(w, 1);

        // A click on a disabled button does nothing, so it is enabled by force to reach the check
        // inside the load itself.
        loadButton(w)->setEnabled(true);  // even so
        ModalScript script;
        script.then(readMessage(message));
        QTest::mouseClick(loadButton(w), Qt::LeftButton);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(message.contains(QStringLiteral("только просмотр"))) << message.toStdString();
    EXPECT_EQ(rowCount(), 2);
}
