// SIGTERM during a run of the vacation schedules, with a modal window open
// inside the main window's own modal loop: every loop quits, the run ends and
// releases its windows and its connection. A program of its own, since once
// the application has been told to quit no later modal loop of the process
// waits.

#include "tests/support/ModalScript.h"
#include "tests/support/TestDatabase.h"

#include "common/frame/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstdint>

extern "C" void CreateVacplanForm(std::int32_t user, std::int32_t org);

using namespace vdm;
using namespace vdm::test;

TEST(VacplanTermination, SignalInANestedModalWindowEndsTheRun) {
    clearHostFolder();
    TestDatabase t;
    t.fill(
        QStringLiteral("INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Вектор');"
                       "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Кадровик', 0)"));
    t.close();
    writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
    quitOnTerminationSignals();

    QStringList opened;
    ModalScript script;
    script
        .then([&](QWidget* w) {
            opened << w->objectName();
            // "Новый": the schedule header editor opens in a loop of its own.
            QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
        })
        .then([&](QWidget* w) {
            opened << w->objectName();
            std::raise(SIGTERM);
        });
    CreateVacplanForm(1, 1);

    EXPECT_TRUE(script.finished());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Form1"), QStringLiteral("CreateOrEditGraf")}));
    EXPECT_EQ(terminationSignal(), SIGTERM);
    EXPECT_EQ(terminationExitCode(), 128 + SIGTERM);
    // The run's windows are gone...
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_NE(w->objectName(), QStringLiteral("Form1"));
        EXPECT_NE(w->objectName(), QStringLiteral("CreateOrEditGraf"));
    }
    clearHostFolder();
    // ... and so is its attachment: another process may open the file.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty()) GTEST_SKIP() << "gfix (firebird3.0-utils) is not installed";
    QProcess validation;
    validation.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                            QStringLiteral("SYSDBA"), t.path()});
    ASSERT_TRUE(validation.waitForFinished(60000));
    EXPECT_EQ(validation.exitCode(), 0) << validation.readAll().toStdString();
}
