// One run of the vacation-schedule module: the export, the connection from
// options.ini, the view-only locks, help and F1.

#include "tests/support/TestDatabase.h"
#include "tests/vacplan/VacplanWindowsFixture.h"

#include "common/db/DbError.h"
#include "common/frame/HostFolder.h"
#include "common/ui/FilterGrid.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanFrame.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdint>

#include <ibase.h>

// Exercises the vacation-schedule window against a temporary database and a host folder that holds
// its settings files. Tests enter in one of two ways. Those that call the exported
// CreateVacplanForm queue their window steps in a ModalScript first, because the call comes back
// after the main window has been closed. Those that build a VacplanFrame directly can reach its
// context and cast its widgets. Both ways depend on the files in the host folder, so a test
// changes options.ini, help.ini or the error log before it starts the module, and results gathered
// inside the steps are checked afterwards.
extern "C" void CreateVacplanForm(std::int32_t user, std::int32_t org);

using namespace vdm;
using namespace vdm::test;

namespace {

class VacplanRun : public ::testing::Test {
protected:
    // Leaves a working setup that each test then spoils or extends. The folder is cleared before
    // options.ini is written, so files of an earlier test cannot leak in. The four users differ in
    // IS_EDIT_GRAF_OTP alone (0, 1, 2 and NULL), which the view-only test relies on, and the
    // single schedule belongs to organisation 1.
    void SetUp() override {
        clearHostFolder();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        t.fill(
            QStringLiteral("INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Вектор');"
                           "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Полный', 0);"
                           "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (2, 'Просмотр', 1);"
                           "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (3, 'Двойка', 2);"
                           "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (4, 'Пусто', NULL);"
                           "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, DOC_NUM) VALUES (1, 1, '2026', '1-О')"));
    }
    void TearDown() override { clearHostFolder(); }

    // Ends a run by clicking the window's own exit button. A wrong window fails the assertion,
    // which returns from this helper without clicking; the calling step carries on.
    static void closeMainWindow(QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("Form1"));
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton5")), Qt::LeftButton);
    }

    TestDatabase t;
};

// The view inside a grid of a window built by the module (whose own classes
// the test cannot cast to).
QTableView* gridView(QWidget* window, const char* grid) {
    // Looks the grid up by object name as a plain QWidget, then takes the table view beneath it.
    // The name has to match an existing widget, since the second lookup runs on the result of the
    // first.
    return window->findChild<QWidget*>(QString::fromLatin1(grid))->findChild<QTableView*>();
}

// Recognises viewers by window title among all top-level windows, so it counts them whichever
// module opened them. Closed viewers that still exist as hidden widgets are left out by the
// visibility check.
int helpViewersOpen() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QStringLiteral("Справка Ведомир") && w->isVisible()) ++n;
    }
    return n;
}

// Closes the viewers and then lets pending events run, so that the next count does not meet a
// half-closed window. topLevelWidgets returns a list of its own, so closing windows inside the
// loop does not disturb the iteration.
void closeHelpViewers() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QStringLiteral("Справка Ведомир")) w->close();
    }
    QApplication::processEvents();
}

}  // namespace

// The module reports an uncaught error in a message box of its own.
ModalScript::Step readErrorBox(QStringList& into) {
    // The list is captured by reference and filled when the step runs, so it must outlive the
    // script. The name check is an EXPECT, so the box is still closed after a mismatch and the run
    // can go on.
    return [&into](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("ErrorReport"));
        into << static_cast<QMessageBox*>(w)->text();
        w->close();
    };
}

