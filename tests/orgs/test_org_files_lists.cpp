// The organisation's files and templates, its acquaintance list and its
// clearance sheet, and the five templates that come with the installation.

#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include "orgs/data/OrgFiles.h"
#include "orgs/data/OrgLists.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vdm;
using namespace vdm::orgs;
using vdm::test::readFileBytes;
using vdm::test::writeFileBytes;

namespace {

// Exercises the storage functions for an organisation's files, lists and staff records against a
// scratch database, mostly by writing through one function and reading the row back through
// another. The fixture inserts organisations 1 and 2 before each of its tests, so a row written
// for one can be shown not to turn up for the other. Source files are created in a temporary
// folder, and the stored bytes are compared with them. The file checks need no database, and the
// last test only reads the installed templates from VDM_BIN_DIR.
class OrgFilesData : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(
            QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME) VALUES (1, 'Первая');"
                           "INSERT INTO ORGS (ID, FULL_NAME) VALUES (2, 'Вторая')"));
    }
    test::TestDatabase t;
    QTemporaryDir folder;
};

}  // namespace

// registerTemplates() returns how many files this call stored, not how many the organisation has:
// 4 at first, 0 on a repeat, 1 once sh5.docx has appeared, and 5 for organisation 2, which starts
// with none.
TEST_F(OrgFilesData, TemplatesAreStoredOnceAndCannotBeDeleted) {
    // sh5.docx is missing at first.
    for (int i = 0; i < 4; ++i) {
        // The loop stops at index 3, so this relies on sh5.docx being the fifth entry of
        // documentTemplates(). With another order the later count of 1 would not hold.
        const DocumentTemplate& tpl = documentTemplates()[i];
        writeFileBytes(QDir(folder.path()).filePath(tpl.fileName), "content of " + tpl.fileName.toUtf8());
    }
    EXPECT_EQ(registerTemplates(t.db(), 1, folder.path()), 4);
    EXPECT_EQ(registerTemplates(t.db(), 1, folder.path()), 0);
    writeFileBytes(QDir(folder.path()).filePath(QStringLiteral("sh5.docx")), "docx");
    EXPECT_EQ(registerTemplates(t.db(), 1, folder.path()), 1);
    EXPECT_EQ(registerTemplates(t.db(), 2, folder.path()), 5);  // every organisation gets its own

    const db::Rows files = loadOrgFiles(t.db(), 1);
    ASSERT_EQ(files.size(), 5);
    for (const db::Row& row : files) {
        const QString name = row[u"FILENAME"].toString();
        SCOPED_TRACE(name.toStdString());
        // The rows are matched to their templates by file name, so the test does not depend on the
        // order in which loadOrgFiles() returns them.
        const auto tpl = std::find_if(documentTemplates().begin(), documentTemplates().end(),
                                      [&](const DocumentTemplate& d) { return d.fileName == name; });
        // Fatal on purpose: the next lines dereference tpl, which must not be the end iterator.
        ASSERT_NE(tpl, documentTemplates().end());
        EXPECT_EQ(row[u"TYPES_NAME"].toString(), tpl->typeName);
        EXPECT_EQ(row[u"COMMENTS"].toString(), tpl->comment);
        EXPECT_EQ(row[u"SH"].toInt(), 1);
        EXPECT_EQ(row[u"TYPES_ID"].toInt(), 0);
        // The first four files each contain their own name, so content stored under the wrong
        // template would differ here.
        EXPECT_EQ(loadOrgFileData(t.db(), row[u"ID"].toInt()), readFileBytes(QDir(folder.path()).filePath(name)));
        EXPECT_THROW(deleteOrgFile(t.db(), row[u"ID"].toInt()), TemplateDeletionRefused);
    }
    // A refusal must also leave the row in place; the exception alone would not prove that.
    EXPECT_EQ(loadOrgFiles(t.db(), 1).size(), 5);
}

