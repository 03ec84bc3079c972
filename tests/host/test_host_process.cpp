// The host program as a user's desktop runs it: a child process in a folder
// of its own (its host folder, with its own options.ini and a fresh
// database). How SIGTERM, SIGINT and SIGHUP end it, and its exit codes.

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/syscall.h>

using namespace vdm;
using namespace vdm::test;

namespace {

// A copy of the host program (and, when asked, of the modules beside it) in a
// folder of its own.
class HostCopy {
public:
    explicit HostCopy(bool withModules) {
        const QDir bin(QStringLiteral(VDM_BIN_DIR));
        QStringList files{QStringLiteral("VDM")};
        if (withModules) files += bin.entryList({QStringLiteral("lib*.so")}, QDir::Files);
        for (const QString& file : files) {
            if (!QFile::copy(bin.filePath(file), path(file))) ADD_FAILURE() << "cannot copy " << file.toStdString();
        }
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeOptions(const QString& text) const {
        QFile file(path(QStringLiteral("options.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    void removeFile(const QString& name) const { QFile::remove(path(name)); }

    // Starts `VDM arguments...` without a screen.
    void start(QProcess& process, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(path(QStringLiteral("VDM")), arguments);
        ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    }

private:
    QTemporaryDir dir_;
};

// The system call the main thread of `pid` waits in; -1 while it runs.
long waitingSystemCall(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const long number = QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0).toLong(&ok);
    return ok ? number : -1;
}

bool waitsForEvents(long call) {
#ifdef SYS_poll
    if (call == SYS_poll) return true;
#endif
    return call == SYS_ppoll;
}

// Waits until the child's main thread sits in its event loop with nothing to
// do: its window is open and waits for the user.
bool waitUntilIdleInWindow(QProcess& process) {
    const QDeadlineTimer deadline(60000);
    int idleSamples = 0;
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        idleSamples = waitsForEvents(waitingSystemCall(process.processId())) ? idleSamples + 1 : 0;
        if (idleSamples == 10) return true;
        QThread::msleep(20);
    }
    return false;
}

// A child that did not end is killed, so that no test leaves one behind.
void killIfRunning(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished();
}

struct SignalCase {
    int signal;
    const char* name;
    QStringList arguments;  // empty: the host's own window
    bool withOptions;       // false: the module's message about options.ini is the open window
};

class HostSignals : public ::testing::TestWithParam<SignalCase> {
protected:
    static void SetUpTestSuite() { host = new HostCopy(true); }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    static HostCopy* host;
};

HostCopy* HostSignals::host = nullptr;

}  // namespace

// The signal ends the host within two seconds, also with a modal window of a
// module open: every event loop quits, the run releases its windows and its
// connection, and the exit code is 128 + the signal. Nothing is reported on
// the way out and the database validates clean.
TEST_P(HostSignals, EndTheHostCleanlyWithAWindowOpen) {
    const SignalCase c = GetParam();
    TestDatabase t;
    t.fill(
        QStringLiteral("INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Вектор');"
                       "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Кадровик', 0);"
                       "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, DOC_NUM) VALUES (1, 1, '2026', '1-О')"));
    t.close();  // the embedded engine lets one process open the file: now the host's turn
    host->removeFile(QStringLiteral("vdm-errors.log"));
    if (c.withOptions)
        host->writeOptions(QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
    else
        host->removeFile(QStringLiteral("options.ini"));

    QProcess process;
    host->start(process, c.arguments);
    ASSERT_TRUE(waitUntilIdleInWindow(process)) << process.readAllStandardError().toStdString();

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), c.signal), 0);
    const bool ended = process.waitForFinished(2000);
    const qint64 took = sinceSignal.elapsed();
    killIfRunning(process);
    ASSERT_TRUE(ended) << "still running 2 s after the signal";
    EXPECT_LT(took, 2000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + c.signal);
    EXPECT_FALSE(QFile::exists(host->path(QStringLiteral("vdm-errors.log"))))
        << "errors on the way out: " << process.readAllStandardError().toStdString();

    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (!gfix.isEmpty()) {
        QProcess validation;
        validation.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                QStringLiteral("SYSDBA"), t.path()});
        ASSERT_TRUE(validation.waitForFinished(60000));
        EXPECT_EQ(validation.exitCode(), 0);
        EXPECT_EQ(validation.readAll().trimmed().toStdString(), "");
    }
    // And the data is all there for the next run.
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_H")).first().at(0).toInt64(), 1);
}

const QStringList kVacplan{QStringLiteral("vacplan"), QStringLiteral("--user"), QStringLiteral("1"),
                           QStringLiteral("--org"), QStringLiteral("1")};
const QStringList kOrgs{QStringLiteral("orgs"), QStringLiteral("--user"), QStringLiteral("1"), QStringLiteral("--org"),
                        QStringLiteral("1")};

INSTANTIATE_TEST_SUITE_P(Signals, HostSignals,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM_vacplan", kVacplan, true},
                                           SignalCase{SIGINT, "SIGINT_vacplan", kVacplan, true},
                                           SignalCase{SIGHUP, "SIGHUP_vacplan", kVacplan, true},
                                           SignalCase{SIGTERM, "SIGTERM_vacplan_message", kVacplan, false},
                                           SignalCase{SIGTERM, "SIGTERM_orgs", kOrgs, true},
                                           SignalCase{SIGTERM, "SIGTERM_host_window", {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A module that cannot be opened ends the host with a non-zero code and the
// reason on standard error (there is no screen to show it on).
TEST(HostExitCodes, AModuleThatCannotBeOpenedGivesANonZeroCode) {
    struct Case {
        QString module;
        int code;
        QString reason;
    };
    const HostCopy bare(false);
    for (const Case& c : {Case{QStringLiteral("vacplan"), 1, QStringLiteral("Модуль vacplan не найден")},
                          Case{QStringLiteral("nosuch"), 2, QStringLiteral("Неизвестный модуль: nosuch")}}) {
        SCOPED_TRACE(c.module.toStdString());
        QProcess process;
        bare.start(process, {c.module});
        const bool ended = process.waitForFinished(60000);
        killIfRunning(process);
        ASSERT_TRUE(ended);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.code);
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains(c.reason));
    }
}