TEST_F(VacplanRun, WithoutOptionsIniSaysSoOnceAndStillShowsTheWindow) {
    // SetUp has already written the file, so it is taken away again before the module starts.
    QFile::remove(hostFile(QStringLiteral("options.ini")));
    QString message;
    bool mainShown = false;
    ModalScript script;
    // The order of the steps is part of the check: the message window must come first, and the
    // main window must still follow once it is dismissed. The text is read before the click, while
    // the label still exists.
    script
        .then([&](QWidget* w) {
            message = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
        })
        .then([&](QWidget* w) {
            mainShown = w->isVisible() && w->windowTitle() == QStringLiteral("График отпусков");
            closeMainWindow(w);
        });
    CreateVacplanForm(1, 1);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(message,
              QStringLiteral("В папке программы ") + hostFolder() +
                  QStringLiteral(" не найден настроечный файл options.ini. Подключение к базе данных невозможно!"));
    EXPECT_TRUE(mainShown);
    // The Windows name built into the window is not tried (here it would name
    // a network host "C"), and the show step reports nothing more.
    EXPECT_FALSE(QFile::exists(hostFile(QStringLiteral("vdm-errors.log"))));
}

namespace {

// One run whose connection fails: the text of every error box, and whether
// the main window was shown after them.
struct FailedRun {
    QStringList reported;
    bool mainShown = false;
};

FailedRun runExpectingConnectionFailure() {
    FailedRun run;
    ModalScript script;
    // Exactly one error box is allowed for. A second box would land in the second step, where its
    // name is not Form1: mainShown stays false and the box is closed, so the test fails instead of
    // hanging.
    script.then(readErrorBox(run.reported)).then([&](QWidget* w) {
        run.mainShown = w->objectName() == QStringLiteral("Form1");
        if (run.mainShown)
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton5")), Qt::LeftButton);
        else
            w->close();
    });
    CreateVacplanForm(1, 1);
    EXPECT_TRUE(script.finished());
    return run;
}

// The failure is reported once: the plain words first, then (when the
// database client was asked) a blank line and the client's own text.
void expectReportedOnce(const FailedRun& run, const QString& words, bool withClientText) {
    EXPECT_TRUE(run.mainShown);
    // An ASSERT, because the next line indexes the first entry. On failure the collected texts are
    // printed with a separator between them.
    ASSERT_EQ(run.reported.size(), 1) << run.reported.join(QStringLiteral("\n---\n")).toStdString();
    const QString& text = run.reported[0];
    EXPECT_TRUE(text.startsWith(words)) << text.toStdString();
    // What follows the plain words. With client text it must be a blank line and then something
    // visible; without it, nothing at all, so even a trailing line break fails.
    const QString rest = text.mid(words.size());
    if (withClientText) {
        EXPECT_TRUE(rest.startsWith(QStringLiteral("\n\n")) && rest.trimmed().size() > 0) << text.toStdString();
    } else {
        EXPECT_TRUE(rest.isEmpty()) << text.toStdString();
    }
    // The same words must also reach the error log, which is why a caller looping over several
    // cases has to remove the log between them.
    EXPECT_TRUE(readHostFile(QStringLiteral("vdm-errors.log")).contains(words));
}

// Common ending of the messages in which the path itself may be at fault. The cases without bdpath
// and without file permission do not carry it.
QString kCheckPath() { return QStringLiteral("Проверьте путь к базе данных (параметр bdpath в файле options.ini)."); }

}  // namespace

