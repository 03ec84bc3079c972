// Two clerks on one vacation schedule through a Firebird server: the test
// process (its data functions, or the schedule windows) and a vdm_peer child
// process with its own attachment. Rows both add are neither lost nor
// doubled, each sees the other's committed work at its next reload, and a
// save over the other's change or lock ends with the message instead of an
// overwrite.

#include "tests/peer/PeerProcess.h"
#include "tests/peer/PeerProtocol.h"
#include "tests/server/TcpRelay.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ServerDatabase.h"

#include "common/db/SqlScript.h"
#include "common/frame/ErrorReporter.h"
#include "common/ui/FilterGrid.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/ScheduleImport.h"
#include "vacplan/data/ScheduleRows.h"
#include "vacplan/data/VacationEntry.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanFrame.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace vdm;
using namespace vdm::db;
using vdm::test::idsOf;
using vdm::test::joinedIds;
using vdm::test::PeerProcess;

namespace {

// Runs the schedule code against a peer process that works on the same rows. Each test starts the
// peer and reads its ready line, then either sends a command without waiting, so that both sides
// work at once, or asks and waits, so that the steps have a fixed order. The first two tests call
// the data functions through the fixture's own connection; the last two open the real windows,
// which connect by themselves from options.ini, and check the stored result through the fixture's
// connection. The ready line has to be read first, or every later answer would be taken for the
// one before it.
const QString kReady = QStringLiteral("ready");

// Organisation 1 with two employees on their positions and schedule 1 with
// one row (ID 1, employee 1); user 1 may change the schedules.
const char* const kFixture =
    "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (1, 'Общество ''Вектор''', 'Вектор');"
    "INSERT INTO USERS (ID, FULL_NAME, IS_EDIT_GRAF_OTP) VALUES (1, 'Полный', 0);"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL) VALUES (1, 1, 1, -1, 'Вектор');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL) VALUES "
    "(3, 1, 1, 0, 'Токарь', 'Токарь', 'Цех');"
    "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, DOLGN, PODRAZDEL) VALUES "
    "(4, 1, 1, 0, 'Бухгалтер', 'Бухгалтер', 'Бухгалтерия');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (1, 1, 1, 'Д''Артаньян Шарль');"
    "INSERT INTO AGENTS (ID, ID_ORG, STATUS, KTO_FULL) VALUES (2, 1, 1, 'Борисова Анна');"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (1, 1, 3, 1, 0);"
    "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK) VALUES (2, 2, 4, 1, 0);"
    "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) VALUES (1, 1, '2026', 0, '7', 1);"
    "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (1, 1, 3, 1, 'Д''Артаньян Шарль');"
    "ALTER SEQUENCE GEN_OTP_GRAF_STR_ID RESTART WITH 1";

// Goes through the same loader as the program and then sorts by key, so the result can be compared
// with a sorted list whatever order the loader gives.
QList<int> sortedRowIds(Database& db, int scheduleId) {
    QList<int> ids;
    for (const Row& row : vacplan::loadScheduleRows(db, scheduleId)) ids << row[u"ID"].toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Every other element, starting with the first.
QList<int> everyOther(const QList<int>& ids) {
    QList<int> picked;
    // Takes indexes 0, 2, 4 and so on: 150 keys give 75, and a list of odd length gives the larger
    // half.
    for (qsizetype i = 0; i < ids.size(); i += 2) picked << ids[i];
    return picked;
}

QList<int> without(const QList<int>& ids, const QList<int>& gone) {
    QList<int> left;
    // The set makes each lookup cheap. The order of the input list is kept, so a sorted list stays
    // sorted, and keys in gone that are not in ids have no effect.
    const QSet<int> goneSet(gone.begin(), gone.end());
    for (int id : ids)
        if (!goneSet.contains(id)) left << id;
    return left;
}

}  // namespace

