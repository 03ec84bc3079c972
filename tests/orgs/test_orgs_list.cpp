// The organizations module: its exports, apidata.ini, the editing right and
// the list window's choose, delete and keys.

#include "tests/support/ModalScript.h"
#include "tests/support/ScratchDisk.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include "common/frame/HostFolder.h"
#include "common/ui/FilterGrid.h"
#include "orgs/data/ApiData.h"
#include "orgs/data/OrgsData.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsRun.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <optional>

// Tests the list window in two ways: through the exports, where ModalScript answers the windows
// while the call blocks, and through orgs::OrgsRun built in the test itself, whose list can be
// reached directly. The fixture points options.ini at a scratch database with organisations 10 and
// 20, a worker in 20, and user 1 holding the editing right. The choice comes back in the caller's
// variable, and -1 stands for leaving with the exit button. The ApiData tests need no window: they
// call loadApiKeys() on files of their own and compare the bytes afterwards.
extern "C" void CreateOrgsForm(std::int32_t user, std::int32_t* org, std::int32_t unused);
extern "C" void ChangeOrg(std::int32_t user, std::int32_t* org, std::int32_t keepHostOnExit);

using namespace vdm;
using namespace vdm::test;

namespace {

// The list window's controls, found by objectName.
QToolButton* listButton(orgs::OrgsRun& run, const char* name) {
    return child<QToolButton>(&run.list(), QString::fromLatin1(name));
}
ui::FilterGrid* listGrid(orgs::OrgsRun& run) {
    return child<ui::FilterGrid>(&run.list(), QStringLiteral("cxGrid1DBTableView1"));
}

}  // namespace

namespace {

// Catches the host program's quit request so that it ends nothing here.
class QuitCatcher : public QObject {
public:
    // A filter on the application object sees the events of the other objects too, so
    // eventFilter() has to compare the receiver. The destructor takes it off again, which limits
    // the catching to one test.
    QuitCatcher() { qApp->installEventFilter(this); }
    ~QuitCatcher() override { qApp->removeEventFilter(this); }
    int requests = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++requests;
            // Returning true stops the event here; passed on, it would end the test program's own
            // event loop.
            return true;
        }
        return false;
    }
};

void click(QWidget* w, const char* name) {
    QTest::mouseClick(w->findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// A run through the export builds its windows inside the module, whose Qt
// classes are its own: the test reaches them through Qt's own widget types.
QTableView* listView(QWidget* w) {
    return w->findChild<QWidget*>(QStringLiteral("cxGrid1DBTableView1"))->findChild<QTableView*>();
}
int listRowCount(QWidget* w) { return listView(w)->model()->rowCount(); }
void selectListRow(QWidget* w, int row) { listView(w)->setCurrentIndex(listView(w)->model()->index(row, 0)); }
// Column 0 holds the short name. Without a current row the index is invalid and the result is an
// empty string.
QString currentShortName(QWidget* w) { return listView(w)->currentIndex().siblingAtColumn(0).data().toString(); }

// Shares its name with orgs::OrgsRun, which is why the tests write that one with its namespace.
class OrgsRun : public ::testing::Test {
protected:
    void SetUp() override {
        clearHostFolder();
        writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
        // The doubled quotes become single ones, so the full name reads ООО 'Вторая'. The worker
        // in organisation 20 is what makes the database refuse its deletion, while 10 has nobody
        // and can go.
        t.fill(
            QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (10, 'ООО ''Первая''', 'Первая');"
                           "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (20, 'ООО ''Вторая''', 'Вторая');"
                           "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (1, 20, 'Работник Второй');"
                           "INSERT INTO USERS (ID, FULL_NAME) VALUES (1, 'Админ');"
                           "INSERT INTO UR (ID, USER_ID, RIGHTS) VALUES (1, 1, 'Редактирование организаций')"));
    }
    void TearDown() override { clearHostFolder(); }
    TestDatabase t;
};

}  // namespace

