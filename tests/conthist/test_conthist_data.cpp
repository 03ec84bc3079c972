// Contact history data on a real database: the privileged user's rule, the
// records (safe text, empty dates, lost updates, deletion with files) and the
// file store (content byte for byte, bare names, replacing, rights).

#include "tests/support/ScratchDisk.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include "common/db/DbError.h"
#include "conthist/data/AccessRule.h"
#include "conthist/data/ContactRecord.h"
#include "conthist/data/FileStore.h"
#include "conthist/data/HistoryLists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace vdm;
using namespace vdm::conthist;
using vdm::test::readFileBytes;
using vdm::test::ScratchDisk;
using vdm::test::TestDatabase;
using vdm::test::writeFileBytes;

namespace {

// The generator is seeded with a fixed number, so the same size and seed give the same bytes in
// each run, and a failure can be repeated. The buffer may start uninitialized because the loop
// overwrites each byte with the low eight bits of one generated number.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& c : data) c = static_cast<char>(generator.generate() & 0xff);
    return data;
}

// Row order is kept, so comparing the result with a list checks the sorting of the query as well
// as its selection.
QList<int> ids(const db::Rows& rows) {
    QList<int> out;
    for (const db::Row& row : rows) out << row[u"ID"].toInt();
    return out;
}

// Employee 5 with records of users 1, 2 and 3, their files, and one record
// of another employee.
class ConthistData : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture object. The ids are fixed here because the tests
    // refer to these rows by number; changing an owner or an employee below changes the expected
    // lists and rights in several tests.
    void SetUp() override {
        // Record 3 belongs to user 3 but carries a file of user 2 (11) and one of user 3 (12),
        // which separates owning a record from owning a file. Files 14, 15 and 17 have HIST_ID 0,
        // which marks an employee's own file without a record. Record 1 alone has a category with
        // an entry in SPR; the others hold 0. Rows of employee 6 are there to be left out.
        t.fill(QStringLiteral(
            "INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (1, 'Вектор', 'Вектор');"
            "INSERT INTO USERS (ID, FULL_NAME) VALUES (1, 'Первый');"
            "INSERT INTO USERS (ID, FULL_NAME) VALUES (2, 'Второй');"
            "INSERT INTO USERS (ID, FULL_NAME) VALUES (3, 'Третий');"
            "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (5, 1, 'Гусева Ирина');"
            "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL) VALUES (6, 1, 'Другой Сотрудник');"
            "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE) VALUES (9, 53, 'Категория контакта', 'Беседа');"
            "INSERT INTO LIC (ID, IS_USER_DIR) VALUES (1, NULL);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (1, 5, 'первого', 9, 1);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (2, 5, 'второго', 0, 2);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (3, 5, 'третьего', 0, 3);"
            "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (4, 6, 'чужого сотрудника', 0, 1);"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (11, 3, 5, 2, 'второго.pdf');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (12, 3, 5, 3, 'третьего.pdf');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (13, 1, 5, 1, 'первого.pdf');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (14, 0, 5, 1, 'свой.txt');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (15, 0, 5, 2, 'свой второго.txt');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (16, 4, 6, 1, 'чужой.txt');"
            "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (17, 0, 6, 1, 'чужой свой.txt')"));
        // Ids drawn from the sequences start at 100, clear of the fixed rows 1 to 17 and of the
        // rows 50 and 51 that tests insert by hand. The cleanup by "ID >= 100" in the rights test
        // relies on this too.
        t.fill(
            QStringLiteral("ALTER SEQUENCE GEN_HIST_AGENTS_ID RESTART WITH 100;"
                           "ALTER SEQUENCE GEN_HIST_FILE_ID RESTART WITH 100"));
    }
    // A null value means that there is no privileged user. This is an update, so it needs the LIC
    // row 1 inserted by SetUp.
    void setPrivilegedUser(const db::Value& user) {
        t.db().execute(QStringLiteral("UPDATE LIC SET IS_USER_DIR = ? WHERE ID = 1"), {user});
    }
    // The path may contain subfolders. That lets two sources share a bare file name, and lets a
    // test check that the folder part is not stored.
    QString writeSource(const QString& relativePath, const QByteArray& content) {
        const QString path = sources.filePath(relativePath);
        vdm::test::writeFileBytes(path, content);
        return path;
    }
    // Takes the first row without checking that there is one, so call it for files known to exist;
    // for a file that may have been deleted use fileExists.
    db::Row fileRow(int id) {
        return t.db()
            .query(QStringLiteral("SELECT ID, HIST_ID, AGENT_ID, USER_ID, DATE_FILE, DESCRIPTION, FILENAME, OUT_FILE "
                                  "FROM HIST_FILE WHERE ID = ?"),
                   {id})
            .first();
    }
    bool fileExists(int id) {
        return !t.db().query(QStringLiteral("SELECT ID FROM HIST_FILE WHERE ID = ?"), {id}).empty();
    }

    // Sources and copies live in separate folders, so a copy that is read back cannot be the
    // source file itself.
    TestDatabase t;
    QTemporaryDir sources;
    QTemporaryDir tempFolder;
};

}  // namespace