// Fills a server database with the fixture rows and holds the test's own connection to it. The
// window helpers work only after openWindows(), since frame is null until then.
class ServerSchedule : public vdm::test::ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure()) return;
        db = std::make_unique<Database>(server().settings());
        const QStringList statements = splitSqlScript(QString::fromUtf8(kFixture));
        // All fixture statements go in as one change, so the peer never sees a half-filled
        // database.
        db->change([&](WriteUnit& unit) {
            for (const QString& statement : statements) unit.execute(statement);
        });
    }
    void TearDown() override {
        // The windows and then the test's connection go before the base class tears down, so
        // neither is still attached at that point. After a skipped SetUp both pointers are null
        // and the resets do nothing.
        frame.reset();
        db.reset();
        vdm::test::clearHostFolder();
        ServerDatabaseTest::TearDown();
    }

    // The schedule windows of user 1 on the server database, schedule 1
    // current; with a port, through that port (a relay in front of the server).
    void openWindows(int port = 0) {
        const ConnectionSettings settings = server().settings(port);
        vdm::test::clearHostFolder();
        // The windows read their connection from this file, so the port of a relay reaches them
        // through the database setting. The lock timeout of 1 second keeps the wait on a row held
        // by the peer short.
        vdm::test::writeHostFile(QStringLiteral("options.ini"),
                                 QStringLiteral("bdpath=%1\nuser_name=%2\npassword=%3\nlock_timeout=1\n")
                                     .arg(settings.database, settings.userName, settings.password));
        frame = std::make_unique<vacplan::VacplanFrame>(1, 1);
        workspace().show();
        // A failed assertion here leaves only this helper; a caller that must stop as well has to
        // check HasFatalFailure() afterwards.
        ASSERT_TRUE(scheduleGrid().selectWhere(QStringLiteral("ID"), 1));
    }
    vacplan::ScheduleWorkspace& workspace() { return frame->workspace(); }
    ui::FilterGrid& scheduleGrid() {
        return *vdm::test::child<ui::FilterGrid>(&workspace(), QStringLiteral("cxGrid2"));
    }
    ui::FilterGrid& rowsGrid() { return *vdm::test::child<ui::FilterGrid>(&workspace(), QStringLiteral("cxGrid1")); }

    // Reads through the test's own connection and not the windows' one, so it shows what was
    // really committed. The row must exist, as first() is taken without a check.
    Row storedRow(int id) { return db->query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=?"), {id}).first(); }

    std::unique_ptr<Database> db;
    std::unique_ptr<vacplan::VacplanFrame> frame;
};

// Over TCP the import learns from each UPDATE's own answer whether it found
// the row: the row of this schedule is updated, a row of another schedule
// and a row without an ID are added, the other schedule keeps its row.
TEST_F(ServerSchedule, ImportUpdatesTheRowItNamesAndAddsTheOthers) {
    db->execute(
        QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) "
                       "VALUES (2, 1, '2027', 0, '8', 1)"));
    db->execute(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) "
                       "VALUES (50, 2, 4, 2, 'Борисова Анна')"));
    handover::Recordset sheet;
    for (const vacplan::ImportColumn& column : vacplan::importColumns()) sheet.columns.append({column.sheetName});
    auto row = [&](const QString& id, const QString& fio) {
        QList<handover::Value> values(sheet.columns.size());
        if (!id.isEmpty()) values[0] = id;
        values[1] = QStringLiteral("3");
        values[2] = QStringLiteral("1");
        values[5] = fio;
        sheet.rows.append(values);
    };
    row(QStringLiteral("1"), QStringLiteral("Правка строки 1"));
    row(QStringLiteral("50"), QStringLiteral("Из чужого графика"));
    row(QString(), QStringLiteral("Новая строка"));

    EXPECT_EQ(vacplan::writeImport(*db, 1, vacplan::prepareImport(sheet)), (vacplan::ImportCounts{1, 2, 0}));
    QStringList fios;
    for (const Row& stored : vacplan::loadScheduleRows(*db, 1)) fios << stored[u"FIO"].toString();
    fios.sort();
    EXPECT_EQ(fios, (QStringList{QStringLiteral("Из чужого графика"), QStringLiteral("Новая строка"),
                                 QStringLiteral("Правка строки 1")}));
    EXPECT_EQ(storedRow(1)[u"FIO"].toString(), QStringLiteral("Правка строки 1"));
    EXPECT_EQ(storedRow(50)[u"FIO"].toString(), QStringLiteral("Борисова Анна"));
    EXPECT_EQ(storedRow(50)[u"DOCH_ID"].toInt(), 2);
}

