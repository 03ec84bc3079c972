// The program's own handling of SIGTERM, SIGINT and SIGHUP survives the
// Firebird client, which installs handlers of its own at the first attachment
// of a process. A program of its own: its one attachment must be the first.

#include "common/frame/ModuleConnection.h"
#include "common/frame/TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <unistd.h>

using namespace vdm;

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void (*currentHandler(int signal))(int) {
    struct sigaction action;
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void programsHandler(int) {}
void librarysHandler(int) {}

}  // namespace

TEST(SignalHandlersKeeper, PutsBackWhateverHandledTheSignalsBefore) {
    for (void (*before)(int) : {SIG_DFL, &programsHandler}) {
        for (int signal : kSignals) setHandler(signal, before);
        {
            const SignalHandlersKeeper keeper;
            for (int signal : kSignals) setHandler(signal, librarysHandler);
        }
        for (int signal : kSignals) EXPECT_EQ(currentHandler(signal), before) << signal;
    }
    for (int signal : kSignals) setHandler(signal, SIG_DFL);
}

// The host installs its handlers first; the module's connection is the first
// attachment of the process. The handlers are still the host's afterwards, so
// a signal quits the event loops and the connection stays usable until the
// run releases it.
TEST(TerminationSignals, SurviveTheFirstAttachmentOfTheProcess) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) GTEST_SKIP() << "isql-fb (firebird3.0-utils) is not installed";
    // Made by another process, so that opening it here is this process's first attachment.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("first.fdb"));
    QProcess creator;
    creator.start(isql, {QStringLiteral("-q")});
    ASSERT_TRUE(creator.waitForStarted());
    creator.write(QStringLiteral("CREATE DATABASE '%1';\n").arg(path).toUtf8());
    creator.closeWriteChannel();
    ASSERT_TRUE(creator.waitForFinished(60000));
    ASSERT_EQ(creator.exitCode(), 0) << creator.readAll().toStdString();

    quitOnTerminationSignals();
    void (*ours)(int) = currentHandler(SIGTERM);
    ASSERT_NE(ours, SIG_DFL);

    ModuleConnection connection(path);
    connection.open();
    for (int signal : kSignals) EXPECT_EQ(currentHandler(signal), ours) << signal;

    ASSERT_EQ(::kill(getpid(), SIGTERM), 0);
    const QDeadlineTimer deadline(10000);
    while (terminationSignal() == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();  // lets the notifier of the pipe run
    EXPECT_EQ(terminationSignal(), SIGTERM);
    EXPECT_EQ(terminationExitCode(), 128 + SIGTERM);
    EXPECT_EQ(connection.db().query(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).size(), 1);
    connection.close();
}