// The same database is read three times and only the privileged user changes between the passes,
// so a difference in the lists comes from that rule alone.
TEST_F(ConthistData, PrivilegedUserDecidesWhatIsListedAndWhoMayChange) {
    constexpr int current = 1;
    struct Case {
        const char* name;
        db::Value privileged;
        QList<int> contacts, attached, unattached;
        bool mayChangeOthers;  // records of user 3
    };
    // With user 2 privileged and user 1 asking, record 2 and the files 11 and 15, all of user 2,
    // disappear, while the rows of user 3 stay. When user 1 is the privileged one nothing is
    // hidden. The attached files are expected as 13, 11, 12: the file of record 1 comes before
    // those of record 3, although its id is higher.
    const std::vector<Case> cases = {
        {"no privileged user", db::Value(), {1, 2, 3}, {13, 11, 12}, {14, 15}, false},
        {"another user is privileged", db::Value(2), {1, 3}, {13, 12}, {14}, false},
        {"the current user is privileged", db::Value(current), {1, 2, 3}, {13, 11, 12}, {14, 15}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPrivilegedUser(c.privileged);
        const std::optional<int> privileged = readPrivilegedUser(t.db());
        // A NULL in LIC has to arrive as an empty optional and not as user 0, since 0 also stands
        // for a record without an owner.
        EXPECT_EQ(privileged.has_value(), !c.privileged.isNull());
        EXPECT_EQ(ids(loadContacts(t.db(), 5, current, privileged)), c.contacts);
        EXPECT_EQ(ids(loadAttachedFiles(t.db(), 5, current, privileged)), c.attached);
        EXPECT_EQ(ids(loadUnattachedFiles(t.db(), 5, current, privileged)), c.unattached);
        // Owners may change their own records whoever is privileged, hence the same expectation in
        // the three cases.
        EXPECT_TRUE(mayChange(current, privileged, current));
        EXPECT_EQ(mayChange(3, privileged, current), c.mayChangeOthers);
        EXPECT_EQ(mayChange(0, privileged, current), c.mayChangeOthers);  // an empty owner counts as 0
    }
    // The other employee's record and files never show.
    const db::Rows contacts = loadContacts(t.db(), 5, current, std::nullopt);
    // Record 1 has category 9, which SPR translates. Record 2 has category 0 without an SPR entry:
    // it must still be listed, with a null name, rather than drop out of the result.
    EXPECT_EQ(contacts[0][u"KAT"].toString(), QStringLiteral("Беседа"));
    EXPECT_EQ(contacts[0][u"USE"].toString(), QStringLiteral("Первый"));
    EXPECT_TRUE(contacts[1][u"KAT"].isNull());
}

// The typed text contains apostrophes, quotation marks and something that looks like a date, and
// must come back unchanged.
TEST_F(ConthistData, RecordIsSavedWithApostrophesAndWithoutDate) {
    // Set so that US_VALUE can be checked below: a new record stores the privileged user of that
    // moment (2) beside its owner in US (3).
    setPrivilegedUser(2);
    const ContactFields typed{QDate(), QStringLiteral("Беседа с О'Коннор: «опоздание» 05.03.2024"), 9,
                              QStringLiteral("Д'Артаньян")};
    const int id = insertContact(t.db(), 5, 3, typed);
    const db::Row row = t.db().query(QStringLiteral("SELECT * FROM HIST_AGENTS WHERE ID = ?"), {id}).first();
    // An empty date is stored as NULL, not as some substitute date.
    EXPECT_TRUE(row.isNull(u"CON_DATE"));
    EXPECT_EQ(row[u"OPISANIE"].toString(), typed.description);
    EXPECT_EQ(row[u"PRIMECH"].toString(), typed.note);
    EXPECT_EQ(row[u"KATEGORI"].toInt(), 9);
    EXPECT_EQ(row[u"AGENT_ID"].toInt(), 5);
    EXPECT_EQ(row[u"US"].toInt(), 3);
    EXPECT_EQ(row[u"US_VALUE"].toInt(), 2);

    // A date is written and read back as the same date; emptied again, it is gone.
    ContactFields loaded = *readContact(t.db(), id);
    // Compares the whole structure, so the null date and the texts must survive the round trip
    // through readContact as well.
    EXPECT_EQ(loaded, typed);
    ContactFields dated = typed;
    dated.date = QDate(2024, 3, 5);
    // The fourth argument is the user acting, and the last two are the record as loaded and as
    // typed. What is written follows from the difference between those two, so the loaded one must
    // match what the database held when editing began.
    ASSERT_EQ(updateContact(t.db(), id, 5, 3, loaded, dated).status, data::SaveStatus::Saved);
    // Read again before the date is emptied. With the older copy, both loaded and typed would have
    // an empty date, no change would be seen and the stored date would stay.
    loaded = *readContact(t.db(), id);
    EXPECT_EQ(loaded.date, QDate(2024, 3, 5));
    ASSERT_EQ(updateContact(t.db(), id, 5, 3, loaded, typed).status, data::SaveStatus::Saved);
    EXPECT_TRUE(t.db()
                    .query(QStringLiteral("SELECT CON_DATE FROM HIST_AGENTS WHERE ID = ?"), {id})
                    .first()
                    .isNull(u"CON_DATE"));
}

// Runs through twenty combinations: five things another user may have done since the load
// (nothing, or a change to one of four fields) times the four fields we may change. A save is
// refused just where both changed the same field.
TEST_F(ConthistData, SaveWritesOnlyWhatTheUserChangedAndIsRefusedOnlyOnTheSameField) {
    // Record 1 as loaded, and each field as another user and as ours change it.
    const ContactFields base{QDate(2024, 3, 5), QStringLiteral("первого"), 9, QString()};
    const ContactFields theirs{QDate(2024, 4, 4), QStringLiteral("чужое"), 0, QStringLiteral("чужое примечание")};
    // The category here equals the one in base; the helper "with" turns it into 10 so that it
    // counts as a change.
    const ContactFields mine{QDate(2025, 1, 2), QStringLiteral("моё"), 9, QStringLiteral("моё примечание")};
    // The position in this list is the index used by both helpers below. It must keep the order in
    // which contactFields returns the fields and the order of the switch cases.
    const QStringList columns{QStringLiteral("CON_DATE"), QStringLiteral("KATEGORI"), QStringLiteral("OPISANIE"),
                              QStringLiteral("PRIMECH")};
    // The same record is passed as loaded and as typed because just the typed value of one field
    // is wanted, in the form in which it is bound to a statement.
    auto field = [&](const ContactFields& from, int index) -> db::Value {
        return contactFields(from, from).at(index).typed;
    };
    // The first argument is taken by value, so the caller's record stays as it was and a copy with
    // one field exchanged is returned.
    auto with = [](ContactFields fields, const ContactFields& from, int index) {
        switch (index) {
            case 0:
                fields.date = from.date;
                break;
            case 1:
                // Both base and mine hold 9, so 9 becomes 10 to make a real difference. Values
                // other than 9 pass through: 0 from theirs stays 0, and 10 from an already changed
                // record stays 10, which lets the checks below apply the helper to its own result.
                fields.category = from.category == 9 ? 10 : from.category;
                break;
            case 2:
                fields.description = from.description;
                break;
            default:
                fields.note = from.note;
                break;
        }
        return fields;
    };
    // Gives the changed category 10 an entry in the reference table, like category 9.
    t.fill(QStringLiteral(
        "INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE) VALUES (10, 53, 'Категория контакта', 'Жалоба')"));
    // Index -1 stands for no change by another user, and must lead to a plain save for each of our
    // fields.
    for (int other = -1; other < columns.size(); ++other) {
        for (int ours = 0; ours < columns.size(); ++ours) {
            SCOPED_TRACE(QStringLiteral("other user: %1, ours: %2")
                             .arg(other < 0 ? QStringLiteral("nothing") : columns[other], columns[ours])
                             .toStdString());
            // Puts record 1 back to base, since the previous pass has changed it. The null note
            // has to read back equal to the empty one in base, which the assertion after the load
            // confirms before anything else is tested.
            t.db().execute(QStringLiteral("UPDATE HIST_AGENTS SET CON_DATE = ?, OPISANIE = ?, KATEGORI = ?, "
                                          "PRIMECH = NULL WHERE ID = 1"),
                           {base.date, base.description, base.category});
            const ContactFields loaded = *readContact(t.db(), 1);
            ASSERT_EQ(loaded, base);
            ContactFields stored = base;
            if (other >= 0) {
                stored = with(base, theirs, other);
                // Plays the other user: the change goes straight to the table after our load and
                // past updateContact. The column name is put into the text because a statement
                // parameter can only stand for a value; the value itself is bound.
                t.db().execute(QStringLiteral("UPDATE HIST_AGENTS SET %1 = ? WHERE ID = 1").arg(columns[other]),
                               {field(stored, other)});
            }
            // Built from base and not from stored, as our user has not seen the other change.
            ContactFields typed = with(base, mine, ours);
            const data::SaveResult result = updateContact(t.db(), 1, 5, 1, loaded, typed);
            // Say the other user set the date to 2024-04-04 and we typed a new description. Our
            // copy still holds 2024-03-05 for the date, but that field is unchanged on our side,
            // so only OPISANIE is written and the row ends with their date and our description.
            if (other != ours) {
                // Written: ours, and the other user's change kept.
                EXPECT_EQ(result.status, data::SaveStatus::Saved);
                EXPECT_EQ(result.written, QStringList{columns[ours]});
                EXPECT_EQ(*readContact(t.db(), 1), with(stored, typed, ours));
                continue;
            }
            // Refused: nothing written, the field named, our typing kept.
            ASSERT_EQ(result.status, data::SaveStatus::Refused);
            ASSERT_EQ(result.conflicts.size(), 1);
            EXPECT_EQ(result.conflicts.first().column, columns[ours]);
            // A refusal leaves the row exactly as the other user stored it.
            EXPECT_EQ(*readContact(t.db(), 1), stored);
            ContactFields nowLoaded = loaded;
            // Changes both arguments in place. For the date, the loaded copy moves from 2024-03-05
            // to the stored 2024-04-04, while the typed record keeps our 2025-01-02. The next save
            // then compares against what is really in the table.
            takeRefusal(nowLoaded, typed, result);
            EXPECT_EQ(nowLoaded, stored);
            EXPECT_EQ(typed, with(stored, mine, ours));
            // A second "Сохранить" writes ours on purpose.
            EXPECT_EQ(updateContact(t.db(), 1, 5, 1, nowLoaded, typed).status, data::SaveStatus::Saved);
            EXPECT_EQ(*readContact(t.db(), 1), typed);
        }
    }

    // A record deleted meanwhile is not brought back.
    const ContactFields second = *readContact(t.db(), 2);
    // The record is read first and deleted afterwards, so the save starts from a copy that was
    // valid when it was loaded. The result must be Gone, and no new row may appear.
    t.db().execute(QStringLiteral("DELETE FROM HIST_AGENTS WHERE ID = 2"));
    EXPECT_EQ(updateContact(t.db(), 2, 5, 2, second, mine).status, data::SaveStatus::Gone);
    EXPECT_FALSE(readContact(t.db(), 2));
}

// User 3 owns record 3 but not its file 11. The file goes with the record all the same, so the
// right to the record decides here.
TEST_F(ConthistData, DeletingARecordDeletesItsFilesAndNothingElse) {
    deleteContactWithFiles(t.db(), 3, 5, 3);
    EXPECT_FALSE(readContact(t.db(), 3));
    for (int id : {11, 12}) EXPECT_FALSE(fileExists(id)) << id;
    // These are the neighbours that a condition drawn too widely would take along: a file of
    // another record of the same employee, files without a record, and files of employee 6.
    for (int id : {13, 14, 15, 16, 17}) EXPECT_TRUE(fileExists(id)) << id;

    // No record chosen: the employees' own files (HIST_ID 0) are never taken for a record's.
    EXPECT_THROW(deleteContactWithFiles(t.db(), 0, 5, 1), db::DbError);
    // A deletion that selected by HIST_ID = 0 would match just these three files, so a zero id has
    // to be turned down before anything is removed.
    for (int id : {14, 15, 17}) EXPECT_TRUE(fileExists(id)) << id;
}

TEST_F(ConthistData, StoredFileComesBackByteForByte) {
    // Three megabytes make the transfer take many segments. The odd 17 bytes keep the size off a
    // round boundary, so the shorter last segment is tested too.
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 17, 7);
    const QString source = writeSource(QStringLiteral("папка/Скан приказа.pdf"), content);
    // Collects the number of bytes reported at each call of the progress function.
    std::vector<qint64> told;
    const int id =
        storeNewFile(t.db(), {3, 5, 3, QDate(2025, 6, 1), QStringLiteral("Приказ"), source}, [&](qint64 done, qint64) {
            told.push_back(done);
            return true;
        });
    const db::Row row = fileRow(id);
    // The source lay in a subfolder, yet the bare file name alone is stored.
    EXPECT_EQ(row[u"FILENAME"].toString(), QStringLiteral("Скан приказа.pdf"));
    EXPECT_EQ(row[u"HIST_ID"].toInt(), 3);
    EXPECT_EQ(row[u"USER_ID"].toInt(), 3);
    EXPECT_EQ(row[u"DATE_FILE"].toDate(), QDate(2025, 6, 1));
    EXPECT_GT(told.size(), 10u);  // the copy was told in segments
    // The last report must equal the full size, so that a progress display ends at its total.
    EXPECT_EQ(told.back(), content.size());

    // The folder "temp" does not exist yet, so writeFileCopy has to create it.
    const QString copy = writeFileCopy(t.db(), id, tempFolder.filePath(QStringLiteral("temp")));
    EXPECT_EQ(copy, tempFolder.filePath(QStringLiteral("temp/Скан приказа.pdf")));
    EXPECT_EQ(readFileBytes(copy), content);

    // An own file of the employee without a date.
    const int own = storeNewFile(t.db(), {0, 5, 1, QDate(), QString(), writeSource(QStringLiteral("пусто.txt"), {})});
    EXPECT_EQ(fileRow(own)[u"HIST_ID"].toInt(), 0);
    EXPECT_TRUE(fileRow(own).isNull(u"DATE_FILE"));
    // In Qt a null QByteArray equals an empty one, so this expects an empty copy from an empty
    // source and not an error.
    EXPECT_EQ(readFileBytes(writeFileCopy(t.db(), own, tempFolder.path())), QByteArray());
}

