// Reading workbooks: the sample files of another program, files written by
// libxlsxwriter, sheet order, dates and empty cells, and files that cannot be
// read.

#include "tests/importexcel/XlsxFixture.h"

#include "common/xls/XlsCompound.h"
#include "common/xls/XlsWriter.h"
#include "importexcel/data/ExcelDates.h"
#include "importexcel/data/MarkupCheck.h"
#include "importexcel/data/SheetTable.h"
#include "importexcel/data/Workbook.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <limits>

using namespace vdm::importexcel;
using vdm::test::fixturePath;
using vdm::test::FixtureSheet;
using vdm::test::writeXlsx;

namespace {

QDateTime date(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

// A row as text, as wide as its table (a row ends with its last value).
QStringList texts(const SheetTable& table, qsizetype row) {
    QStringList out;
    const QList<Cell>& cells = table.rows[row];
    for (qsizetype c = 0; c < table.columns.size(); ++c) out << (c < cells.size() ? cellText(cells[c]) : QString());
    return out;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SampleWorkbook : public ::testing::TestWithParam<const char*> {};

// Every sample gives the same two sheets, in tab order, with the same values.
TEST_P(SampleWorkbook, ReadsBothSheetsWithTheirValues) {
    const Workbook book = readWorkbook(fixturePath(QString::fromLatin1(GetParam())));
    ASSERT_EQ(book.sheetNames(), (QStringList{QStringLiteral("Сотрудники"), QStringLiteral("Отделы и службы")}));

    const SheetTable staff = tableOf(book.sheets[0]);
    EXPECT_EQ(staff.columns,
              (QStringList{QStringLiteral("Табельный номер"), QStringLiteral("Фамилия"), QStringLiteral("Имя"),
                           QStringLiteral("Отчество"), QStringLiteral("Дата приема"), QStringLiteral("Оклад")}));
    ASSERT_EQ(staff.rows.size(), 3);
    EXPECT_EQ(staff.rows[0][0], QVariant(QStringLiteral("0012")));  // text stays text
    EXPECT_EQ(staff.rows[0][1], QVariant(QStringLiteral("О'Нил")));
    EXPECT_EQ(staff.rows[0][4], QVariant(date(2019, 4, 15)));
    EXPECT_EQ(staff.rows[0][5], QVariant(45000.5));
    EXPECT_EQ(staff.rows[1][1], QVariant(QStringLiteral("Ёлкин")));
    EXPECT_FALSE(staff.rows[1][3].isValid());  // an empty text is an empty cell
    EXPECT_EQ(staff.rows[1][4], QVariant(date(2021, 11, 1)));
    EXPECT_EQ(staff.rows[1][5], QVariant(52000.0));
    EXPECT_EQ(texts(staff, 2), (QStringList{QString(), QStringLiteral("Без номера"), QStringLiteral("Анна"),
                                            QStringLiteral("Ивановна"), QString(), QString()}));

    const SheetTable departments = tableOf(book.sheets[1]);
    EXPECT_EQ(departments.columns, (QStringList{QStringLiteral("Код"), QStringLiteral("Подразделение")}));
    ASSERT_EQ(departments.rows.size(), 2);
    EXPECT_EQ(texts(departments, 1), (QStringList{QStringLiteral("02"), QStringLiteral("Склад №1")}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SampleWorkbook,
                         ::testing::Values("staff-inline-strings.xlsx", "staff.xls", "staff.ods"));

// Sheets come in tab order, not by name; a blank in a name is kept; text in
// the cells themselves (t="inlineStr") is read as well as shared strings.
TEST(WorkbookReading, SheetsInTabOrderWithBlanksAndBothKindsOfText) {
    QTemporaryDir dir;
    for (bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        const QString path =
            dir.filePath(inlineStrings ? QStringLiteral("inline.xlsx") : QStringLiteral("shared.xlsx"));
        writeXlsx(path,
                  {FixtureSheet{QStringLiteral("Лист2"), {{QStringLiteral("Код")}, {QStringLiteral("первый")}}},
                   FixtureSheet{QStringLiteral("Лист 1"), {{QStringLiteral("Код")}, {QStringLiteral("второй")}}},
                   FixtureSheet{QStringLiteral("А лист"), {{QStringLiteral("Код")}, {QStringLiteral("третий")}}}},
                  inlineStrings);
        const Workbook book = readWorkbook(path);
        EXPECT_EQ(book.sheetNames(),
                  (QStringList{QStringLiteral("Лист2"), QStringLiteral("Лист 1"), QStringLiteral("А лист")}));
        ASSERT_EQ(book.sheets.size(), 3);
        EXPECT_EQ(tableOf(book.sheets[0]).rows[0][0], QVariant(QStringLiteral("первый")));
        ASSERT_NE(book.sheet(QStringLiteral("Лист 1")), nullptr);
        EXPECT_EQ(tableOf(*book.sheet(QStringLiteral("Лист 1"))).rows[0][0], QVariant(QStringLiteral("второй")));
    }
}

// Dates (with and without a time), numbers, booleans, empty cells inside and
// around the table, an empty header cell and a repeated header.
TEST(WorkbookReading, ValuesEmptyCellsAndHeaders) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.xlsx"));
    const QVariant none;
    writeXlsx(path,
              {FixtureSheet{QStringLiteral("Данные"),
                            {{none},
                             {none, QStringLiteral("Дата"), QStringLiteral("Сумма"), none, QStringLiteral("Дата")},
                             {none, QDate(2020, 2, 29), 1.25, true, QDateTime(QDate(2024, 1, 2), QTime(8, 30, 15))},
                             {none},
                             {none, none, -7.0, false, QStringLiteral("текст")}}}});
    const SheetTable table = tableOf(readWorkbook(path).sheets[0]);
    EXPECT_EQ(table.columns, (QStringList{QStringLiteral("Дата"), QStringLiteral("Сумма"), QStringLiteral("F3"),
                                          QStringLiteral("Дата1")}));
    ASSERT_EQ(table.rows.size(), 3);  // the empty row between stays a row
    EXPECT_EQ(table.rows[0][0], QVariant(date(2020, 2, 29)));
    EXPECT_EQ(table.rows[0][1], QVariant(1.25));
    EXPECT_EQ(table.rows[0][2], QVariant(true));
    EXPECT_EQ(table.rows[0][3], QVariant(QDateTime(QDate(2024, 1, 2), QTime(8, 30, 15), Qt::UTC)));
    EXPECT_EQ(texts(table, 1), (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(texts(table, 2),
              (QStringList{QString(), QStringLiteral("-7"), QStringLiteral("0"), QStringLiteral("текст")}));
}

TEST(WorkbookReading, ReportsProgressAndCanBeStopped) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    FixtureSheet sheet{QStringLiteral("Длинный"), {{QStringLiteral("N")}}};
    for (int i = 1; i <= 3000; ++i) sheet.rows << QList<QVariant>{double(i)};
    writeXlsx(path, {sheet});

    QList<qint64> told;
    const Workbook book = readWorkbook(path, [&](const ReadProgress& p) {
        EXPECT_EQ(p.sheetName, QStringLiteral("Длинный"));
        told << p.rows;
        return true;
    });
    EXPECT_EQ(tableOf(book.sheets[0]).rows.size(), 3000);
    ASSERT_GE(told.size(), 3);
    EXPECT_EQ(told.last(), 3001);

    try {
        readWorkbook(path, [](const ReadProgress& p) { return p.rows < 1000; });
        FAIL() << "reading went on";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::Cancelled);
    }
}

struct BadFile {
    const char* name;
    QByteArray bytes;
    WorkbookError::Kind kind;
    QString reason = {};  // a part of the message that says why, when there is one to check
};

// An .xls of our writer whose sheet declares its size twice, the second time
// 1,048,576 rows by 256 columns: more cells than FreeXL takes.
QByteArray sheetDeclaringTwoSizes() {
    vdm::xls::Workbook book;
    book.addSheet(QStringLiteral("График")).setText(0, 0, QStringLiteral("ФИО"));
    QByteArray stream = book.workbookStream();
    for (int at = 0; at + 4 <= stream.size();) {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(p + 2);
        if (qFromLittleEndian<quint16>(p) == 0x0200) {  // DIMENSIONS
            QByteArray again = stream.mid(at, 4 + length);
            qToLittleEndian<quint32>(1048576, again.data() + 4 + 4);  // rows past the last
            qToLittleEndian<quint16>(256, again.data() + 4 + 10);     // columns past the last
            stream.insert(at + 4 + length, again);
            return vdm::xls::compoundFile(stream);
        }
        at += 4 + length;
    }
    ADD_FAILURE() << "the writer wrote no DIMENSIONS record";
    return {};
}

// Files that are no workbook, are broken or locked are refused with a message
// that names the file.
TEST(WorkbookReading, RefusesFilesItCannotRead) {
    QTemporaryDir dir;
    QFile good(fixturePath(QStringLiteral("staff-inline-strings.xlsx")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray xlsx = good.readAll();
    // A compound file libgsf finds no workbook in, whose damage brings FreeXL's own reader down.
    QFile damaged(fixturePath(QStringLiteral("damaged-compound-file.xls")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // Two shared-string tables, on which FreeXL reads outside its buffers (found by fuzz_xls_workbook).
    QFile twoTables(fixturePath(QStringLiteral("two-string-tables.xls")));
    ASSERT_TRUE(twoTables.open(QIODevice::ReadOnly));
    const QList<BadFile> cases = {
        {"empty.xlsx", QByteArray(), WorkbookError::Kind::NotSpreadsheet},
        {"notes.xlsx", QByteArray("Фамилия;Имя\r\nИванов;Иван\r\n"), WorkbookError::Kind::NotSpreadsheet},
        {"cut.xlsx", xlsx.left(xlsx.size() / 2), WorkbookError::Kind::Unreadable,
         QStringLiteral("оглавление архива zip повреждено или файл записан не до конца")},
        {"locked.xlsx", vdm::xls::compoundFile(QByteArray(5000, '\x5a'), "EncryptedPackage"),
         WorkbookError::Kind::Protected},
        {"document.xls", vdm::xls::compoundFile(QByteArray(100, '\0'), "WordDocument"),
         WorkbookError::Kind::NotSpreadsheet},
        {"garbage.xls", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\x07'),
         WorkbookError::Kind::Unreadable},
        {"two-sizes.xls", sheetDeclaringTwoSizes(), WorkbookError::Kind::Unreadable,
         QStringLiteral("больше 16 777 216 ячеек")},
        {"damaged.xls", damaged.readAll(), WorkbookError::Kind::Unreadable,
         QStringLiteral("составной файл OLE2 повреждён")},
        {"two-tables.xls", twoTables.readAll(), WorkbookError::Kind::Unreadable,
         QStringLiteral("таблица общих строк (SST) повреждена")},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString path = dir.filePath(QString::fromLatin1(bad.name));
        writeBytes(path, bad.bytes);
        try {
            readWorkbook(path);
            ADD_FAILURE() << "read without complaint";
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), bad.kind) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(bad.name))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(bad.reason)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("()"))) << "a reason left empty";
        }
    }
    try {
        readWorkbook(dir.filePath(QStringLiteral("absent.xlsx")));
        ADD_FAILURE() << "a missing file was read";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::Unreadable);
    }
}

// Parts whose markup is left open are kept from liborcus; text between the
// markup, quotes and brackets inside values and comments are no markup.
TEST(MarkupCheck, TellsPartsThatLeaveMarkupOpen) {
    struct Case {
        const char* text;
        bool closed;
    };
    const Case cases[] = {
        {"", true},
        {"<?xml version=\"1.0\"?><a b=\"x &amp; y\"/>", true},
        {"<a b='1 > 0' c=\"it's\">t &lt; u ' \"</a>", true},
        {"<a><!-- <b c=\" --><![CDATA[ <d e=' ]]></a>", true},
        {"text only, \" and ' and >", true},
        {"<a b=\"x &amp; yyyy", false},
        {"<a b='x &amp; y\"/>", false},
        {"<a b=\"1\"", false},
        {"<a><!-- never closed", false},
        {"<a><![CDATA[ never closed ]]", false},
        {"<?xml version=\"1.0\"", false},
        {"<a>text<", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vdm::importexcel::detail::markupClosed(c.text), c.closed);
    }
}

TEST(WorkbookReading, AnEmptySheetHasNoTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blank.xlsx"));
    writeXlsx(path, {FixtureSheet{QStringLiteral("Пустой"), {}},
                     FixtureSheet{QStringLiteral("Данные"), {{QStringLiteral("A")}}}});
    const Workbook book = readWorkbook(path);
    ASSERT_EQ(book.sheets.size(), 2);
    try {
        tableOf(book.sheets[0]);
        FAIL() << "an empty sheet gave a table";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::EmptySheet);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Пустой")));
    }
}

// A serial number no calendar holds (a damaged .xls gave one) is no date,
// and the seconds it would count do not overflow.
TEST(ExcelDates, ANumberNoCalendarHoldsGivesNoDate) {
    for (double serial : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e300, -1e17}) {
        SCOPED_TRACE(serial);
        EXPECT_FALSE(dateFromSerial(serial).isValid());
    }
    EXPECT_EQ(dateFromSerial(2958465), date(9999, 12, 31));
}