TEST_F(VacplanRun, ConnectionFailuresAreReportedOnceInPlainWords) {
    // This path is only named and never created; the other three get a file below.
    const QString missing = t.folder() + QStringLiteral("/нет-такой.fdb");
    const QString shortText = t.folder() + QStringLiteral("/заметка.txt");
    const QString longText = t.folder() + QStringLiteral("/длинная.txt");
    const QString locked = t.folder() + QStringLiteral("/закрытая.fdb");
    {
        // The inner scope closes the file, which flushes the text to disk before the module tries
        // to open it.
        QFile f(shortText);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Это не база данных.\n");
    }
    {
        QFile f(longText);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In UTF-8 each line takes 63 bytes, so the file grows to 126000 bytes, more than a whole
        // database page. The short file ends after 35 bytes, so the two cover a file that breaks
        // off early and one with plenty to read.
        for (int i = 0; i < 2000; ++i) f.write("Строка обычного текстового файла.\n");
    }
    // The fixture's connection is closed first, so the copy is taken from a file that is no longer
    // in use.
    t.close();
    ASSERT_TRUE(QFile::copy(t.path(), locked));
    // An empty permission set clears all the bits, so an ordinary user can neither read nor write
    // the copy.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));

    // withClientText is false where the module is expected to turn the setting down by itself,
    // without asking the database client: no path at all, or a Windows path.
    struct Case {
        const char* name;
        QString options;
        QString words;
        bool withClientText;
    };
    // In the unreachable case the part before the colon is Firebird's host/port form, so the
    // client goes to port 1 on the local machine instead of opening the file.
    const Case cases[] = {
        {"no bdpath", QStringLiteral("user_name=SYSDBA\n"),
         QStringLiteral("Не указан путь к базе данных: в файле options.ini нет параметра bdpath. "
                        "Подключение к базе данных невозможно!"),
         false},
        {"Windows path", QStringLiteral("bdpath=C:\\VDMDemo\\ZELT.GDB\n"),
         QStringLiteral("Путь к базе данных «C:\\VDMDemo\\ZELT.GDB» записан для Windows и на этом компьютере не "
                        "действует. ") +
             kCheckPath(),
         false},
        {"missing file", QStringLiteral("bdpath=") + missing,
         QStringLiteral("Файл базы данных «%1» не найден. ").arg(missing) + kCheckPath(), true},
        {"short text file", QStringLiteral("bdpath=") + shortText,
         QStringLiteral("Файл «%1» не является базой данных. ").arg(shortText) + kCheckPath(), true},
        {"long text file", QStringLiteral("bdpath=") + longText,
         QStringLiteral("Файл «%1» не является базой данных. ").arg(longText) + kCheckPath(), true},
        {"server unreachable", QStringLiteral("bdpath=127.0.0.1/1:") + missing,
         QStringLiteral("Нет связи с сервером базы данных. Проверьте, что сервер Firebird запущен и доступен по "
                        "сети. ") +
             kCheckPath(),
         true},
        {"no permission", QStringLiteral("bdpath=") + locked,
         QStringLiteral("Нет прав на чтение и запись файла базы данных «%1». Обратитесь к администратору.").arg(locked),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the log check could be satisfied by words left over from the previous case.
        QFile::remove(hostFile(QStringLiteral("vdm-errors.log")));
        writeHostFile(QStringLiteral("options.ini"), c.options + QStringLiteral("\n"));
        expectReportedOnce(runExpectingConnectionFailure(), c.words, c.withClientText);
    }
    // Gives the owner access again before the fixture is torn down.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(VacplanRun, DatabaseOpenInAnotherProgramIsReportedOnce) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) GTEST_SKIP() << "isql-fb (firebird3.0-utils) is not installed";
    // The fixture's own connection has to go first, or isql could not open the file.
    t.close();
    // The embedded engine lets one process open a file: isql holds it.
    QProcess holder;
    holder.start(isql, {QStringLiteral("-user"), QStringLiteral("SYSDBA"), t.path()});
    ASSERT_TRUE(holder.waitForStarted());
    // The selected word serves as a signal: once it comes back, isql has certainly attached to the
    // database. A started process alone would not prove that.
    holder.write("SELECT 'attached' FROM RDB$DATABASE;\n");
    // Output may arrive in pieces, so it is gathered until the word appears. Each wait lasts at
    // most 30 seconds, and a wait that brings nothing ends the loop and fails the assertion below.
    QByteArray output;
    while (!output.contains("attached") && holder.waitForReadyRead(30000)) output += holder.readAllStandardOutput();
    ASSERT_TRUE(output.contains("attached")) << output.toStdString();

    // Runs while isql still holds the file. The checks wait until isql has been let go, so a
    // failed one does not leave it running.
    const FailedRun run = runExpectingConnectionFailure();
    // End of input makes isql quit, and waitForFinished then collects the process.
    holder.closeWriteChannel();
    holder.waitForFinished();
    expectReportedOnce(run,
                       QStringLiteral("База данных уже открыта другой программой. Для одновременной работы "
                                      "нескольких пользователей нужен сервер Firebird."),
                       true);
}

TEST_F(VacplanRun, WrongLoginOnAServerIsReportedOnce) {
    // Only a server checks the login; the embedded engine lets anyone in.
    const QString onServer = QStringLiteral("127.0.0.1:") + t.folder() + QStringLiteral("/на-сервере.fdb");
    // A direct attempt with the same wrong password finds out whether the test makes sense here.
    // The file on the server is never created: the login has to be refused before the path
    // matters. If the attach succeeds or fails with another code, the test is skipped.
    db::ConnectionSettings probe;
    probe.database = onServer;
    probe.password = QStringLiteral("неверный-пароль");
    try {
        db::Database attached(probe);
        GTEST_SKIP() << "the server took a wrong password";
    } catch (const db::DbError& e) {
        if (!e.hasCode(isc_login))
            GTEST_SKIP() << "no Firebird server checks logins here: " << e.message().toStdString();
    }
    // Replaces the options.ini from SetUp with the address and password just probed; the user name
    // is left at its default in both.
    writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=%1\npassword=неверный-пароль\n").arg(onServer));
    expectReportedOnce(runExpectingConnectionFailure(),
                       QStringLiteral("Сервер базы данных не принял имя пользователя или пароль. Проверьте параметры "
                                      "user_name и password в файле options.ini."),
                       true);
}

TEST_F(VacplanRun, ViewOnlyLocksTheEditingControls) {
    // Supplies what the editors need: a schedule row to open, and a full name that differs from
    // the short one, so the name shown in a new schedule tells which was taken.
    t.fill(
        QStringLiteral("INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (1, 1);"
                       "UPDATE ORGS SET FULL_NAME='Общество «Вектор»' WHERE ID=1;"
                       "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, FIO) VALUES (1, 1, 'Первый')"));
    struct Case {
        int user;
        int viewOnly;
    };
    // Only the value 1 locks. User 3 (value 2), user 4 (NULL) and user 99, who has no row at all,
    // must all come out as able to edit, just like user 1 (value 0).
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 0}, Case{99, 0}}) {
        SCOPED_TRACE(c.user);
        vacplan::VacplanFrame frame(c.user, 1);
        QWidget* main = &frame.workspace();
        main->show();
        EXPECT_EQ(frame.context().viewOnly, c.viewOnly == 1);
        // Controls that change data follow the user's right; the second list must stay enabled for
        // both kinds of user.
        for (const char* locked :
             {"cxButton1", "cxButton2", "cxButton11", "cxButton3", "cxButton7", "RzToolButton3", "BtnEditRecord"}) {
            EXPECT_EQ(child<QAbstractButton>(main, QString::fromLatin1(locked))->isEnabled(), c.viewOnly == 0)
                << locked;
        }
        for (const char* open :
             {"cxButton9", "CreateByDocs", "RzToolButton1", "RzToolButton2", "BtnExport", "cxButton10"}) {
            EXPECT_TRUE(child<QAbstractButton>(main, QString::fromLatin1(open))->isEnabled()) << open;
        }
        // The editors open (a double click or Enter on a schedule, "Редактировать"
        // in the rows' menu), their "Сохранить" locked.
        auto saveEnabledIn = [&](const std::function<void()>& open) {
            bool enabled = false;
            inWindowOpenedBy(open, [&](QWidget* editor) {
                enabled = child<QPushButton>(editor, QStringLiteral("cxButton1"))->isEnabled();
            });
            return enabled;
        };
        auto* schedules = child<ui::FilterGrid>(main, QStringLiteral("cxGrid2"));
        // Enter acts on the current schedule, so the row has to be selected before the editors are
        // opened.
        ASSERT_TRUE(schedules->selectWhere(QStringLiteral("ID"), 1));
        EXPECT_EQ(saveEnabledIn([&] { QTest::keyClick(schedules->view(), Qt::Key_Return); }), c.viewOnly == 0);
        EXPECT_EQ(saveEnabledIn([&] { child<QAction>(main, QStringLiteral("N6"))->trigger(); }), c.viewOnly == 0);
        // LIC.IS_FULL_NAME_ORG 1: a new schedule takes the organisation's full name.
        if (c.viewOnly == 0) {
            // Tried for editing users only: for a view-only user this button is disabled, so the
            // click would open no window.
            inWindowOpenedBy(
                [&] { QTest::mouseClick(child<QAbstractButton>(main, QStringLiteral("cxButton1")), Qt::LeftButton); },
                [&](QWidget* editor) {
                    EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxButtonEdit2"))->text(),
                              QStringLiteral("Общество «Вектор»"));
                });
        }
        main->close();
    }
}

