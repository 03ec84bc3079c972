// "Добавить всех сотрудников" is one change: a process killed (SIGKILL) in
// the middle of it, with thousands of rows already sent, leaves the schedule
// as it was, and the database sound for the next run.

#include "tests/peer/PeerProcess.h"
#include "tests/support/LargeOrganisation.h"
#include "tests/support/TestDatabase.h"

#include "vacplan/data/AddEmployees.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

using namespace vdm;
using vdm::test::PeerProcess;

namespace {

constexpr int kEmployees = 10000;

int rowsOfSchedule(db::Database& db, int scheduleId) {
    return db.query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {scheduleId})
        .first()
        .at(0)
        .toInt();
}

}  // namespace

TEST(AddAllKilled, ProcessKilledInTheMiddleLeavesNoRowAndTheNextRunAddsAll) {
    test::TestDatabase t;
    test::fillLargeOrganisation(t.db(), kEmployees);
    t.fill(QStringLiteral(
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (1, 1, '2027', 0, '1')"));
    // The embedded engine lets one process at a time have the file.
    t.close();
    {
        PeerProcess peer(t.path(), 10);
        ASSERT_EQ(peer.answer(), QStringLiteral("ready"));
        const int added = test::killInAddAll(peer, 1, 1, kEmployees / 2);
        ASSERT_GE(added, kEmployees / 2);
        ASSERT_LT(added, kEmployees);
    }

    EXPECT_EQ(rowsOfSchedule(t.db(), 1), 0);
    // The next run, in the same database, adds everybody once.
    EXPECT_EQ(vacplan::addAllEmployees(t.db(), 1, 1), kEmployees);
    const db::Row totals =
        t.db()
            .query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT AGENT_ID) FROM OTP_GRAF_STR WHERE DOCH_ID=1"))
            .first();
    EXPECT_EQ(totals.at(0).toInt(), kEmployees);
    EXPECT_EQ(totals.at(1).toInt(), kEmployees);

    t.close();
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty()) GTEST_SKIP() << "gfix (firebird3.0-utils) is not installed";
    QProcess validation;
    validation.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                            QStringLiteral("SYSDBA"), t.path()});
    ASSERT_TRUE(validation.waitForFinished(120000));
    EXPECT_EQ(validation.exitCode(), 0) << validation.readAll().toStdString();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