// The variable is 20 before each way of leaving. Choosing writes the id of the current row, the
// exit button writes -1, and a list closed from outside leaves the 20 untouched.
TEST_F(OrgsRun, CallersVariableAfterEachWayOfLeaving) {
    QuitCatcher quit;
    struct Case {
        const char* name;
        std::function<void(QWidget*)> leave;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"choose the second row",
         [](QWidget* w) {
             selectListRow(w, 1);
             click(w, "cxButton4");
         },
         20},
        {"Enter on the first row",
         [](QWidget* w) {
             // Row 0 is organisation 10 and row 1 is organisation 20; the expected values rest on
             // that order.
             selectListRow(w, 0);
             QTest::keyClick(listView(w), Qt::Key_Return);
         },
         10},
        {"exit", [](QWidget* w) { click(w, "BtnError"); }, -1},
        {"closed by the host", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Rejected); }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t org = 20;
        // Starts as false, so a list that never showed up fails the test as well.
        bool positioned = false;
        ModalScript script;
        script.then([&](QWidget* w) {
            // Read before leave() runs, because that may move the current row and closes the
            // window.
            positioned =
                currentShortName(w) == QStringLiteral("Вторая");  // the list opens on the caller's organisation
            c.leave(w);
        });
        ChangeOrg(1, &org, 1);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(positioned);
        EXPECT_EQ(org, c.expected);
    }
    EXPECT_EQ(quit.requests, 0);  // keepHostOnExit 1: "Выход" only closes the list
}

// The third argument of ChangeOrg outlives the call, while CreateOrgsForm ignores its own. The
// first call sets it to 1, so the result does not depend on which tests ran before: exit after 1
// asks for no quit, the 0 given to CreateOrgsForm changes nothing, and only ChangeOrg with 0
// brings the request.
TEST_F(OrgsRun, KeepHostOnExitLivesOnInTheLoadedModule) {
    QuitCatcher quit;
    // The auto parameter lets one lambda take either export. The variable starts at 0, so a -1
    // must have been written by the call.
    auto leaveWithExit = [](auto entry, std::int32_t third) {
        std::int32_t org = 0;
        ModalScript script;
        script.then([](QWidget* w) { click(w, "BtnError"); });
        entry(1, &org, third);
        return org;
    };
    EXPECT_EQ(leaveWithExit(ChangeOrg, 1), -1);
    EXPECT_EQ(quit.requests, 0);
    EXPECT_EQ(leaveWithExit(CreateOrgsForm, 0), -1);  // still 1 from the ChangeOrg call
    EXPECT_EQ(quit.requests, 0);
    leaveWithExit(ChangeOrg, 0);
    // A posted event reaches its receiver only when the queue is processed, so it is delivered
    // here before the count is read.
    QApplication::sendPostedEvents(qApp, QEvent::Quit);
    EXPECT_EQ(quit.requests, 1);  // our own host is asked to end; nothing else is touched
}

