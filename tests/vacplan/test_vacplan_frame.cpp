// One run of the vacation-schedule module: the export, the connection from
// options.ini, the view-only locks, help and F1.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "vacplan/ui/ScheduleHeaderEditor.h"
#include "vacplan/ui/VacationEntryEditor.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanWindows.h"
#include "common/ui/FilterGrid.h"
#include "common/frame/HostFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdint>

extern "C" void CreateVacplanForm(std::int32_t user, std::int32_t org);

using namespace vdm;
using namespace vdm::test;

namespace {

class VacplanRun : public ::testing::Test {
protected:
    void SetUp() override {
        clearHostFolder();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Вектор');"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Полный', 0);"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (2, 'Просмотр', 1);"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (3, 'Двойка', 2);"
            "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (4, 'Пусто', NULL);"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, DOC_NUM) VALUES (1, 1, '2026', '1-О')"));
    }
    void TearDown() override { clearHostFolder(); }

    static void closeMainWindow(QWidget* w) {
        ASSERT_EQ(w->objectName(), QStringLiteral("Form1"));
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton5")), Qt::LeftButton);
    }

    TestDatabase t;
};

// The view inside a grid of a window built by the module (whose own classes
// the test cannot cast to).
QTableView* gridView(QWidget* window, const char* grid) {
    return window->findChild<QWidget*>(QString::fromLatin1(grid))->findChild<QTableView*>();
}

int helpViewersOpen() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QStringLiteral("Справка Ведомир") && w->isVisible()) ++n;
    }
    return n;
}

void closeHelpViewers() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowTitle() == QStringLiteral("Справка Ведомир")) w->close();
    }
    QApplication::processEvents();
}

}  // namespace

// The module reports an uncaught error in a message box of its own.
ModalScript::Step readErrorBox(QStringList& into) {
    return [&into](QWidget* w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("ErrorReport"));
        into << static_cast<QMessageBox*>(w)->text();
        w->close();
    };
}

TEST_F(VacplanRun, WithoutOptionsIniSaysSoAndStillShowsTheWindow) {
    QFile::remove(hostFile(QStringLiteral("options.ini")));
    QStringList reported;
    QString message;
    bool mainShown = false;
    ModalScript script;
    script.then([&](QWidget* w) {
              message = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
              QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
          })
        .then(readErrorBox(reported))
        .then([&](QWidget* w) {
            mainShown = w->isVisible() && w->windowTitle() == QStringLiteral("График отпусков");
            closeMainWindow(w);
        });
    CreateVacplanForm(1, 1);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(message, QStringLiteral("В папке программы ") + hostFolder() +
                           QStringLiteral(" не найден настроечный файл options.ini. Подключение к базе данных невозможно!"));
    EXPECT_TRUE(mainShown);
    // The show step's queries then fail on the built-in database name: reported, logged, no crash.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("ZELT.GDB"))) << reported[0].toStdString();
    EXPECT_TRUE(readHostFile(QStringLiteral("vdm-errors.log")).contains(QStringLiteral("ZELT.GDB")));
}

TEST_F(VacplanRun, FailedConnectionIsReportedWithTheClientsText) {
    const QString missing = t.folder() + QStringLiteral("/нет-такой.fdb");
    writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + missing + QStringLiteral("\n"));
    QStringList reported;
    bool mainShown = false;
    ModalScript script;
    // The create step's connection fails, and so does the show step's second try.
    script.then(readErrorBox(reported)).then(readErrorBox(reported)).then([&](QWidget* w) {
        mainShown = w->objectName() == QStringLiteral("Form1");
        closeMainWindow(w);
    });
    CreateVacplanForm(1, 1);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(mainShown);
    ASSERT_EQ(reported.size(), 2);
    for (const QString& e : reported) EXPECT_TRUE(e.contains(missing)) << e.toStdString();
}