TEST_F(ConthistData, UnreadableSourceStoresNothing) {
    // Two unreadable sources are tried under a record and an owner that are valid, so the source
    // is the reason for the error: first a missing file, then a folder.
    EXPECT_THROW(storeNewFile(t.db(), {3, 5, 3, QDate(), QString(), sources.filePath(QStringLiteral("нет.pdf"))}),
                 Error);
    EXPECT_THROW(storeNewFile(t.db(), {3, 5, 3, QDate(), QString(), sources.path()}), Error);
    // Seven is the number of files SetUp inserts, 11 to 17. A row begun before the source turned
    // out to be unreadable would raise the count.
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT COUNT(*) FROM HIST_FILE")).first().at(0).toInt(), 7);
}

// Names are inserted directly by SQL, as storeNewFile would derive them from a real path and could
// not produce most of these.
TEST_F(ConthistData, StoredNamesNeverLeaveTheTemporaryFolder) {
    struct Case {
        QString stored;
        QString onDisk;
    };
    // Both kinds of slash separate folders, and just the last part counts. If that part is empty,
    // "." or "..", it cannot name a file, so a name made from the file id takes its place:
    // "folder/.." with id 50 gives "Файл 50". Control characters such as the line break are
    // dropped.
    const std::vector<Case> cases = {
        {QStringLiteral("отчёт.pdf"), QStringLiteral("отчёт.pdf")},
        {QStringLiteral("C:\\Документы\\скан.png"), QStringLiteral("скан.png")},
        {QStringLiteral("../../escape.txt"), QStringLiteral("escape.txt")},
        {QStringLiteral("..\\..\\escape2.txt"), QStringLiteral("escape2.txt")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral(".."), QStringLiteral("Файл 50")},
        {QStringLiteral("folder/.."), QStringLiteral("Файл 50")},
        {QStringLiteral("."), QStringLiteral("Файл 50")},
        {QString(), QStringLiteral("Файл 50")},
        {QStringLiteral("a\nb.txt"), QStringLiteral("ab.txt")},
    };
    // The extra level "host" holds nothing of its own, so a file written one level too high can be
    // seen in the listing at the end.
    const QString folder = tempFolder.filePath(QStringLiteral("host/temp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(bareFileName(c.stored, 50), c.onDisk);
        // The row is made anew with id 50 for each name, because the substitute name in the table
        // above contains this number.
        t.db().execute(QStringLiteral("DELETE FROM HIST_FILE WHERE ID = 50"));
        t.db().execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) "
                                      "VALUES (50, 0, 5, 1, ?, ?)"),
                       {c.stored, QByteArray("content")});
        const QString copy = writeFileCopy(t.db(), 50, folder);
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_EQ(readFileBytes(copy), QByteArray("content"));
    }
    // Nothing appeared beside the temporary folder.
    EXPECT_EQ(QDir(tempFolder.filePath(QStringLiteral("host"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("temp")});
}

// The two sources lie in different folders but have the same bare name, so both copies claim the
// same path.
TEST_F(ConthistData, SameNamesOpenedOneAfterTheOtherReplaceTheCopy) {
    const QString folder = tempFolder.filePath(QStringLiteral("temp"));
    const int first =
        storeNewFile(t.db(), {0, 5, 1, QDate(), QString(), writeSource(QStringLiteral("a/скан.png"), "первый")});
    const int second = storeNewFile(
        t.db(), {0, 5, 1, QDate(), QString(), writeSource(QStringLiteral("b/скан.png"), "второй, длиннее")});
    const QString firstCopy = writeFileCopy(t.db(), first, folder);
    EXPECT_EQ(readFileBytes(firstCopy), QByteArray("первый"));
    const QString secondCopy = writeFileCopy(t.db(), second, folder);
    EXPECT_EQ(secondCopy, firstCopy);
    EXPECT_EQ(readFileBytes(secondCopy), QByteArray("второй, длиннее"));
    // Goes back from the longer content to the shorter one. If the old copy were overwritten
    // without being cut, the end of "второй, длиннее" would remain behind "первый".
    EXPECT_EQ(readFileBytes(writeFileCopy(t.db(), first, folder)), QByteArray("первый"));
}

// The request names the file, the employee, the user acting, the date, the description and the
// source path. An empty source path means that the content is kept.
TEST_F(ConthistData, ReplacingKeepsOrReplacesTheContent) {
    const int id = storeNewFile(t.db(), {3, 5, 3, QDate(2025, 1, 1), QStringLiteral("старое"),
                                         writeSource(QStringLiteral("old/акт.pdf"), "старое содержимое")});

    // No new file: only the description changes; an empty date keeps the date.
    replaceFile(t.db(), {id, 5, 3, QDate(), QStringLiteral("новое описание"), QString()});
    // A row is a copy of what was read, so it has to be fetched again after each replacement.
    db::Row row = fileRow(id);
    EXPECT_EQ(row[u"DESCRIPTION"].toString(), QStringLiteral("новое описание"));
    EXPECT_EQ(row[u"DATE_FILE"].toDate(), QDate(2025, 1, 1));
    EXPECT_EQ(row[u"OUT_FILE"].toBytes(), QByteArray("старое содержимое"));

    // A new file of the same name: its content is stored.
    replaceFile(t.db(), {id, 5, 3, QDate(2025, 2, 2), QStringLiteral("новое"),
                         writeSource(QStringLiteral("new/акт.pdf"), "новое содержимое")});
    // The stored name is the same as before, so an unchanged name must not be taken as a sign of
    // unchanged content.
    row = fileRow(id);
    EXPECT_EQ(row[u"FILENAME"].toString(), QStringLiteral("акт.pdf"));
    EXPECT_EQ(row[u"OUT_FILE"].toBytes(), QByteArray("новое содержимое"));
    EXPECT_EQ(row[u"DATE_FILE"].toDate(), QDate(2025, 2, 2));
    // Replacing does not move the file: it stays with its record and its owner.
    EXPECT_EQ(row[u"HIST_ID"].toInt(), 3);
    EXPECT_EQ(row[u"USER_ID"].toInt(), 3);

    // Another name: name and content change.
    replaceFile(t.db(), {id, 5, 3, QDate(), QString(), writeSource(QStringLiteral("протокол.odt"), "протокол")});
    row = fileRow(id);
    EXPECT_EQ(row[u"FILENAME"].toString(), QStringLiteral("протокол.odt"));
    EXPECT_EQ(row[u"OUT_FILE"].toBytes(), QByteArray("протокол"));
}

TEST_F(ConthistData, OnlyTheOwnerOrThePrivilegedUserReplacesOrDeletesAFile) {
    setPrivilegedUser(2);
    const QString source = writeSource(QStringLiteral("x.txt"), "новое");
    // File 12 belongs to user 3; user 1 is neither owner nor privileged.
    EXPECT_THROW(replaceFile(t.db(), {12, 5, 1, QDate(2025, 1, 1), QStringLiteral("чужое"), source}), ChangeDenied);
    EXPECT_THROW(deleteFile(t.db(), 12, 5, 1), ChangeDenied);
    // SetUp gives file 12 no description, so a null here shows that the refused replacement wrote
    // nothing, not even the text.
    EXPECT_TRUE(fileRow(12).isNull(u"DESCRIPTION"));
    EXPECT_TRUE(fileExists(12));

    replaceFile(t.db(), {12, 5, 3, QDate(), QStringLiteral("владельца"), QString()});  // the owner
    EXPECT_EQ(fileRow(12)[u"DESCRIPTION"].toString(), QStringLiteral("владельца"));
    replaceFile(t.db(), {12, 5, 2, QDate(), QStringLiteral("привилегированного"), source});  // the privileged user
    EXPECT_EQ(fileRow(12)[u"OUT_FILE"].toBytes(), QByteArray("новое"));
    deleteFile(t.db(), 12, 5, 2);
    EXPECT_FALSE(fileExists(12));
    // File 14 belongs to no record, so its own USER_ID is what gives user 1 the right.
    deleteFile(t.db(), 14, 5, 1);  // the owner
    EXPECT_FALSE(fileExists(14));
    EXPECT_NO_THROW(deleteFile(t.db(), 14, 5, 1));  // already gone
    EXPECT_EQ(fileAccess(t.db(), 13, 5, 1), Access::Allowed);
    // A deleted file is reported as Gone and not as denied, which lets a caller tell a vanished
    // file from a missing right.
    EXPECT_EQ(fileAccess(t.db(), 14, 5, 1), Access::Gone);
}

// Eight situations are crossed with five operations. Each operation must reach the same verdict in
// a given situation, so a new way of writing belongs in the list of operations as well.
TEST_F(ConthistData, EveryWriteChecksTheOwnerThePrivilegedUserAndTheEmployee) {
    // The target: record 3 of employee 5 with its file 12, both of user 3;
    // or record 4 of employee 6 with its file 16, both of user 1.
    struct Target {
        int record, file, agent;
    };
    const Target ofUser3{3, 12, 5};
    const Target ofOtherEmployee{4, 16, 6};
    struct Case {
        const char* name;
        int actor;
        db::Value privileged;
        Target target;
        // Passed as the employee in each call, and may differ from the employee the target really
        // belongs to.
        int agentActedFor;  // the employee the caller works on
        bool allowed;
    };
    // Ownership alone is not enough. User 1 owns record 4, but it belongs to employee 6: acting
    // for employee 5 is refused, and acting for 6 is allowed. Being privileged does not lift this
    // condition either.
    const std::vector<Case> cases = {
        {"the owner", 3, db::Value(), ofUser3, 5, true},
        {"the owner, another user privileged", 3, db::Value(2), ofUser3, 5, true},
        {"another user", 1, db::Value(), ofUser3, 5, false},
        {"another user, a third privileged", 1, db::Value(2), ofUser3, 5, false},
        {"another user who is privileged", 1, db::Value(1), ofUser3, 5, true},
        {"the owner, on another employee's history", 1, db::Value(), ofOtherEmployee, 5, false},
        {"the privileged user, on another employee's history", 1, db::Value(1), ofOtherEmployee, 5, false},
        {"the owner, on that employee's own history", 1, db::Value(), ofOtherEmployee, 6, true},
    };
    enum class Operation { UpdateRecord, DeleteRecord, AttachFile, ReplaceFile, DeleteFile };
    const std::vector<std::pair<const char*, Operation>> operations = {
        {"update record", Operation::UpdateRecord}, {"delete record", Operation::DeleteRecord},
        {"attach file", Operation::AttachFile},     {"replace file", Operation::ReplaceFile},
        {"delete file", Operation::DeleteFile},
    };
    const QString source = writeSource(QStringLiteral("новый.txt"), "новый");
    // Renders both tables as text so that two states can be compared as lists. Rows are sorted by
    // id to keep the comparison stable. File contents and dates are not included, so an operation
    // must change one of the selected columns to be noticed.
    auto tables = [&] {
        QStringList out;
        for (const QString& sql : {QStringLiteral("SELECT ID, AGENT_ID, OPISANIE, US FROM HIST_AGENTS ORDER BY ID"),
                                   QStringLiteral("SELECT ID, HIST_ID, AGENT_ID, USER_ID, DESCRIPTION, FILENAME "
                                                  "FROM HIST_FILE ORDER BY ID")}) {
            for (const db::Row& row : t.db().query(sql)) {
                QStringList cells;
                for (int i = 0; i < row.size(); ++i) cells << row.at(i).toString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    };
    auto run = [&](Operation operation, const Case& c) {
        const Target& target = c.target;
        switch (operation) {
            case Operation::UpdateRecord: {
                // Record and typed copy are read right before the save, so there is no conflict
                // with another user and access alone decides the outcome.
                ContactFields typed = *readContact(t.db(), target.record);
                const ContactFields loaded = typed;
                typed.description = QStringLiteral("новое");
                EXPECT_EQ(updateContact(t.db(), target.record, c.agentActedFor, c.actor, loaded, typed).status,
                          data::SaveStatus::Saved);
                break;
            }
            case Operation::DeleteRecord:
                deleteContactWithFiles(t.db(), target.record, c.agentActedFor, c.actor);
                break;
            case Operation::AttachFile:
                // There is no file yet whose owner could be asked, so the rights to the record
                // decide.
                storeNewFile(t.db(), {target.record, c.agentActedFor, c.actor, QDate(), QString(), source});
                break;
            case Operation::ReplaceFile:
                replaceFile(t.db(), {target.file, c.agentActedFor, c.actor, QDate(), QStringLiteral("новое"), source});
                break;
            case Operation::DeleteFile:
                deleteFile(t.db(), target.file, c.agentActedFor, c.actor);
                break;
        }
    };
    for (const Case& c : cases) {
        for (const auto& [operationName, operation] : operations) {
            SCOPED_TRACE(std::string(c.name) + ", " + operationName);
            // Restores both targets and removes files attached in earlier passes, so that each
            // combination starts from existing rows with known owners. File 11 goes with record 3
            // and is not restored; that does no harm, because the state to compare with is taken
            // after this step.
            t.fill(QStringLiteral(
                "DELETE FROM HIST_FILE WHERE ID IN (12, 16) OR ID >= 100;"
                "DELETE FROM HIST_AGENTS WHERE ID IN (3, 4);"
                "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (3, 5, 'третьего', 0, 3);"
                "INSERT INTO HIST_AGENTS (ID, AGENT_ID, OPISANIE, KATEGORI, US) VALUES (4, 6, 'чужого', 0, 1);"
                "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (12, 3, 5, 3, 'т.pdf');"
                "INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME) VALUES (16, 4, 6, 1, 'ч.txt')"));
            setPrivilegedUser(c.privileged);
            const QStringList before = tables();
            if (c.allowed) {
                EXPECT_NO_THROW(run(operation, c));
                // Guards against an operation that reports success without doing anything.
                EXPECT_NE(tables(), before);
            } else {
                EXPECT_THROW(run(operation, c), ChangeDenied);
                // The exception alone would not show whether something had been written before the
                // check, so the tables are compared too.
                EXPECT_EQ(tables(), before);
            }
        }
    }
}

TEST_F(ConthistData, FileForARecordDeletedMeanwhileIsRefused) {
    const QString source = writeSource(QStringLiteral("поздний.txt"), "поздний");
    // First shows that this user has the right, so that the later refusal can only come from the
    // deletion.
    EXPECT_EQ(recordAccess(t.db(), 3, 5, 3), Access::Allowed);
    deleteContactWithFiles(t.db(), 3, 5, 3);  // by another window of the same owner
    EXPECT_EQ(recordAccess(t.db(), 3, 5, 3), Access::Gone);
    // The source is readable and the user is the former owner, hence RecordGone and not an error
    // about the file or the rights.
    EXPECT_THROW(storeNewFile(t.db(), {3, 5, 3, QDate(), QString(), source}), RecordGone);
    EXPECT_TRUE(t.db().query(QStringLiteral("SELECT ID FROM HIST_FILE WHERE HIST_ID = 3")).empty());
    // The employee's own files need no record.
    EXPECT_NO_THROW(storeNewFile(t.db(), {0, 5, 3, QDate(), QString(), source}));
}

TEST_F(ConthistData, CopiesReplaceLinksAndAreForThisUserOnly) {
    const QString folder = tempFolder.filePath(QStringLiteral("temp"));
    const QString victim = tempFolder.filePath(QStringLiteral("чужой.txt"));
    writeFileBytes(victim, "не трогать");
    // Uses lstat so that a link would be reported with its own mode and not with that of its
    // target. The mask keeps the permission bits together with the set-id and sticky bits.
    auto rights = [](const QString& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 07777;
    };
    // Deletes first, so the same id can be stored again in the second pass of the loop below.
    auto storeFile = [&](int id, const QString& name, const QByteArray& content) {
        t.db().execute(QStringLiteral("DELETE FROM HIST_FILE WHERE ID = ?"), {id});
        t.db().execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) "
                                      "VALUES (?, 0, 5, 1, ?, ?)"),
                       {id, name, content});
    };

    // A new folder and copy: only for this user.
    storeFile(50, QStringLiteral("первый.txt"), "первый");
    const QString first = writeFileCopy(t.db(), 50, folder);
    // The rights are compared exactly, so they must not depend on the umask of the process running
    // the test.
    EXPECT_EQ(rights(folder), 0700u);
    EXPECT_EQ(rights(first), 0600u);

    // A folder open to others is closed; a link planted under the stored
    // name (pointing at a file or at nothing) is replaced, not written through.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // Must not exist beforehand: if the copy were written through the dangling link, this file
    // would be created.
    const QString missingTarget = tempFolder.filePath(QStringLiteral("создан-по-ссылке.txt"));
    struct Case {
        const char* name;
        QString linkTarget;
    };
    for (const Case& c : {Case{"link to a file", victim}, Case{"link to nothing", missingTarget}}) {
        SCOPED_TRACE(c.name);
        const QString planted = QDir(folder).filePath(QStringLiteral("ссылка.txt"));
        // In the second pass the regular copy from the first one lies here, and QFile::link does
        // not replace an existing file. In the first pass there is nothing to remove, so the
        // result is not checked.
        QFile::remove(planted);
        ASSERT_TRUE(QFile::link(c.linkTarget, planted));
        storeFile(51, QStringLiteral("ссылка.txt"), "копия");
        EXPECT_EQ(writeFileCopy(t.db(), 51, folder), planted);
        EXPECT_FALSE(QFileInfo(planted).isSymLink());
        EXPECT_EQ(readFileBytes(planted), QByteArray("копия"));
        EXPECT_EQ(rights(planted), 0600u);
        // The folder was opened to 0777 before the loop, so the first pass shows that writing a
        // copy narrows the rights of an existing folder too.
        EXPECT_EQ(rights(folder), 0700u);
        EXPECT_EQ(readFileBytes(victim), QByteArray("не трогать"));
        EXPECT_FALSE(QFileInfo::exists(missingTarget));
    }

    // A link in place of the folder is not followed.
    const QString elsewhere = tempFolder.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString linkedFolder = tempFolder.filePath(QStringLiteral("linked-temp"));
    ASSERT_TRUE(QFile::link(elsewhere, linkedFolder));
    EXPECT_THROW(writeFileCopy(t.db(), 50, linkedFolder), Error);
    // Hidden entries are listed as well, so that a temporary file with a leading dot would be
    // noticed.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // Nothing but the copies stays in the folder.
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Sorted because the order of a directory listing is not what is being tested.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("первый.txt"), QStringLiteral("ссылка.txt")}));
}