TEST_F(VacplanRun, EmptySettingsTableReadsAsShortNames) {
    // LIC is deliberately left without a row, while the full name is filled in. If an empty table
    // were read as "full name", the editor would show the longer text instead of the short one.
    t.fill(QStringLiteral("UPDATE ORGS SET FULL_NAME='Общество «Вектор»' WHERE ID=1"));
    {
        // The block destroys the first frame before the second is built, so two frames never exist
        // side by side.
        vacplan::VacplanFrame frame(1, 0);
        frame.workspace().show();
        // organisation 0 has no schedules
        EXPECT_EQ(child<ui::FilterGrid>(&frame.workspace(), QStringLiteral("cxGrid2"))->rows().size(), 0);
        frame.workspace().close();
    }
    vacplan::VacplanFrame frame(1, 1);
    frame.workspace().show();
    inWindowOpenedBy(
        [&] {
            QTest::mouseClick(child<QAbstractButton>(&frame.workspace(), QStringLiteral("cxButton1")), Qt::LeftButton);
        },
        [&](QWidget* editor) {
            EXPECT_EQ(child<QLineEdit>(editor, QStringLiteral("cxButtonEdit2"))->text(), QStringLiteral("Вектор"));
        });
    frame.workspace().close();
}

TEST_F(VacplanRun, SecondRunStartsFresh) {
    // Starting at -1 separates a step that never ran from a grid that was really empty.
    int schedulesSeen[2] = {-1, -1};
    QString filterText[2];
    for (int run = 0; run < 2; ++run) {
        ModalScript script;
        // Reads the state first and dirties it afterwards. The first run leaves a filter text and
        // a ticked box behind, so a window or settings kept between calls would show up in the
        // second run's readings.
        script.then([&](QWidget* w) {
            schedulesSeen[run] = gridView(w, "cxGrid2")->model()->rowCount();
            auto* employee = w->findChild<QLineEdit*>(QStringLiteral("cxButtonEdit2"));
            filterText[run] = employee->text();
            employee->setText(QStringLiteral("Иванова"));
            w->findChild<QCheckBox*>(QStringLiteral("cxCheckBox1"))->setChecked(true);
            closeMainWindow(w);
        });
        CreateVacplanForm(1, 1);
        EXPECT_TRUE(script.finished());
        // Added between the runs, so the row count must go from 1 to 2. A second run that reused
        // the first one's data would still see 1.
        if (run == 0)
            t.db().execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR) VALUES (2, 1, '2027')"));
    }
    EXPECT_EQ(schedulesSeen[0], 1);
    EXPECT_EQ(schedulesSeen[1], 2);
    EXPECT_EQ(filterText[1], QString());
}

