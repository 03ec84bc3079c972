// configDef.ini and the tables built from it: encodings, fields by position,
// order, bad lines, the drop-down choices and the required-parameter check.

#include "importexcel/data/DefinitionsFile.h"
#include "importexcel/data/ParameterTables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace vdm::importexcel;

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("configDef.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray windows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

QByteArray utf16le(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
}

const QString kDefinitions = QStringLiteral(
    "20;0;Штатное расписание;;staff\r\n"
    "21;20;Идентификатор должности*;id;staff\r\n"
    "10;0;Сотрудники;;employees\r\n"
    "12;10;Фамилия*;fam;employees\r\n"
    "11;10;Идентификатор сотрудника*;id;employees\r\n"
    "13;10;Отчество;otch\r\n");

std::vector<int> ids(const ParameterTables& tables) {
    std::vector<int> out;
    for (const ParamRow& row : tables.mem()) out.push_back(row.idRow);
    return out;
}

// Windows-1251 by default, UTF-8 or UTF-16 when a byte-order mark says so:
// the same definitions, in ascending idRow order whatever the file's order.
TEST(Definitions, ReadInEachEncodingAndKeptInIdOrder) {
    const QList<QPair<const char*, QByteArray>> files = {
        {"windows-1251", windows1251(kDefinitions)},
        {"utf-8", QByteArray("\xEF\xBB\xBF") + kDefinitions.toUtf8()},
        {"utf-16", utf16le(kDefinitions)},
    };
    for (const auto& [encoding, bytes] : files) {
        SCOPED_TRACE(encoding);
        QTemporaryDir dir;
        ParameterTables tables;
        tables.load(writeFile(dir, bytes));
        EXPECT_EQ(ids(tables), (std::vector<int>{10, 11, 12, 13, 20, 21}));
        ASSERT_EQ(tables.memGroup().size(), 2u);
        EXPECT_EQ(tables.memGroup()[0].idRow, 10);
        EXPECT_EQ(tables.memGroup()[0].paramVDM, QStringLiteral("Сотрудники"));
        EXPECT_EQ(tables.memGroup()[0].listName, QStringLiteral("employees"));
        EXPECT_EQ(tables.memGroup()[1].idRow, 20);
        EXPECT_EQ(tables.mem()[2].paramVDM, QStringLiteral("Фамилия*"));
        EXPECT_EQ(tables.mem()[2].code, QStringLiteral("fam"));
        // A line with four fields: an empty listName.
        EXPECT_EQ(tables.mem()[3].paramVDM, QStringLiteral("Отчество"));
        EXPECT_EQ(tables.mem()[3].code, QStringLiteral("otch"));
        EXPECT_TRUE(tables.mem()[3].listName.isEmpty());
    }
}

TEST(Definitions, FieldsByPosition) {
    struct Case {
        const char* line;
        QStringList fields;
    };
    const QList<Case> cases = {
        {"1;0;Объект;код;list", {"1", "0", "Объект", "код", "list"}},
        {"1;0;Объект", {"1", "0", "Объект", "", ""}},
        {"1;0;Объект;код", {"1", "0", "Объект", "код", ""}},
        {"1;0;;;", {"1", "0", "", "", ""}},
        {"1;0;Объект;код;list;", {"1", "0", "Объект", "код", "list;"}},        // a fifth ";" stays in field 5
        {"1;0;Объект;код;list;x;y;z", {"1", "0", "Объект", "код", "list;x"}},  // a sixth ends it
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const DefinitionFields f = definitionFields(QString::fromUtf8(c.line));
        EXPECT_EQ((QStringList{f.idRow, f.idParent, f.name, f.code, f.listName}), c.fields);
    }
}

// A line whose first two fields are no integers stops the reading there; the
// rows before it stay.
TEST(Definitions, ABadLineStopsTheReading) {
    QTemporaryDir dir;
    ParameterTables tables;
    const QString path = writeFile(dir, windows1251(QStringLiteral("5;0;Приказы;;orders\r\n6;5;Тип*;t;orders\r\n"
                                                                   "x;5;Дата;d;orders\r\n7;5;Номер;n;orders\r\n")));
    try {
        tables.load(path);
        FAIL() << "the bad line was taken";
    } catch (const DefinitionsError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Строка 3"))) << e.message().toStdString();
    }
    EXPECT_EQ(ids(tables), (std::vector<int>{5, 6}));

    try {
        tables.load(dir.filePath(QStringLiteral("absent.ini")));
        FAIL() << "a missing file was read";
    } catch (const DefinitionsError&) {}
    EXPECT_TRUE(tables.mem().empty());
}

// An object's list name names its file in importExcel/: a name with folders
// is refused at its line, before any file could be written or deleted.
TEST(Definitions, ObjectListNamesAreBareFileNames) {
    struct Case {
        const char* listName;
        bool taken;
    };
    const Case cases[] = {{"../../escaped", false}, {"/etc/cron.d/x", false}, {"sub\\x", false}, {"..", false},
                          {"staff", true},          {"штат 2024", true},      {"a..b", true}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listName);
        ParameterTables tables;
        const QString path = writeFile(dir, windows1251(QStringLiteral("5;0;Приказы;;orders\r\n7;0;Штат;;") +
                                                        QString::fromUtf8(c.listName) + QStringLiteral("\r\n")));
        if (c.taken) {
            EXPECT_NO_THROW(tables.load(path));
            EXPECT_EQ(tables.memGroup().size(), 2u);
            continue;
        }
        try {
            tables.load(path);
            ADD_FAILURE() << "taken";
        } catch (const DefinitionsError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Строка 2"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.listName))) << e.message().toStdString();
        }
        EXPECT_EQ(ids(tables), (std::vector<int>{5}));
    }
}