// The limit counts bytes of UTF-8, not characters, and a Cyrillic letter takes two.
TEST_F(ConthistData, LongStoredNamesAreShortenedKeepingTheExtension) {
    const QString cyrillic150 = QString(150, QChar(u'ж'));
    struct Case {
        QString stored;
        QString onDisk;
    };
    // 125 letters and ".pdf" make 254 bytes and fit; with 126 letters it would be 256, one more
    // than the 255 allowed. 200 Latin letters are just 200 bytes and stay whole. Without an
    // extension 127 letters remain, 254 bytes, as half a letter cannot be kept. In the last case
    // the part after the dot is too long to be saved as an extension, so the name is cut at its
    // end: 2 + 1 + 252 = 255 bytes.
    const std::vector<Case> cases = {
        {cyrillic150 + QStringLiteral(".pdf"), QString(125, QChar(u'ж')) + QStringLiteral(".pdf")},
        {QString(126, QChar(u'ж')) + QStringLiteral(".txt"), QString(125, QChar(u'ж')) + QStringLiteral(".txt")},
        {QString(125, QChar(u'ж')) + QStringLiteral(".txt"), QString(125, QChar(u'ж')) + QStringLiteral(".txt")},
        {QString(200, QChar(u'a')), QString(200, QChar(u'a'))},
        {QString(130, QChar(u'ж')), QString(127, QChar(u'ж'))},  // no extension: cut at the end
        {QStringLiteral("ж.") + cyrillic150, QStringLiteral("ж.") + QString(126, QChar(u'ж'))},  // no short extension
    };
    const QString folder = tempFolder.filePath(QStringLiteral("temp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(bareFileName(c.stored, 50), c.onDisk);
        // Checks the table itself, so an expected name that is too long is caught here and not as
        // a puzzling file error.
        EXPECT_LE(c.onDisk.toUtf8().size(), kMaxNameBytes);
        t.db().execute(QStringLiteral("DELETE FROM HIST_FILE WHERE ID = 50"));
        t.db().execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) "
                                      "VALUES (50, 0, 5, 1, ?, ?)"),
                       {c.stored, QByteArray("content")});
        const QString copy = writeFileCopy(t.db(), 50, folder);
        // The file is really created under the shortened name, which shows that the file system
        // accepts its length.
        EXPECT_EQ(QFileInfo(copy).fileName(), c.onDisk);
        EXPECT_EQ(readFileBytes(copy), QByteArray("content"));
    }
}