TEST(ApiData, FileIsCreatedCompletedOrLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/apidata.ini");
    // The expected values are taken from the code's own defaults, so changing those does not break
    // the test.
    const orgs::ApiKeys defaults = orgs::defaultApiKeys();
    struct Case {
        const char* name;
        std::optional<QByteArray> before;
        QString apiKey, secretKey;
        std::optional<QByteArray> after;  // nullopt: unchanged
    };
    const QByteArray defaultsFile =
        "DadataAPIKey=" + defaults.apiKey.toUtf8() + "\nDadataSecretKey=" + defaults.secretKey.toUtf8() + "\n";
    // The API key decides alone. If it is missing or empty, both keys are set to the defaults:
    // "mine" is replaced although it was filled in, and Other=1 stays. If it is present, the file
    // is left alone, even with no secret key, which is then returned empty.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, defaults.apiKey, defaults.secretKey, defaultsFile},
        {"empty API key", QByteArray("Other=1\nDadataAPIKey=\nDadataSecretKey=mine\n"), defaults.apiKey,
         defaults.secretKey,
         "Other=1\nDadataAPIKey=" + defaults.apiKey.toUtf8() + "\nDadataSecretKey=" + defaults.secretKey.toUtf8() +
             "\n"},
        {"only the API key", QByteArray("DadataAPIKey=own\n"), QStringLiteral("own"), QString(), std::nullopt},
        {"both keys", QByteArray("x=y\nDadataAPIKey=own\nDadataSecretKey=sec\n"), QStringLiteral("own"),
         QStringLiteral("sec"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path; without this the "absent" case could find a file from an
        // earlier run of the loop.
        QFile::remove(path);
        if (c.before) {
            // The stream is local to this block, so the bytes are on disk before loadApiKeys()
            // opens the file.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.before);
        }
        const orgs::ApiKeys keys = orgs::loadApiKeys(path);
        EXPECT_EQ(keys.apiKey, c.apiKey);
        EXPECT_EQ(keys.secretKey, c.secretKey);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared byte for byte. A case without "after" must have "before", since that is then
        // dereferenced.
        EXPECT_EQ(f.readAll(), c.after ? *c.after : *c.before);
    }
}

TEST_F(OrgsRun, EditingRightIsMatchedExactly) {
    // User 2 differs in the case of one letter and user 3 by a trailing space, which an SQL
    // comparison that pads with blanks would treat as equal. User 4 has no rows at all.
    t.fill(
        QStringLiteral("INSERT INTO USERS (ID, FULL_NAME) VALUES (2, 'Регистр');"
                       "INSERT INTO UR (ID, USER_ID, RIGHTS) VALUES (2, 2, 'редактирование организаций');"
                       "INSERT INTO USERS (ID, FULL_NAME) VALUES (3, 'Пробел');"
                       "INSERT INTO UR (ID, USER_ID, RIGHTS) VALUES (3, 3, 'Редактирование организаций ');"
                       "INSERT INTO UR (ID, USER_ID, RIGHTS) VALUES (4, 3, 'Печать')"));
    struct Case {
        int user;
        bool right;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(orgs::hasRight(t.db(), c.user, orgs::kEditOrganizationsRight), c.right);
        orgs::OrgsRun run(c.user, 0);
        run.list().show();
        // The three editing buttons follow the right, while cxButton4, which only chooses, stays
        // enabled for everybody.
        for (QAbstractButton* b :
             {listButton(run, "cxButton1"), listButton(run, "cxButton2"), listButton(run, "cxButton3")})
            EXPECT_EQ(b->isEnabled(), c.right) << b->objectName().toStdString();
        EXPECT_TRUE(listButton(run, "cxButton4")->isEnabled());

        // Insert in the list opens the card only with the right.
        bool cardShown = false;
        ModalScript script;
        // If no window opens, the step never runs and cardShown stays false. That is the expected
        // outcome for users 2 to 4, so finished() is not asserted here.
        script.then([&](QWidget* w) {
            cardShown = w->windowTitle() == QStringLiteral("Организация");
            static_cast<QDialog*>(w)->reject();
        });
        QTest::keyClick(listGrid(run)->view(), Qt::Key_Insert);
        // Gives the event loop time to show the card and run the step before the flag is read.
        QTest::qWait(100);
        EXPECT_EQ(cardShown, c.right);
        // Closes this user's list before the loop builds the next one.
        run.list().done(0);
    }
}

TEST_F(OrgsRun, DeletingAsksAndReportsARefusal) {
    orgs::OrgsRun run(1, 0);
    run.list().show();
    ui::FilterGrid* grid = listGrid(run);
    ASSERT_EQ(grid->rows().size(), 2);

    // Organisation 20 has people: the database refuses.
    ASSERT_TRUE(grid->selectWhere(QStringLiteral("ID"), 20));
    QStringList question;
    QString message;
    ModalScript refused;
    refused
        .then([&](QWidget* w) {
            // The question is spread over the title and three labels, and it names the
            // organisation by its full name, not by the short one shown in the list.
            question = {w->windowTitle(), w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(),
                        w->findChild<QLabel*>(QStringLiteral("cxLabel2"))->text(),
                        w->findChild<QLabel*>(QStringLiteral("cxLabel3"))->text()};
            click(w, "cxButton1");
        })
        .then([&](QWidget* w) {
            message = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            w->close();
        });
    // Returns after both windows are answered: the question, then the message about the refusal.
    QTest::mouseClick(listButton(run, "cxButton3"), Qt::LeftButton);
    EXPECT_TRUE(refused.finished());
    EXPECT_EQ(question,
              (QStringList{QStringLiteral("Подтверждение удаления"), QStringLiteral("Организация ООО 'Вторая'"),
                           QStringLiteral("будет удалена!"), QStringLiteral("Вы желаете продолжить?")}));
    EXPECT_EQ(message, QStringLiteral("Не удалось удалить организацию!"));
    // A refused deletion must leave the row in the grid as well as in the database.
    EXPECT_EQ(grid->rows().size(), 2);

    // "Нет" keeps it; "Да" deletes organisation 10.
    ASSERT_TRUE(grid->selectWhere(QStringLiteral("ID"), 10));
    ModalScript no;
    no.then([](QWidget* w) { click(w, "cxButton2"); });
    QTest::mouseClick(listButton(run, "cxButton3"), Qt::LeftButton);
    EXPECT_EQ(grid->rows().size(), 2);
    // The row is chosen again, so the second attempt does not depend on what the declined one did
    // to the selection.
    ASSERT_TRUE(grid->selectWhere(QStringLiteral("ID"), 10));
    ModalScript yes;
    yes.then([](QWidget* w) { click(w, "cxButton1"); });
    QTest::mouseClick(listButton(run, "cxButton3"), Qt::LeftButton);
    // Fatal, because the next line reads the first row; the one left must be 20, not merely any
    // single row.
    ASSERT_EQ(grid->rows().size(), 1);
    EXPECT_EQ(grid->rows()[0][u"ID"].toInt(), 20);
    run.list().done(0);
}

TEST_F(OrgsRun, WithoutOptionsIniTheListIsEmptyButApiDataIsWritten) {
    // SetUp has already written this file, so it is taken away before the module starts.
    QFile::remove(hostFile(QStringLiteral("options.ini")));
    QString message;
    std::int32_t org = 10;
    ModalScript script;
    // The message comes before the list, and the steps follow that order.
    script
        .then([&](QWidget* w) {
            message = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            w->close();
        })
        .then([&](QWidget* w) {
            EXPECT_EQ(listRowCount(w), 0);
            click(w, "cxButton4");  // nothing to choose: the list stays open
            // Checked inside the step while the list is still up; had the choice closed it, this
            // would be false.
            EXPECT_TRUE(w->isVisible());
            click(w, "BtnError");
        });
    ChangeOrg(1, &org, 1);
    EXPECT_TRUE(script.finished());
    // Only the end of the message is compared, so its beginning may vary.
    EXPECT_TRUE(message.endsWith(
        QStringLiteral("не найден настроечный файл options.ini. Подключение к базе данных невозможно!")));
    EXPECT_EQ(org, -1);
    // The keys file is written although there is no connection, so its creation must not wait for
    // the database.
    EXPECT_TRUE(QFileInfo::exists(hostFile(QStringLiteral("apidata.ini"))));
}

TEST(ApiData, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // nullopt: no file
        const char* cause;
    };
    // The two causes come from different points. Creating a new file fails with the system's own
    // text, while a file that exists but lacks a key is reported as not writable.
    const Case cases[] = {
        {"missing in a read-only folder", std::nullopt, "Read-only file system"},
        {"present without a key, read-only", QByteArray("Other=1\r\nDadataAPIKey=\r\n"), "is not writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDisk disk;
        // A file system mounted read-only refuses writes even to root, which file permissions
        // would not. Mounting needs rights of its own, so without them the test is skipped.
        if (!disk.available()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        const QString path = disk.file(QStringLiteral("apidata.ini"));
        // Has to come before makeReadOnly(), after which nothing more can be put on the disk.
        if (c.before) writeFileBytes(path, *c.before);
        disk.makeReadOnly();
        try {
            orgs::loadApiKeys(path);
            // Reached only if loadApiKeys() returned normally; without it a silent failure to
            // write would pass.
            ADD_FAILURE() << "no error";
        } catch (const orgs::ApiDataFileError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.cause))) << e.what();
        }
        // A file that was absent must still be absent, for which readFileBytes() gives
        // "<unreadable>". The other must keep its bytes, line endings included.
        EXPECT_EQ(readFileBytes(path), c.before ? *c.before : QByteArray("<unreadable>"));
    }
}

