// Two processes on one database through a Firebird server, as two users of
// the program are: the test itself and a vdm_peer child process, each
// with its own attachment and long-lived read transaction.

#include "tests/peer/PeerProcess.h"
#include "tests/server/TcpRelay.h"
#include "tests/support/LargeOrganisation.h"
#include "tests/support/ServerDatabase.h"

#include "common/db/DbError.h"
#include "vacplan/data/AddEmployees.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

using namespace vdm;
using namespace vdm::db;
using vdm::test::PeerProcess;
using vdm::test::ServerDatabaseTest;

namespace {

const QString kReady = QStringLiteral("ready");
const QString kValueOfSpr = QStringLiteral("SELECT SPR_VALUE FROM SPR WHERE ID=?");

QString valueOfSpr(Database& db, int id) {
    const Rows rows = db.query(kValueOfSpr, {id});
    return rows.empty() ? QString() : rows.first().at(0).toString();
}

}  // namespace

using ServerSharing = ServerDatabaseTest;

TEST_F(ServerSharing, EachProcessSeesTheOthersCommittedWorkAtItsNextRead) {
    Database db(server().settings());
    PeerProcess peer(server().settings().database, 10);
    ASSERT_EQ(peer.answer(), kReady);
    // Both have read before the other's change.
    EXPECT_EQ(valueOfSpr(db, 1), QString());
    EXPECT_EQ(peer.askValue({QStringLiteral("read"), kValueOfSpr, QStringLiteral("1")}), QString());

    db.execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (?, 53, ?)"),
               {1, QStringLiteral("Беседа")});
    EXPECT_EQ(peer.askValue({QStringLiteral("read"), kValueOfSpr, QStringLiteral("1")}), QStringLiteral("Беседа"));

    EXPECT_EQ(peer.askValue({QStringLiteral("exec"), QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"),
                             QStringLiteral("Звонок"), QStringLiteral("1")}),
              QStringLiteral("1"));
    EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("Звонок"));

    // Work the other side has not committed yet stays unseen.
    EXPECT_EQ(peer.ask({QStringLiteral("hold"), QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"),
                        QStringLiteral("Письмо"), QStringLiteral("1")}),
              QStringLiteral("held 1"));
    EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("Звонок"));
    EXPECT_EQ(peer.ask({QStringLiteral("commit")}), QStringLiteral("ok"));
    EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("Письмо"));
}

TEST_F(ServerSharing, LockHeldByOneProcessGivesTheOtherTheLockErrorWithinItsTimeout) {
    Database db(server().settings());
    db.execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (1, 53, 'start')"));
    const QStringList peerUpdate = {QStringLiteral("exec"), QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"),
                                    QStringLiteral("peer"), QStringLiteral("1")};

    // The test holds the row; the peer (lock_timeout=1) must give up by itself
    // while the row is still held.
    {
        PeerProcess peer(server().settings().database, 1);
        ASSERT_EQ(peer.answer(), kReady);
        QString peerAnswer;
        db.change([&](WriteUnit& unit) {
            unit.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"), {QStringLiteral("test"), 1});
            peerAnswer = peer.ask(peerUpdate);
        });
        EXPECT_TRUE(peerAnswer.startsWith(QStringLiteral("error LockConflict "))) << peerAnswer.toStdString();
        EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("test"));
        // The peer's attachment stays usable; the row is free again.
        EXPECT_EQ(peer.askValue(peerUpdate), QStringLiteral("1"));
        EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("peer"));
    }

    // The peer holds the row; the test's change fails the same way.
    {
        PeerProcess peer(server().settings().database, 10);
        ASSERT_EQ(peer.answer(), kReady);
        ASSERT_EQ(peer.ask({QStringLiteral("hold"), QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"),
                            QStringLiteral("held by peer"), QStringLiteral("1")}),
                  QStringLiteral("held 1"));
        ConnectionSettings impatient = server().settings();
        impatient.lockTimeoutSeconds = 1;
        Database second(impatient);
        std::optional<DbError> error;
        try {
            second.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"), {QStringLiteral("test"), 1});
        } catch (const DbError& e) {
            error = e;
        }
        EXPECT_EQ(peer.ask({QStringLiteral("commit")}), QStringLiteral("ok"));
        ASSERT_TRUE(error.has_value()) << "the change went through a row another process held";
        EXPECT_EQ(error->kind(), ErrorKind::LockConflict) << error->message().toStdString();
        EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("held by peer"));
    }
}