TEST_F(ConthistData, CopyThatCannotBeWrittenNamesTheFileAndTheCauseAndKeepsTheOldCopy) {
    struct Case {
        const char* name;
        QString cause;
        // Called after a first copy has been written, since what is spoiled must already hold an
        // old copy that can be lost.
        std::function<bool(ScratchDisk&, const QString& folder)> spoil;  // false: cannot be set up here
    };
    const std::vector<Case> cases = {
        {"full disk", QStringLiteral("No space left on device"),
         [](ScratchDisk& disk, const QString&) {
             // Whether the disk is available is asked after the attempt to fill it, and the answer
             // decides whether the case is run.
             disk.fill();
             return disk.available();
         }},
        {"read-only file system", QStringLiteral("Read-only file system"),
         [](ScratchDisk& disk, const QString&) {
             disk.makeReadOnly();
             return disk.available();
         }},
        {"no permission", QStringLiteral("Permission denied"),
         [](ScratchDisk&, const QString& folder) {
             // Root writes whatever the rights say.
             return ::geteuid() != 0 && ::chmod(QFile::encodeName(folder).constData(), 0500) == 0;
         }},
    };
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new disk for each case, so that one filled or made read-only does not affect the next.
        ScratchDisk disk;
        // On the scratch disk when there is one, otherwise in a folder of the test's.
        const QString folder =
            (disk.available() ? disk.path() : tempFolder.path()) + QStringLiteral("/temp ") + QString::fromUtf8(c.name);
        t.db().execute(QStringLiteral("DELETE FROM HIST_FILE WHERE ID = 50"));
        t.db().execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, FILENAME, OUT_FILE) "
                                      "VALUES (50, 0, 5, 1, 'акт.pdf', ?)"),
                       {QByteArray("старая копия")});
        // Creates the folder and the old copy while writing still works. The content in the
        // database changes only afterwards, so the old and the new copy can be told apart.
        const QString copy = writeFileCopy(t.db(), 50, folder);
        t.db().execute(QStringLiteral("UPDATE HIST_FILE SET OUT_FILE = ? WHERE ID = 50"), {randomBytes(512 * 1024, 3)});
        if (!c.spoil(disk, folder)) continue;
        ++tried;
        try {
            writeFileCopy(t.db(), 50, folder);
            // Reached only when no exception came. It records a failure and throws nothing, so the
            // checks after the block still run.
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(copy)) << message.toStdString();
            EXPECT_TRUE(message.contains(c.cause)) << message.toStdString();
        }
        EXPECT_EQ(readFileBytes(copy), QByteArray("старая копия"));
        // The old copy must be the sole entry: a half-written temporary file left after the
        // failure would show up here.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("акт.pdf")});
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    // Without this, a machine on which no case can be set up would report success though nothing
    // had been checked.
    if (tried == 0) GTEST_SKIP() << "neither a scratch disk nor rights that bind could be had here";
}