TEST_F(ServerSchedule, BothAddEditAndDeleteRowsOfOneScheduleAndNothingIsLostOrDoubled) {
    // With 150 rows from each side the schedule holds 1 + 150 + 150 = 301 rows after the adding,
    // and 301 - 75 - 75 = 151 after the deleting.
    constexpr int kEach = 150;
    PeerProcess peer(server().settings().database, 10);
    ASSERT_EQ(peer.answer(), kReady);

    // Both add rows at the same time, each row a change of its own.
    peer.send({QStringLiteral("addrows"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("3"),
               QStringLiteral("Д'Артаньян Шарль"), QString::number(kEach)});
    QList<int> ours;
    // Our rows are for employee 2 on position 4 and the peer's for employee 1 on position 3, so
    // AGENT_ID tells at the end who added a row.
    for (int i = 0; i < kEach; ++i) ours << vacplan::addEmployee(*db, 1, 2, 4, QStringLiteral("Борисова Анна"));
    // Read only after our own loop, so the two runs of inserts can overlap.
    const QString peerAdded = peer.answer();
    ASSERT_TRUE(peerAdded.startsWith(QStringLiteral("ok "))) << peerAdded.toStdString();
    // Skips the three characters of "ok " to reach the list of keys.
    const QList<int> theirs = idsOf(peerAdded.mid(3));
    ASSERT_EQ(theirs.size(), kEach);

    QList<int> all = QList<int>{1} + ours + theirs;
    std::sort(all.begin(), all.end());
    // A key handed out twice would make the set smaller than the list.
    ASSERT_EQ(QSet<int>(all.begin(), all.end()).size(), all.size()) << "two rows share a key";
    EXPECT_EQ(sortedRowIds(*db, 1), all);
    // The peer lists the rows through its own connection; equal lists mean that both sides see
    // each other's committed rows.
    EXPECT_EQ(peer.askValue({QStringLiteral("rows"), QStringLiteral("1")}), joinedIds(all));

    // Both delete half of their own rows at the same time.
    const QList<int> oursGone = everyOther(ours);
    // Each side deletes only rows it added itself, so the two deletions never meet on one row.
    const QList<int> theirsGone = everyOther(theirs);
    peer.send({QStringLiteral("delete"), joinedIds(theirsGone)});
    for (int id : oursGone) vacplan::deleteScheduleRow(*db, id);
    // Waiting for the answer makes sure the peer's deletions are done before the rows are counted.
    EXPECT_EQ(peer.answer(), QStringLiteral("ok %1").arg(theirsGone.size()));
    const QList<int> oursLeft = without(ours, oursGone);
    const QList<int> theirsLeft = without(theirs, theirsGone);
    // Removing keys from the sorted list leaves it sorted, so it needs no second sort before the
    // comparison.
    all = without(without(all, oursGone), theirsGone);
    EXPECT_EQ(sortedRowIds(*db, 1), all);
    EXPECT_EQ(peer.askValue({QStringLiteral("rows"), QStringLiteral("1")}), joinedIds(all));

    // Each edits the other's rows at the same time: different rows, so every
    // save goes in.
    peer.send({QStringLiteral("edit"), QStringLiteral("comment"), QStringLiteral("согласовано"), joinedIds(oursLeft)});
    int saved = 0;
    for (int id : theirsLeft) {
        // Each row is loaded just before its edit, and the save gets both the loaded and the
        // edited entry, so that it can tell the user's change from one made by somebody else.
        const vacplan::VacationEntry loaded = vacplan::vacationEntryFromRow(*vacplan::loadScheduleRow(*db, id));
        vacplan::VacationEntry edited = loaded;
        edited.days = 28;
        // Counts only clean saves; a refusal or a lock would leave the count below 75.
        if (vacplan::saveVacationEntry(*db, id, loaded, edited).status == data::SaveStatus::Saved) ++saved;
    }
    EXPECT_EQ(saved, theirsLeft.size());
    // The peer must have saved all 75 of our remaining rows and found none of them changed under
    // it.
    EXPECT_EQ(peer.answer(), QStringLiteral("ok saved %1 changed 0").arg(oursLeft.size()));

    // Checks the stored values and not just the reported ones: 151 rows in all, 75 of ours with
    // the peer's comment and 75 of the peer's with our 28 days. Row 1 also belongs to employee 1
    // but was never edited, so it is not in the last sum.
    const Row totals = db->query(QStringLiteral("SELECT COUNT(*), "
                                                "SUM(CASE WHEN AGENT_ID=2 AND COMMENT='согласовано' THEN 1 END), "
                                                "SUM(CASE WHEN AGENT_ID=1 AND COUNT_DAY=28 THEN 1 END) "
                                                "FROM OTP_GRAF_STR WHERE DOCH_ID=1"))
                           .first();
    EXPECT_EQ(totals.at(0).toInt(), all.size());
    EXPECT_EQ(totals.at(1).toInt(), oursLeft.size());
    EXPECT_EQ(totals.at(2).toInt(), theirsLeft.size());
}

TEST_F(ServerSchedule, SaveOverTheOtherProcessesChangeOfTheSameFieldWritesNothing) {
    PeerProcess peer(server().settings().database, 10);
    ASSERT_EQ(peer.answer(), kReady);
    // Both open row 1.
    const vacplan::VacationEntry loaded = vacplan::vacationEntryFromRow(*vacplan::loadScheduleRow(*db, 1));
    ASSERT_EQ(peer.ask({QStringLiteral("open"), QStringLiteral("1")}), QStringLiteral("ok"));

    // The peer saves a comment first; our day count is another field and goes in beside it.
    EXPECT_EQ(peer.askValue({QStringLiteral("save"), QStringLiteral("1"), QStringLiteral("comment"),
                             QStringLiteral("согласовано")}),
              QStringLiteral("Saved"));
    // This copy still has the comment as it was before the peer's save. Only the day count differs
    // from loaded, so only that may be written.
    vacplan::VacationEntry edited = loaded;
    edited.days = 28;
    EXPECT_EQ(vacplan::saveVacationEntry(*db, 1, loaded, edited).status, data::SaveStatus::Saved);
    EXPECT_EQ(storedRow(1)[u"COUNT_DAY"].toInt(), 28);
    // The peer's comment survives, which shows that our outdated copy of it was not written back.
    EXPECT_EQ(storedRow(1)[u"COMMENT"].toString(), QStringLiteral("согласовано"));

    // The peer's day count over what it loaded before would undo ours: refused.
    EXPECT_EQ(
        peer.askValue({QStringLiteral("save"), QStringLiteral("1"), QStringLiteral("days"), QStringLiteral("14")}),
        QStringLiteral("Refused"));
    // Neither field may have moved after the refusal: the day count stays 28, not 14.
    EXPECT_EQ(storedRow(1)[u"COUNT_DAY"].toInt(), 28);
    EXPECT_EQ(storedRow(1)[u"COMMENT"].toString(), QStringLiteral("согласовано"));
}

TEST_F(ServerSchedule, EntryEditorGivesTheLockAndTheConflictMessagesAndKeepsTheTyping) {
    PeerProcess peer(server().settings().database, 10);
    ASSERT_EQ(peer.answer(), kReady);
    openWindows();
    // openWindows() can fail an assertion without ending this test, and the steps below need its
    // windows.
    ASSERT_FALSE(HasFatalFailure());

    // A row the peer adds shows at the window's next reload.
    EXPECT_EQ(rowsGrid().shownCount(), 1);
    const QString added = peer.ask({QStringLiteral("addrows"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("4"), QStringLiteral("Борисова Анна"), QStringLiteral("1")});
    EXPECT_TRUE(added.startsWith(QStringLiteral("ok "))) << added.toStdString();
    // The peer's row is already committed by now, but the grid shows it only after this reload.
    workspace().reloadRows();
    EXPECT_EQ(rowsGrid().shownCount(), 2);

    // The edit button clicked further down works on the current row, so row 1 is made current
    // first.
    ASSERT_TRUE(rowsGrid().selectWhere(QStringLiteral("ID"), 1));
    QString lockMessage;
    QString changedMessage;
    vdm::test::ModalScript script;
    // The steps run in the order in which modal windows appear. The first gets the editor; its
    // clicks on the save button open the message windows, so the second and third steps run nested
    // inside it, one for each refused save.
    script
        .then([&](QWidget* editor) {
            auto* days = vdm::test::child<QSpinBox>(editor, QStringLiteral("cxSpinEdit1"));
            auto* comment = vdm::test::child<QLineEdit>(editor, QStringLiteral("cxTextEdit2"));
            auto* save = vdm::test::child<QPushButton>(editor, QStringLiteral("cxButton1"));
            // The other clerk is saving a day count on the same row: it holds the row.
            EXPECT_EQ(
                peer.ask({QStringLiteral("hold"), QStringLiteral("UPDATE OTP_GRAF_STR SET COUNT_DAY=? WHERE ID=?"),
                          QStringLiteral("14"), QStringLiteral("1")}),
                QStringLiteral("held 1"));
            days->setValue(28);
            comment->setText(QStringLiteral("наше"));
            // The peer's update is still uncommitted, so this save waits for the lock timeout,
            // gives the lock message and leaves the editor open.
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_TRUE(editor->isVisible());
            // Committed, the other day count clashes with ours: refused, our typing kept.
            EXPECT_EQ(peer.ask({QStringLiteral("commit")}), QStringLiteral("ok"));
            // The row is free now but holds 14 where the editor loaded another value, so this save
            // gives the message about the changed field.
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(days->value(), 28);
            EXPECT_EQ(comment->text(), QStringLiteral("наше"));
            // "Сохранить" again after reading the message writes ours on purpose.
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_FALSE(editor->isVisible());
            // If the editor is still open after the last save, it is closed here, or the click
            // that opened it would never return and the test would hang.
            if (editor->isVisible()) static_cast<QDialog*>(editor)->reject();
        })
        .then([&](QWidget* w) {
            lockMessage = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            w->close();
        })
        .then([&](QWidget* w) {
            changedMessage = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            w->close();
        });
    // Returns only when the editor has closed, so the whole script above has to be in place before
    // this click.
    QTest::mouseClick(vdm::test::child<QAbstractButton>(&workspace(), QStringLiteral("RzToolButton3")), Qt::LeftButton);
    EXPECT_TRUE(script.finished());

    EXPECT_TRUE(lockMessage.contains(QStringLiteral("изменяет другой пользователь"))) << lockMessage.toStdString();
    EXPECT_TRUE(
        changedMessage.contains(QStringLiteral("«Количество дней отпуска»: у другого пользователя «14», у Вас "
                                               "«28»")))
        << changedMessage.toStdString();
    // The peer never touched the comment, so our new text is no clash and must not be named in the
    // message.
    EXPECT_FALSE(changedMessage.contains(QStringLiteral("Примечание"))) << changedMessage.toStdString();
    // The third save wins on purpose: 28 replaces the peer's committed 14.
    EXPECT_EQ(storedRow(1)[u"COUNT_DAY"].toInt(), 28);
    EXPECT_EQ(storedRow(1)[u"COMMENT"].toString(), QStringLiteral("наше"));
    // The peer sees our day count at its next read.
    EXPECT_EQ(peer.askValue({QStringLiteral("read"), QStringLiteral("SELECT COUNT_DAY FROM OTP_GRAF_STR WHERE ID=1")}),
              QStringLiteral("28"));
}

TEST_F(ServerSchedule, ServerGoneAndBackTheWorkspaceStaysWholeAndConnectsAgain) {
    // Schedule 2 with its row 20 is added before the windows open, so they have a second schedule
    // to switch to.
    db->execute(
        QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM, REKV_ORG_ID) VALUES (2, 1, "
                       "'2027', 0, '2', 1)"));
    db->execute(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES "
                       "(20, 2, 4, 2, 'Борисова Анна')"));
    // Only the windows go through the relay. The fixture's own connection reaches the server
    // directly and is not affected by the cut.
    vdm::test::TcpRelay relay(server().location().hostName(), server().location().port());
    // Port 0 is also the default of openWindows(), which means no relay, so a relay that failed to
    // listen has to stop the test here.
    ASSERT_NE(relay.port(), 0);
    openWindows(relay.port());
    ui::FilterGrid& schedules = scheduleGrid();
    ui::FilterGrid& rows = rowsGrid();
    // Puts the pane title, the current schedule's ID and the IDs of the rows into one string, so
    // that a title from one schedule over rows of another fails a single comparison. A dash stands
    // for no current schedule.
    const auto shown = [&] {
        QStringList ids;
        for (const Row& row : rows.rows()) ids << row[u"ID"].toString();
        return QStringLiteral("%1 | %2 | %3")
            .arg(vdm::test::child<QGroupBox>(&workspace(), QStringLiteral("RightPane"))->title(),
                 schedules.currentRow() ? (*schedules.currentRow())[u"ID"].toString() : QStringLiteral("-"),
                 ids.join(u','));
    };
    ASSERT_EQ(shown(), QStringLiteral("Работа с графиком №7 за 2026 | 1 | 1"));

    QStringList notices;
    // The replaced presenter is kept so that it can be put back; until then notices are collected
    // here.
    const ErrorPresenter previousNotice = setNoticePresenter([&](const QString& text) { notices << text; });
    {
        // The server is gone: choosing schedule 2 reports it, and the pane
        // goes on showing schedule 1 whole, selection included.
        relay.cut();
        // Each block has its own collector, so errors of the outage are not counted again after
        // the return.
        vdm::test::ErrorCollector errors;
        // The result is not checked, since this choice is expected to fail; what counts is the one
        // error and the unchanged pane.
        schedules.selectWhere(QStringLiteral("ID"), 2);
        ASSERT_EQ(errors.errors.size(), 1);
        // The first letter of the word is left out so that it matches with a capital or a small
        // one.
        EXPECT_TRUE(errors.errors[0].contains(QStringLiteral("оединение с базой данных потеряно")))
            << errors.errors[0].toStdString();
        EXPECT_EQ(shown(), QStringLiteral("Работа с графиком №7 за 2026 | 1 | 1"));
    }
    {
        // Back: the next choice connects again, says so, and shows schedule 2.
        ASSERT_TRUE(relay.restore());
        vdm::test::ErrorCollector errors;
        // Nothing reconnects explicitly: the same choice that failed before has to restore the
        // connection by itself. The relay listens on its old port again, so the settings the
        // windows read at the start still lead to it.
        schedules.selectWhere(QStringLiteral("ID"), 2);
        EXPECT_TRUE(errors.errors.isEmpty()) << errors.errors.join(u'\n').toStdString();
        // Exactly one notice in the whole test: the outage itself came as an error, and only the
        // new connection is announced this way.
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(QStringLiteral("восстановлено"))) << notices[0].toStdString();
        EXPECT_EQ(shown(), QStringLiteral("Работа с графиком №2 за 2027 | 2 | 20"));
    }
    setNoticePresenter(previousNotice);
    // Dismisses the window while the relay still runs. The relay is a local and goes at the end of
    // this body, before TearDown() destroys the frame.
    workspace().reject();
}