TEST_F(ServerSharing, RowsAddedByBothAtOnceAreNeitherLostNorDoubled) {
    constexpr int kEach = 300;
    Database db(server().settings());
    PeerProcess peer(server().settings().database, 10);
    ASSERT_EQ(peer.answer(), kReady);

    peer.send({QStringLiteral("add"), QString::number(kEach), QStringLiteral("peer")});
    for (int i = 1; i <= kEach; ++i) {
        db.execute(QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, FIO) VALUES (1, ?)"),
                   {QStringLiteral("test %1").arg(i)});
    }
    EXPECT_EQ(peer.answer(), QStringLiteral("ok %1").arg(kEach));

    const Row totals = db.query(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID), COUNT(DISTINCT FIO) "
                                               "FROM OTP_GRAF_STR WHERE DOCH_ID=1"))
                           .first();
    EXPECT_EQ(totals.at(0).toInt(), 2 * kEach);
    EXPECT_EQ(totals.at(1).toInt(), 2 * kEach) << "two rows share a key";
    EXPECT_EQ(totals.at(2).toInt(), 2 * kEach) << "a row was added twice";
    for (const QString& tag : {QStringLiteral("peer"), QStringLiteral("test")}) {
        SCOPED_TRACE(tag.toStdString());
        for (int i : {1, kEach / 2, kEach}) {
            EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR WHERE FIO=?"),
                               {QStringLiteral("%1 %2").arg(tag).arg(i)})
                          .first()
                          .at(0)
                          .toInt(),
                      1);
        }
    }
    EXPECT_EQ(peer.askValue({QStringLiteral("read"), QStringLiteral("SELECT COUNT(*) FROM OTP_GRAF_STR")}),
              QString::number(2 * kEach));
}

TEST_F(ServerSharing, LostServerGivesAConnectionErrorAndTheNextActionConnectsAgain) {
    // The server "stops" for this process only: its connection runs through
    // a relay that is cut in the middle of the run.
    vdm::test::TcpRelay relay(server().location().hostName(), server().location().port());
    ASSERT_NE(relay.port(), 0);
    Database db(server().settings(relay.port()));
    QStringList notices;
    db.setReconnectedNotice([&](const QString& text) { notices << text; });
    db.execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (1, 53, 'before')"));
    EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("before"));

    relay.cut();
    const std::function<void()> actions[] = {
        [&] { valueOfSpr(db, 1); },
        [&] {
            db.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"), {QStringLiteral("after"), 1});
        },
        [&] { db.change([](WriteUnit& unit) { unit.newKey(QStringLiteral("SP_GEN_SPR_ID")); }); },
    };
    // The first action finds the connection lost; each one after it tries
    // to connect again, once, and says the server is still unreachable.
    for (const auto& action : actions) {
        try {
            action();
            ADD_FAILURE() << "an action went through a lost connection";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Connection) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("соединени"), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
    }
    EXPECT_TRUE(notices.isEmpty());
    // The database did not see the lost change.
    Database direct(server().settings());
    EXPECT_EQ(valueOfSpr(direct, 1), QStringLiteral("before"));

    // The server is back: the next action connects again, says so, and is done;
    // nothing of the lost change is replayed.
    ASSERT_TRUE(relay.restore());
    db.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE=? WHERE ID=?"), {QStringLiteral("again"), 1});
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("восстановлено"))) << notices[0].toStdString();
    EXPECT_EQ(valueOfSpr(db, 1), QStringLiteral("again"));
    EXPECT_EQ(valueOfSpr(direct, 1), QStringLiteral("again"));
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(ServerSharing, PeerKilledInTheMiddleOfAddingAllEmployeesLeavesNoRow) {
    constexpr int kEmployees = 10000;
    Database db(server().settings());
    vdm::test::fillLargeOrganisation(db, kEmployees);
    db.execute(QStringLiteral(
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (1, 1, '2027', 0, '1')"));
    {
        PeerProcess peer(server().settings().database, 10);
        ASSERT_EQ(peer.answer(), kReady);
        const int added = vdm::test::killInAddAll(peer, 1, 1, kEmployees / 2);
        ASSERT_GE(added, kEmployees / 2);
        ASSERT_LT(added, kEmployees);
    }
    const QString countRows =
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT AGENT_ID) FROM OTP_GRAF_STR WHERE DOCH_ID=1");
    EXPECT_EQ(db.query(countRows).first().at(0).toInt(), 0);
    // The server has let go of the killed process's change: the rows can be added now, once each.
    EXPECT_EQ(vacplan::addAllEmployees(db, 1, 1), kEmployees);
    const Row totals = db.query(countRows).first();
    EXPECT_EQ(totals.at(0).toInt(), kEmployees);
    EXPECT_EQ(totals.at(1).toInt(), kEmployees);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