TEST_F(ConthistData, OnlyRegularFilesWithNamesTheColumnHoldsAreStored) {
    const QString regular = writeSource(QStringLiteral("обычный.txt"), "обычный");
    const QString fifo = sources.filePath(QStringLiteral("канал"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The kind of file therefore has to be found out without such an open, or the test
    // would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkToDevice = sources.filePath(QStringLiteral("ссылка на устройство"));
    // A device that delivers bytes without end, reached through a link: the decision must rest on
    // what the link points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), linkToDevice));
    const QString linkToRegular = sources.filePath(QStringLiteral("ссылка.txt"));
    // The counterpart: a link to a regular file is accepted, and the stored name is that of the
    // link, not of its target.
    ASSERT_TRUE(QFile::link(regular, linkToRegular));
    // 196 letters and four characters of extension are exactly 200, the longest name accepted; the
    // next one has 201.
    const QString longest = QString(196, QChar(u'b')) + QStringLiteral(".txt");
    const QString tooLong = QString(197, QChar(u'b')) + QStringLiteral(".txt");
    struct Case {
        QString path;
        QString storedName;  // empty: refused
        QString reasonWords;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("/dev/zero"), {}, QStringLiteral("не обычный файл")},
        {fifo, {}, QStringLiteral("не обычный файл")},
        {linkToDevice, {}, QStringLiteral("не обычный файл")},
        {sources.path(), {}, QStringLiteral("папка, а не файл")},
        {sources.filePath(QStringLiteral("нет.txt")), {}, QStringLiteral("No such file or directory")},
        {writeSource(QStringLiteral("Café.txt"), "c"), {}, QStringLiteral("«é»")},
        {writeSource(QStringLiteral("улыбка 😀.txt"), "e"), {}, QStringLiteral("«😀»")},
        {writeSource(tooLong, "l"), {}, QStringLiteral("длиннее 200 символов (201)")},
        {writeSource(longest, "l"), longest, {}},
        {linkToRegular, QStringLiteral("ссылка.txt"), {}},
    };
    enum class Operation { Store, Replace };
    for (Operation operation : {Operation::Store, Operation::Replace}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((operation == Operation::Store ? "store " : "replace ") + c.path.toStdString());
            // File 14 is the target of the replacements. An accepted one renames it and fills it,
            // so it is reset before each case; the checks after a refusal expect this name and no
            // content.
            t.db().execute(QStringLiteral("UPDATE HIST_FILE SET FILENAME = 'свой.txt', OUT_FILE = NULL WHERE ID = 14"));
            const int before = t.db().query(QStringLiteral("SELECT COUNT(*) FROM HIST_FILE")).first().at(0).toInt();
            // Stays 14 for a replacement, while storing puts the id of the new row here, so that
            // one check of the stored name serves both.
            int id = 14;
            try {
                if (operation == Operation::Store)
                    id = storeNewFile(t.db(), {0, 5, 1, QDate(), QString(), c.path});
                else
                    replaceFile(t.db(), {14, 5, 1, QDate(), QString(), c.path});
                // Reaching this line means the source was accepted, which is right only for cases
                // that name an expected result.
                EXPECT_FALSE(c.storedName.isEmpty()) << "stored";
                EXPECT_EQ(fileRow(id)[u"FILENAME"].toString(), c.storedName);
            } catch (const SourceRefused& e) {
                const QString reason = QString::fromUtf8(e.what());
                EXPECT_TRUE(c.storedName.isEmpty()) << reason.toStdString();
                EXPECT_TRUE(reason.contains(c.reasonWords)) << reason.toStdString();
                // A refused source must leave no trace: no added row when storing, and the old
                // name and content when replacing.
                EXPECT_EQ(t.db().query(QStringLiteral("SELECT COUNT(*) FROM HIST_FILE")).first().at(0).toInt(), before);
                EXPECT_EQ(fileRow(14)[u"FILENAME"].toString(), QStringLiteral("свой.txt"));
                EXPECT_TRUE(fileRow(14).isNull(u"OUT_FILE"));
            }
        }
    }
}