TEST_F(VacplanRun, ViewOnlyLocksTheEditingControls) {
    t.fill(QStringLiteral("INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (1, 1)"));
    struct Case { int user; int viewOnly; };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{4, 0}, Case{99, 0}}) {
        SCOPED_TRACE(c.user);
        vacplan::VacplanWindows windows;
        windows.workspace->CurrentUserID = c.user;
        windows.workspace->CurrentOrgID = 1;
        windows.workspace->show();
        EXPECT_EQ(windows.workspace->ViewOnly, c.viewOnly);
        EXPECT_EQ(windows.workspace->FullOrgNameMode, 1);
        const vacplan::ScheduleWorkspace& f = *windows.workspace;
        for (QWidget* locked : std::initializer_list<QWidget*>{f.newScheduleButton, f.deleteScheduleButton, f.notificationButton, f.addButton,
                                                               f.deleteRowButton, f.editRowButton, f.editScheduleButton,
                                                               windows.headerEditor->saveButton,
                                                               windows.entryEditor->saveButton}) {
            EXPECT_EQ(locked->isEnabled(), c.viewOnly == 0) << locked->objectName().toStdString();
        }
        for (QWidget* open : std::initializer_list<QWidget*>{f.printButton, f.fillFromOrdersButton, f.createOrderButton,
                                                             f.employeeCardButton, f.exportImportButton, f.checkButton}) {
            EXPECT_TRUE(open->isEnabled()) << open->objectName().toStdString();
        }
        windows.workspace->close();
    }
}

TEST_F(VacplanRun, EmptySettingsTableReadsAsShortNames) {
    vacplan::VacplanWindows windows;
    windows.workspace->CurrentUserID = 1;
    windows.workspace->show();
    EXPECT_EQ(windows.workspace->FullOrgNameMode, 0);
    EXPECT_EQ(windows.workspace->scheduleGrid->rows().size(), 0);  // organisation 0 has no schedules
    windows.workspace->close();
}

TEST_F(VacplanRun, SecondRunStartsFresh) {
    int schedulesSeen[2] = {-1, -1};
    QString filterText[2];
    for (int run = 0; run < 2; ++run) {
        ModalScript script;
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
        if (run == 0) t.db().execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR) VALUES (2, 1, '2027')"));
    }
    EXPECT_EQ(schedulesSeen[0], 1);
    EXPECT_EQ(schedulesSeen[1], 2);
    EXPECT_EQ(filterText[1], QString());
}

TEST_F(VacplanRun, HelpTopicsComeFromHelpIni) {
    QFile::copy(QStringLiteral(VDM_BIN_DIR "/Help.chm"), hostFile(QStringLiteral("Help.chm")));
    writeHostFile(QStringLiteral("help.ini"), QStringLiteral("ГрафикОтпусков=vacplan\nПустой=\n"));
    vacplan::VacplanWindows windows;
    windows.workspace->CurrentUserID = 1;
    windows.workspace->show();

    // Found: the page opens in the help viewer, which does not block.
    QTest::mouseClick(windows.workspace->helpButton, Qt::LeftButton);
    EXPECT_EQ(helpViewersOpen(), 1);
    closeHelpViewers();

    // Missing key or empty value: the module's own message.
    for (const QString& topic : {QStringLiteral("НетТакого"), QStringLiteral("Пустой")}) {
        QString message;
        ModalScript script;
        script.then([&](QWidget* w) {
            message = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            w->close();
        });
        windows.workspace->ShowHelpTopic(topic);
        EXPECT_EQ(message, QStringLiteral("Данный раздел справки не найден!"));
        EXPECT_EQ(helpViewersOpen(), 0);
    }

    // help.ini missing: reported as an error, no help and no message of the module.
    QFile::remove(hostFile(QStringLiteral("help.ini")));
    ErrorCollector reported;
    QTest::mouseClick(windows.workspace->helpButton, Qt::LeftButton);
    ASSERT_EQ(reported.errors.size(), 1);
    EXPECT_TRUE(reported.errors[0].contains(QStringLiteral("help.ini")));
    EXPECT_EQ(helpViewersOpen(), 0);
    windows.workspace->close();
    QFile::remove(hostFile(QStringLiteral("Help.chm")));
}

TEST_F(VacplanRun, F1OpensTheWholeHelpFromAnyWindow) {
    QFile::copy(QStringLiteral(VDM_BIN_DIR "/Help.chm"), hostFile(QStringLiteral("Help.chm")));
    int viewers = -1;
    ModalScript script;
    script.then([&](QWidget* w) {
        QTest::keyRelease(gridView(w, "cxGrid1"), Qt::Key_F1);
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
            QTest::keyRelease(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F1);
            viewers = helpViewersOpen();
            closeHelpViewers();
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("BtnError")), Qt::LeftButton);  // "Выход"
        });
    CreateVacplanForm(1, 1);
    EXPECT_TRUE(script.finished());
    EXPECT_NE(listWindow, QStringLiteral("CreateOrEditGraf"));
    EXPECT_EQ(viewers, 1);
    QFile::remove(hostFile(QStringLiteral("Help.chm")));
}