TEST_F(VacplanRun, HelpTopicsComeFromHelpIni) {
    QFile::copy(QStringLiteral(VDM_BIN_DIR "/Help.chm"), hostFile(QStringLiteral("Help.chm")));
    // The first topic has a page and the second has an empty value. Together with a topic that is
    // not listed, they cover the three outcomes of a lookup in an existing file.
    writeHostFile(QStringLiteral("help.ini"), QStringLiteral("ГрафикОтпусков=vacplan\nПустой=\n"));
    vacplan::VacplanFrame frame(1, 0);
    frame.workspace().show();
    auto* helpButton = child<QAbstractButton>(&frame.workspace(), QStringLiteral("cxButton12"));

    // Found: the page opens in the help viewer, which does not block.
    QTest::mouseClick(helpButton, Qt::LeftButton);
    EXPECT_EQ(helpViewersOpen(), 1);
    closeHelpViewers();

    // Missing key or empty value: the module's own message.
    for (const QString& topic : {QStringLiteral("НетТакого"), QStringLiteral("Пустой")}) {
        QString message;
        ModalScript script;
        // The step must be queued before showHelpTopic is called, since the message window is
        // answered while that call is still running.
        script.then([&](QWidget* w) {
            message = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            w->close();
        });
        frame.context().showHelpTopic(topic);
        EXPECT_EQ(message, QStringLiteral("Данный раздел справки не найден!"));
        EXPECT_EQ(helpViewersOpen(), 0);
    }

    // help.ini missing: reported as an error, no help and no message of the module.
    QFile::remove(hostFile(QStringLiteral("help.ini")));
    // Has to exist before the click, so that it is in place when the error is reported.
    ErrorCollector reported;
    QTest::mouseClick(helpButton, Qt::LeftButton);
    // An ASSERT, since the next line reads the first entry. Exactly one error also means that the
    // failure is not reported twice.
    ASSERT_EQ(reported.errors.size(), 1);
    EXPECT_TRUE(reported.errors[0].contains(QStringLiteral("help.ini")));
    EXPECT_EQ(helpViewersOpen(), 0);
    frame.workspace().close();
    QFile::remove(hostFile(QStringLiteral("Help.chm")));
}