TEST_F(OrgFilesData, AUserFileIsStoredUnderItsNameAndDeleted) {
    QDir(folder.path()).mkpath(QStringLiteral("docs/2024"));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("docs/2024/Положение о премии.pdf"));
    QByteArray content;
    // The pattern repeats every 251 bytes, which does not divide a power of two: byte 65536 is 25,
    // not 0, so a block that is lost or read twice at such a boundary changes the content. The
    // zero bytes in it also show up any handling that treats the data as a C string.
    for (int i = 0; i < 70000; ++i) content.append(static_cast<char>(i % 251));  // binary, over two blob segments
    writeFileBytes(path, content);

    // The quotes in the type name would break a statement that had the value pasted into its text
    // unescaped.
    const int id = addOrgFile(t.db(), 1, QStringLiteral("Положение 'о премии'"), path, QStringLiteral("комментарий"));
    const db::Rows files = loadOrgFiles(t.db(), 1);
    ASSERT_EQ(files.size(), 1);
    // Only the last part of the path is kept; docs/2024 does not reach the database.
    EXPECT_EQ(files[0][u"FILENAME"].toString(), QStringLiteral("Положение о премии.pdf"));
    EXPECT_EQ(files[0][u"TYPES_NAME"].toString(), QStringLiteral("Положение 'о премии'"));
    // A user's file leaves SH null, where the template rows in the test above have 1.
    EXPECT_TRUE(files[0].isNull(u"SH"));
    EXPECT_EQ(loadOrgFileData(t.db(), id), content);

    // Opening writes the content to the path the user chose, and nowhere else.
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("copy.pdf"));
    // The target already exists with other content, so appending to it or refusing to overwrite it
    // would both fail the comparison below.
    writeFileBytes(chosen, "old");
    writeFileContent(chosen, loadOrgFileData(t.db(), id));
    EXPECT_EQ(readFileBytes(chosen), content);
    // A missing parent folder is not created on the way; the write ends in an Error.
    EXPECT_THROW(writeFileContent(QDir(folder.path()).filePath(QStringLiteral("no/such/folder/x.pdf")), content),
                 Error);

    deleteOrgFile(t.db(), id);
    EXPECT_TRUE(loadOrgFiles(t.db(), 1).empty());
}

TEST(OrgFileChecks, OrderOfTheChecksAndTheNamePart) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("a.txt"));
    writeFileBytes(existing, "x");
    struct Case {
        int org;
        QString path, type;
        FileAddCheck expected;
    };
    // The organisation is checked first, then the file, then the type. Organisation 0 is refused
    // although its file exists, and a missing file with no type gives FileNotFound rather than
    // NoTypeChosen. A folder exists on disk but does not count as a file.
    for (const Case& c : {Case{0, existing, QStringLiteral("Тип"), FileAddCheck::NotSavedYet},
                          Case{1, dir.filePath(QStringLiteral("none.txt")), QString(), FileAddCheck::FileNotFound},
                          Case{1, QString(), QString(), FileAddCheck::FileNotFound},  // an empty path names no file
                          Case{1, dir.path(), QStringLiteral("Тип"), FileAddCheck::FileNotFound},
                          Case{1, existing, QString(), FileAddCheck::NoTypeChosen},
                          Case{1, existing, QStringLiteral("Тип"), FileAddCheck::Ok}}) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(checkFileToAdd(c.org, c.path, c.type), c.expected);
    }
    EXPECT_EQ(fileAddCheckMessage(FileAddCheck::NotSavedYet),
              QStringLiteral("Для продолжения необходимо нажать \"Сохранить\"!"));
    EXPECT_EQ(fileAddCheckMessage(FileAddCheck::FileNotFound), QStringLiteral("Добавляемый файл не найден!"));
    // Backslashes have to separate folders on every platform, also where the system's own
    // separator is a slash.
    EXPECT_EQ(fileNamePart(QStringLiteral("C:\\Документы\\Кадры\\sh1.rtf")), QStringLiteral("sh1.rtf"));
    EXPECT_EQ(fileNamePart(QStringLiteral("/home/u/a b.doc")), QStringLiteral("a b.doc"));
    EXPECT_EQ(fileNamePart(QStringLiteral("plain.doc")), QStringLiteral("plain.doc"));
}