// A sheet the workbook names but whose part the file lacks is damaged, not empty.
TEST(WorkbookReading, ASheetWhosePartIsMissingIsDamaged) {
    const Workbook book =
        readWorkbook(QDir(fixturePath(QStringLiteral("resource"))).filePath(QStringLiteral("missing-sheet-part.xlsx")));
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("Лист1")});
    try {
        tableOf(book.sheets[0]);
        FAIL() << "a sheet without its part gave a table";
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.kind(), WorkbookError::Kind::Unreadable);
        EXPECT_TRUE(e.message().contains(QStringLiteral("его нет в файле (книга повреждена)")))
            << e.message().toStdString();
    }
}

// A repeated header name is numbered with the first name no column of the
// sheet has: a later column's own "ФИО1" stays its own. The header may lie
// below empty rows; the table knows the sheet row it came from.
TEST(WorkbookReading, RepeatedHeadersTakeNoNameOfAnotherColumn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("headers.xlsx"));
    const QVariant none;
    const QStringList header = {QStringLiteral("ФИО"),   QStringLiteral("ФИО"),  QStringLiteral("ФИО1"),
                                QStringLiteral("Дата"),  QStringLiteral("Дата"), QStringLiteral("Дата"),
                                QStringLiteral("Дата1"), QStringLiteral("Дата2")};
    QList<QVariant> headerCells;
    QList<QVariant> values;
    for (qsizetype c = 0; c < header.size(); ++c) {
        headerCells << header[c];
        values << double(c + 1);
    }
    writeXlsx(path, {FixtureSheet{QStringLiteral("Данные"), {{none}, {none}, headerCells, values}}});
    const SheetTable table = tableOf(readWorkbook(path).sheets[0]);
    EXPECT_EQ(table.columns, (QStringList{QStringLiteral("ФИО"), QStringLiteral("ФИО2"), QStringLiteral("ФИО1"),
                                          QStringLiteral("Дата"), QStringLiteral("Дата3"), QStringLiteral("Дата4"),
                                          QStringLiteral("Дата1"), QStringLiteral("Дата2")}));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(texts(table, 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(table.headerRow, 3);
    EXPECT_EQ(recordsetOf(table).headerRow, 3);
}

}  // namespace