TEST_F(VacplanRun, F1OpensTheWholeHelpFromAnyWindow) {
    QFile::copy(QStringLiteral(VDM_BIN_DIR "/Help.chm"), hostFile(QStringLiteral("Help.chm")));
    int viewers = -1;
    ModalScript script;
    script.then([&](QWidget* w) {
        // Sends just the key release, and sends it to the table inside the window, not to the
        // window itself. F1 therefore has to be noticed on release and from a nested widget.
        QTest::keyRelease(gridView(w, "cxGrid1"), Qt::Key_F1);
        // Counted and closed while the main window is still open, so the viewer does not outlive
        // the run.
        viewers = helpViewersOpen();
        closeHelpViewers();
        closeMainWindow(w);
    });
    CreateVacplanForm(1, 1);
    EXPECT_EQ(viewers, 1);
    QFile::remove(hostFile(QStringLiteral("Help.chm")));
}

// The organisations list opened from the header editor runs the orgs module
// inside this one: F1 there opens one help window, not one per module.
TEST_F(VacplanRun, F1InTheOrganisationsListOpensOneHelpWindow) {
    QFile::copy(QStringLiteral(VDM_BIN_DIR "/Help.chm"), hostFile(QStringLiteral("Help.chm")));
    int viewers = -1;
    QString listWindow;
    ModalScript script;
    // The steps nest. The click in the first opens the editor and returns after it closes, so the
    // second step runs inside the first and the third inside the second. Each window is therefore
    // closed by the last line of its own step, in the order list, editor, main window.
    script
        .then([&](QWidget* w) {
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);  // "Новый"
            closeMainWindow(w);
        })
        .then([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("CreateOrEditGraf"));
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButtonEdit2Button")), Qt::LeftButton);
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton2")), Qt::LeftButton);  // "Отмена"
        })
        .then([&](QWidget* w) {
            listWindow = w->objectName();
            // The key goes to the focused widget, as a real key press would; the window itself
            // stands in when nothing has the focus.
            QTest::keyRelease(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F1);
            viewers = helpViewersOpen();
            closeHelpViewers();
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("BtnError")), Qt::LeftButton);  // "Выход"
        });
    CreateVacplanForm(1, 1);
    EXPECT_TRUE(script.finished());
    // Confirms that the third step met a window other than the header editor, so the viewer count
    // was really taken in the list.
    EXPECT_NE(listWindow, QStringLiteral("CreateOrEditGraf"));
    EXPECT_EQ(viewers, 1);
    QFile::remove(hostFile(QStringLiteral("Help.chm")));
}