TEST_F(OrgFilesData, AcquaintanceListAndClearanceSheet) {
    addAcquaintanceDocument(t.db(), 1, QStringLiteral("Положение 'о тайне'"));
    addAcquaintanceDocument(t.db(), 2, QStringLiteral("Чужой документ"));
    db::Rows docs = loadAcquaintanceList(t.db(), 1);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0][u"NAME_DOC"].toString(), QStringLiteral("Положение 'о тайне'"));
    // QString() is a null string, yet the column must end up holding an empty text and not NULL,
    // which is why isNull() is asserted apart from the value.
    renameAcquaintanceDocument(t.db(), docs[0][u"ID"].toInt(), QString());
    docs = loadAcquaintanceList(t.db(), 1);
    EXPECT_FALSE(docs[0].isNull(u"NAME_DOC"));
    EXPECT_EQ(docs[0][u"NAME_DOC"].toString(), QString());
    deleteAcquaintanceDocument(t.db(), docs[0][u"ID"].toInt());
    EXPECT_TRUE(loadAcquaintanceList(t.db(), 1).empty());
    EXPECT_EQ(loadAcquaintanceList(t.db(), 2).size(), 1);

    // A signer with no fields filled in is accepted and gets a row of its own.
    addClearanceSigner(t.db(), 1, {});
    addClearanceSigner(t.db(), 1,
                       {QStringLiteral("Бухгалтерия"), QStringLiteral("Главный бухгалтер"),
                        QStringLiteral("Д'Артаньян Шарль"), QStringLiteral("Д'Артаньян Ш.")});
    const db::Rows signers = loadClearanceSheet(t.db(), 1);
    ASSERT_EQ(signers.size(), 2);
    // The order of the two rows is left open: the one with an empty FIO is taken as the blank
    // signer, the other as the full one.
    const db::Row& empty = signers[0][u"FIO"].toString().isEmpty() ? signers[0] : signers[1];
    const db::Row& full = signers[0][u"FIO"].toString().isEmpty() ? signers[1] : signers[0];
    for (const char16_t* column : {u"PODRAZD", u"DOLJN", u"FIO", u"FIO_SHORT"}) EXPECT_FALSE(empty.isNull(column));
    EXPECT_EQ(full[u"FIO_SHORT"].toString(), QStringLiteral("Д'Артаньян Ш."));
    EXPECT_EQ(full[u"DOLJN"].toString(), QStringLiteral("Главный бухгалтер"));
    deleteClearanceSigner(t.db(), full[u"ID"].toInt());
    EXPECT_EQ(loadClearanceSheet(t.db(), 1).size(), 1);
}

TEST_F(OrgFilesData, DepartmentsPersonAndPositions) {
    t.fill(QStringLiteral(
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL) VALUES (10, 10, 1, -1, 'корень');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL) VALUES (11, 10, 1, 1, 'Бухгалтерия');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL, IS_DEL) VALUES (12, 10, 1, 1, 'Закрытый', 1);"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL) VALUES (13, 10, 2, 1, 'Чужой');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL, DOLGN) VALUES (14, 11, 1, 0, 'Бухгалтерия', "
        "'Кассир');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, PODRAZDEL, DOLGN) VALUES (15, 11, 1, 0, 'Бухгалтерия', "
        "'Бухгалтер');"
        "INSERT INTO AGENTS (ID, ID_ORG, KTO_FULL, KTO_SHORT) VALUES (7, 1, 'Петрова Анна Ильинична', 'Петрова А.И.');"
        "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK) VALUES (1, 7, 14, 1);"
        "INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK) VALUES (2, 7, 15, 0)"));
    // Only row 11 qualifies: 10 is the root with IS_OTDEL -1, 12 is marked IS_DEL, 13 belongs to
    // organisation 2, and 14 and 15 are positions with IS_OTDEL 0.
    EXPECT_EQ(loadDepartments(t.db(), 1), QStringList{QStringLiteral("Бухгалтерия")});
    const std::optional<PersonNames> person = loadPersonNames(t.db(), 7);
    ASSERT_TRUE(person);
    EXPECT_EQ(person->fullName, QStringLiteral("Петрова Анна Ильинична"));
    EXPECT_EQ(person->shortName, QStringLiteral("Петрова А.И."));
    // Person 7 is linked to rows 14 and 15, but the link to 15 has IS_WORK 0, so its position is
    // left out.
    EXPECT_EQ(loadCurrentPositions(t.db(), 7), QStringList{QStringLiteral("Кассир")});
    // An unknown id gives an empty optional, not a record with blank names.
    EXPECT_FALSE(loadPersonNames(t.db(), 99));
}

// The templates beside the host are real documents of their kinds, each
// saying what its name promises.
TEST(ShippedTemplates, EachIsADocumentOfItsKind) {
    struct Case {
        const char* file;
        QByteArray signature;
    };
    // Each signature is built from a string literal and would be cut at a zero byte, so none may
    // contain one. A .docx is a ZIP package, hence the PK.
    for (const Case& c : {Case{"sh1.rtf", "{\\rtf1"}, Case{"sh2.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
                          Case{"sh3.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
                          Case{"sh4.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"}, Case{"sh5.docx", "PK\x03\x04"}}) {
        SCOPED_TRACE(c.file);
        const QByteArray data = readFileBytes(QStringLiteral(VDM_BIN_DIR "/") + QString::fromLatin1(c.file));
        EXPECT_TRUE(data.startsWith(c.signature));
        // A file that held nothing but its signature would pass the check above; the size rules
        // that out.
        EXPECT_GT(data.size(), 200);
    }
}