TEST_F(OrgsRun, ReadOnlyHostFolderWithoutApiDataStillListsTheOrganisations) {
    // The host folder itself read-only, options.ini in it, no apidata.ini.
    ScratchDisk hostDisk(hostFolder(), 256 * 1024);
    if (!hostDisk.available()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    // The disk is mounted over the host folder and hides the options.ini that SetUp wrote there,
    // so it is written once more, before the disk becomes read-only.
    writeHostFile(QStringLiteral("options.ini"), QStringLiteral("bdpath=") + t.path() + QStringLiteral("\n"));
    hostDisk.makeReadOnly();

    QStringList messages;
    ModalScript script;
    script.then([&](QWidget* w) {
        messages << w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
        w->close();
    });
    orgs::OrgsRun run(1, 0);
    run.list().show();
    // Lets the event loop run, so that the message window can appear and be answered.
    QTest::qWait(50);
    EXPECT_TRUE(script.finished());
    // Exactly one message: the failure is reported once, and the first entry can then be read.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("apidata.ini"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Read-only file system"))) << messages[0].toStdString();
    // The failed keys file does not stop the list from loading both organisations.
    EXPECT_EQ(listGrid(run)->rows().size(), 2);
    // The defaults are not used when they could not be written: the list goes on with an empty
    // key.
    EXPECT_TRUE(run.list().apiKeys().apiKey.isEmpty());
    run.list().done(0);
}