TEST(Definitions, ChoicesFollowTheChosenSheet) {
    QTemporaryDir dir;
    ParameterTables tables;
    tables.load(writeFile(dir, windows1251(kDefinitions)));
    const QStringList sheets{QStringLiteral("Лист 1"), QStringLiteral("Кадры")};
    EXPECT_EQ(tables.choicesFor(0, sheets), sheets);      // object: the sheets
    EXPECT_TRUE(tables.choicesFor(1, sheets).isEmpty());  // its parameter: nothing before a sheet is chosen

    tables.chooseSheet(0, QStringLiteral("Кадры"), {QStringLiteral("Фамилия"), QStringLiteral("СНИЛС")});
    EXPECT_EQ(tables.mem()[0].paramExcel, QStringLiteral("Кадры"));
    EXPECT_EQ(tables.memGroup()[0].paramExcel, QStringLiteral("Кадры"));
    EXPECT_EQ(tables.memGroup()[0].fieldListText(), QStringLiteral("Фамилия\r\nСНИЛС"));
    EXPECT_EQ(tables.choicesFor(1, sheets), (QStringList{QStringLiteral("Фамилия"), QStringLiteral("СНИЛС")}));
    EXPECT_TRUE(tables.choicesFor(5, sheets).isEmpty());  // the other object's parameter

    tables.chooseColumn(1, QStringLiteral("СНИЛС"));
    EXPECT_EQ(tables.mem()[1].paramExcel, QStringLiteral("СНИЛС"));
    // Another sheet: the columns change, the parameters' choices stay.
    tables.chooseSheet(0, QStringLiteral("Лист 1"), {QStringLiteral("A")});
    EXPECT_EQ(tables.mem()[1].paramExcel, QStringLiteral("СНИЛС"));
    EXPECT_EQ(tables.choicesFor(1, sheets), QStringList{QStringLiteral("A")});
}

// The first required parameter without a column, of the object's listName
// only (exact case); a parameter under the object but with another listName
// is never checked.
TEST(Definitions, RequiredParameterCheck) {
    ParameterTables tables;
    tables.insertParam(1, 0, QStringLiteral("Сотрудники"), QString(), QStringLiteral("employees"));
    tables.insertParam(3, 1, QStringLiteral("Фамилия*"), QStringLiteral("fam"), QStringLiteral("employees"));
    tables.insertParam(2, 1, QStringLiteral("Идентификатор*"), QStringLiteral("id"), QStringLiteral("employees"));
    tables.insertParam(4, 1, QStringLiteral("Чужой*"), QString(), QStringLiteral("other"));
    tables.insertParam(5, 1, QStringLiteral("Имя"), QString(), QStringLiteral("employees"));

    EXPECT_EQ(tables.checkDefParam(QStringLiteral("employees")),
              QStringLiteral("Не указан обязательный параметр: \"Идентификатор*\""));
    tables.chooseColumn(1, QStringLiteral("ID"));
    EXPECT_EQ(tables.checkDefParam(QStringLiteral("employees")),
              QStringLiteral("Не указан обязательный параметр: \"Фамилия*\""));
    tables.chooseColumn(2, QStringLiteral("Фамилия"));
    EXPECT_EQ(tables.checkDefParam(QStringLiteral("employees")), QString());
    EXPECT_EQ(tables.checkDefParam(QStringLiteral("Employees")), QString());
    EXPECT_EQ(tables.checkDefParam(QStringLiteral("other")),
              QStringLiteral("Не указан обязательный параметр: \"Чужой*\""));
}

}  // namespace
