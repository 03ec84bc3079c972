// The hand-over files: data.xml in the ADO recordset layout (read back by the
// reader and looked at as plain XML), pass-through of the first tab, the
// per-object files with the required-parameter check, and configData.ini
// byte for byte.

#include "tests/importexcel/XlsxFixture.h"
#include "tests/support/TestFiles.h"

#include "common/handover/RecordsetXml.h"
#include "importexcel/data/HandOver.h"
#include "importexcel/data/ParameterTables.h"
#include "importexcel/data/SheetTable.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>

using namespace vdm::importexcel;
using namespace vdm::handover;
using vdm::test::fixturePath;
using vdm::test::FixtureSheet;
using vdm::test::readFileBytes;
using vdm::test::writeXlsx;

namespace {

// A date given alone becomes midnight. Fixing the zone to UTC keeps the expected values the same
// on machines in different time zones.
QDateTime utc(QDate d, QTime t = QTime(0, 0)) { return QDateTime(d, t, Qt::UTC); }

// The schema's column definitions and the rows' attributes as plain XML.
struct PlainXml {
    // These three lists run in parallel: index i in each is the i-th column, which holds while
    // each s:AttributeType has one s:datatype. The tests take attributeNames[i] as the key for
    // looking up column i in a row, because a column's attribute name can differ from its real
    // name.
    QStringList attributeNames;  // s:AttributeType/@name
    QStringList realNames;       // @rs:name, or @name
    QStringList types;           // s:datatype/@dt:type
    QList<QXmlStreamAttributes> rows;
    QString root;
};

// Walks the bytes once with Qt's XML reader instead of readRecordset, so an error that the writer
// and the recordset reader have in common would still show here.
PlainXml plainXml(const QByteArray& bytes) {
    PlainXml out;
    QXmlStreamReader in(bytes);
    while (!in.atEnd()) {
        // On malformed input readNext gives Invalid and atEnd turns true, so the loop ends by
        // itself and the error is reported after it.
        if (in.readNext() != QXmlStreamReader::StartElement) continue;
        // The first start element is the root. Later ones find the string already filled and leave
        // it alone.
        if (out.root.isEmpty()) out.root = in.qualifiedName().toString();
        if (in.qualifiedName() == u"s:AttributeType") {
            out.attributeNames << in.attributes().value(QStringLiteral("name")).toString();
            // Attributes are looked up by namespace URI, so their prefix is free, while elements
            // are compared by qualified name and must carry exactly the prefixes s: and z:.
            const QStringView real =
                in.attributes().value(QStringLiteral("urn:schemas-microsoft-com:rowset"), QStringLiteral("name"));
            // A missing rs:name gives a null view, and the attribute name then counts as the real
            // name. That name has to be appended first, because last() reads it back.
            out.realNames << (real.isNull() ? out.attributeNames.last() : real.toString());
        } else if (in.qualifiedName() == u"s:datatype") {
            out.types << in.attributes()
                             .value(QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"), QStringLiteral("type"))
                             .toString();
        } else if (in.qualifiedName() == u"z:row") {
            out.rows << in.attributes();
        }
    }
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. After a failure the caller still gets what was read so far.
    EXPECT_FALSE(in.hasError()) << in.errorString().toStdString();
    return out;
}

TEST(RecordsetXml, WrittenAndReadBack) {
    Recordset written;
    // A name with a space is no XML name, and an attribute called xmlns would be read as a
    // namespace declaration. Such columns need a substitute attribute name, with the real name
    // kept beside it.
    written.columns = {{QStringLiteral("Табельный номер"), ColumnType::String},
                       {QStringLiteral("Оклад"), ColumnType::Number},
                       {QStringLiteral("План дата"), ColumnType::DateTime},
                       {QStringLiteral("ФИО"), ColumnType::String},
                       {QStringLiteral("c0"), ColumnType::String},
                       {QStringLiteral("xmlns"), ColumnType::String}};
    // The rows cover a full row, a row with no value at all, and rows that end in empty cells. The
    // line break in the first row must be written as a character reference, since an XML parser
    // turns a raw one inside an attribute into a space. "0012" must keep its zeros, being text.
    written.rows = {
        {QStringLiteral("0012"), 45000.5, utc(QDate(2019, 4, 15)), QStringLiteral("О'Нил <\"&\">\nвторая строка"),
         QStringLiteral("x"), QStringLiteral("y")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("7"), -0.1, utc(QDate(2024, 1, 2), QTime(8, 30, 15)), QStringLiteral("Ёлкин"), QVariant(),
         QVariant()},
        // Round numbers stay whole numbers in the file and as text (an ID of 100000 is no "1e+05").
        {100000.0, 20000000.0, QVariant(), QVariant(), QVariant(), QVariant()},
    };
    // Carried through the file and compared again after reading.
    written.headerRow = 3;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    writeRecordset(buffer, written);

    // The bytes are checked before the reader sees them, so a failure here points at the writer.
    // Taking data() does not move the buffer's position.
    const PlainXml xml = plainXml(buffer.data());
    EXPECT_EQ(xml.root, QStringLiteral("xml"));
    EXPECT_EQ(xml.realNames,
              (QStringList{QStringLiteral("Табельный номер"), QStringLiteral("Оклад"), QStringLiteral("План дата"),
                           QStringLiteral("ФИО"), QStringLiteral("c0"), QStringLiteral("xmlns")}));
    EXPECT_EQ(xml.types, (QStringList{QStringLiteral("string"), QStringLiteral("number"), QStringLiteral("dateTime"),
                                      QStringLiteral("string"), QStringLiteral("string"), QStringLiteral("string")}));
    // Two equal attribute names on one z:row would make the XML malformed. The set drops
    // duplicates, so equal sizes mean that the names are distinct.
    EXPECT_EQ(xml.attributeNames.size(), QSet<QString>(xml.attributeNames.begin(), xml.attributeNames.end()).size());
    EXPECT_EQ(xml.attributeNames[3], QStringLiteral("ФИО"));  // an XML name is used as it is
    // An ASSERT, because the lines below index rows up to 3.
    ASSERT_EQ(xml.rows.size(), 4);
    EXPECT_EQ(xml.rows[3].value(xml.attributeNames[1]), u"20000000");
    EXPECT_EQ(xml.rows[3].value(xml.attributeNames[0]), u"100000");
    EXPECT_EQ(xml.rows[0].value(xml.attributeNames[2]), u"2019-04-15T00:00:00");
    EXPECT_EQ(xml.rows[0].value(xml.attributeNames[1]), u"45000.5");
    // The row without values must still be there as an element without attributes. Were it
    // dropped, the rows after it would move up by one.
    EXPECT_TRUE(xml.rows[1].isEmpty());  // empty cells are left out

    // Writing left the position at the end, so without this step the reader would find no input.
    buffer.seek(0);
    const Recordset read = readRecordset(buffer);
    ASSERT_EQ(read.columns.size(), written.columns.size());
    for (int i = 0; i < read.columns.size(); ++i) {
        EXPECT_EQ(read.columns[i].name, written.columns[i].name);
        EXPECT_EQ(read.columns[i].type, written.columns[i].type);
    }
    // A row read back ends with its last value; the sheet row of the header comes back.
    QList<QList<Value>> padded = read.rows;
    // Padding adds default values up to the column count. The last row, for example, comes back
    // with two values and grows to six, which makes it comparable with the row as written.
    for (QList<Value>& row : padded) row.resize(read.columns.size());
    EXPECT_EQ(padded, written.rows);
    EXPECT_EQ(read.headerRow, 3);
    // Midnight is shown as the date alone, while the third row's 08:30:15 is shown after the date.
    EXPECT_EQ(read.text(0, read.columnIndex(QStringLiteral("План дата"))), QStringLiteral("15.04.2019"));
    EXPECT_EQ(read.text(2, read.columnIndex(QStringLiteral("План дата"))), QStringLiteral("02.01.2024 08:30:15"));
    EXPECT_EQ(read.text(2, 1), QStringLiteral("-0.1"));
    EXPECT_EQ(read.text(3, 0), QStringLiteral("100000"));
    EXPECT_EQ(read.text(3, 1), QStringLiteral("20000000"));
    // This row comes back without values, so text() is asked for a column past the row's end and
    // has to answer with an empty string.
    EXPECT_EQ(read.text(1, 0), QString());
    EXPECT_EQ(read.columnIndex(QStringLiteral("нет такого")), -1);
}

// Each case goes through writeRecordset alone and is compared as text, so a change of notation
// shows even where the value would read back equal.
TEST(RecordsetXml, NumbersAndDatesAreWrittenInTheirUsualForm) {
    struct Case {
        QVariant value;
        ColumnType type;
        const char* text;
    };
    // Negative zero loses its sign. 1e15 has sixteen digits, one more than the largest whole
    // numbers above it, and 1e20 is past the range of a 64-bit integer, yet both are written in
    // full without an exponent. Years keep four digits, so year 1 is "0001".
    const Case cases[] = {
        {0.0, ColumnType::Number, "0"},
        {-0.0, ColumnType::Number, "0"},
        {-7.0, ColumnType::Number, "-7"},
        {123456789012345.0, ColumnType::Number, "123456789012345"},
        {-999999999999999.0, ColumnType::Number, "-999999999999999"},
        {1000.0, ColumnType::Number, "1000"},
        {1e15, ColumnType::Number, "1000000000000000"},
        {1e20, ColumnType::Number, "100000000000000000000"},
        {0.1, ColumnType::Number, "0.1"},
        {-2.5, ColumnType::Number, "-2.5"},
        {utc(QDate(1, 1, 1)), ColumnType::DateTime, "0001-01-01T00:00:00"},
        {utc(QDate(2024, 12, 31), QTime(23, 59, 59)), ColumnType::DateTime, "2024-12-31T23:59:59"},
        {utc(QDate(9999, 12, 31)), ColumnType::DateTime, "9999-12-31T00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recordset one;
        one.columns = {{QStringLiteral("Значение"), c.type}};
        one.rows = {{c.value}};
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        writeRecordset(buffer, one);
        const PlainXml xml = plainXml(buffer.data());
        ASSERT_EQ(xml.rows.size(), 1);
        // Converted to std::string so that the comparison with the char pointer is by content and
        // a failure prints readable text.
        EXPECT_EQ(xml.rows[0].value(xml.attributeNames[0]).toString().toStdString(), c.text);
    }
}

// The value read from a one-column data.xml whose only cell is `text`, in a
// column of that type.
QVariant readBackCell(ColumnType type, const char* text) {
    // The writer cannot be asked for arbitrary cell text in a typed column, so a marker is written
    // first and then swapped for `text` in the finished bytes. The swap does no escaping: `text`
    // must not contain a double quote, an ampersand or a less-than sign.
    Recordset one;
    one.columns = {{QStringLiteral("Значение"), type}};
    one.rows = {{QStringLiteral("PLACEHOLDER")}};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    writeRecordset(buffer, one);
    QByteArray bytes = buffer.data();
    // If the writer put the marker down in another form, the replacement below would change
    // nothing and the reader would get the marker instead of `text`.
    EXPECT_TRUE(bytes.contains("\"PLACEHOLDER\""));
    bytes.replace("\"PLACEHOLDER\"", QByteArray("\"") + text + "\"");
    // The buffer works on `bytes` without owning it, so the array has to outlive the reading.
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const Recordset read = readRecordset(in);
    // Reports the failure and returns an invalid value, which keeps the index below within bounds.
    if (read.rows.size() != 1 || read.rows[0].size() != 1) {
        ADD_FAILURE() << "one row of one value expected";
        return {};
    }
    return read.rows[0][0];
}

TEST(RecordsetXml, DatesReadAsTheClockTimeWrittenInEveryForm) {
    struct Case {
        const char* text;
        QVariant value;  // a QDateTime in UTC, or the text itself when it is no date
    };
    // A zone suffix is dropped, not applied: 08:30:15+03:00 stays 08:30:15 and does not become
    // 05:30:15. An impossible date such as 30 February keeps the whole text, whereas an impossible
    // time such as 08:61 falls back to midnight of the valid date.
    const Case cases[] = {
        {"2019-04-15T00:00:00", utc(QDate(2019, 4, 15))},
        {"2024-01-02T08:30:15", utc(QDate(2024, 1, 2), QTime(8, 30, 15))},
        {"2024-01-02T08:30:15.250", utc(QDate(2024, 1, 2), QTime(8, 30, 15, 250))},
        {"2024-01-02T08:30:15Z", utc(QDate(2024, 1, 2), QTime(8, 30, 15))},
        {"2024-01-02T08:30:15+03:00", utc(QDate(2024, 1, 2), QTime(8, 30, 15))},
        {"2024-01-02", utc(QDate(2024, 1, 2))},
        {"9999-12-31T23:59:59", utc(QDate(9999, 12, 31), QTime(23, 59, 59))},
        {"0001-01-01T00:00:00", utc(QDate(1, 1, 1))},
        {"2024-02-30T00:00:00", QStringLiteral("2024-02-30T00:00:00")},
        {"2024-13-01T00:00:00", QStringLiteral("2024-13-01T00:00:00")},
        {"2024-01-02 08:30:15", utc(QDate(2024, 1, 2), QTime(8, 30, 15))},
        // The end of a day is the start of the next, as ISO 8601 has it.
        {"2024-12-31T24:00:00", utc(QDate(2025, 1, 1))},
        // A time past the day keeps the date alone.
        {"2024-01-02T24:30:00", utc(QDate(2024, 1, 2))},
        {"2024-01-02T08:61:00", utc(QDate(2024, 1, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QVariant read = readBackCell(ColumnType::DateTime, c.text);
        EXPECT_EQ(read, c.value) << read.toDateTime().toString(Qt::ISODateWithMs).toStdString();
        if (read.typeId() == QMetaType::QDateTime) {
            // Equality of two QDateTime values compares the moment, so a local time that happens
            // to fall on the same moment would pass above. The time spec is therefore checked
            // separately.
            EXPECT_EQ(read.toDateTime().timeSpec(), Qt::UTC);
        }
    }
}

// A number column reads every text as Qt's own parser of numbers does (the
// whole numbers our writer and ADO write take a shorter way); what is no
// number stays text.
TEST(RecordsetXml, NumbersReadAsTheirTextSays) {
    // The list mixes plain digits, leading zeros, signs, spaces, fractions and exponents.
    // "12345678901234567890" does not fit a signed 64-bit integer, so gathering its digits in one
    // would overflow.
    const char* const numbers[] = {"0",
                                   "-0",
                                   "7",
                                   "007",
                                   "-12",
                                   "123456789012345",
                                   "-999999999999999",
                                   "1234567890123456",
                                   "12345678901234567890",
                                   "28.5",
                                   "-0.25",
                                   "1e3",
                                   "1E-2",
                                   " 14",
                                   "15 ",
                                   "+5",
                                   "0x10",
                                   ".5"};
    for (const char* text : numbers) {
        SCOPED_TRACE(text);
        bool ok = false;
        // The expected value is computed by Qt at run time, not listed, so whether a text such as
        // " 14" or "0x10" counts as a number is Qt's decision and the reader has to agree.
        const double expected = QString::fromLatin1(text).toDouble(&ok);
        const QVariant read = readBackCell(ColumnType::Number, text);
        if (!ok) {
            EXPECT_EQ(read, QVariant(QString::fromLatin1(text)));
            continue;
        }
        ASSERT_EQ(read.typeId(), QMetaType::Double);
        EXPECT_EQ(read.toDouble(), expected);
        // -0.0 equals 0.0 in the comparison above, so only the sign bit shows whether "-0" kept
        // its sign.
        EXPECT_EQ(std::signbit(read.toDouble()), std::signbit(expected));
    }
    // Both consist of nothing but digits and minus signs, so a check of the characters alone would
    // take them for whole numbers.
    EXPECT_EQ(readBackCell(ColumnType::Number, "-"), QVariant(QStringLiteral("-")));
    EXPECT_EQ(readBackCell(ColumnType::Number, "12-3"), QVariant(QStringLiteral("12-3")));
}

TEST(RecordsetXml, RefusesWhatIsNoRecordset) {
    // No input at all, XML that breaks off, and well-formed XML with a foreign root must all end
    // in the same exception type.
    for (const char* text : {"", "<xml><", "<root><a/></root>"}) {
        SCOPED_TRACE(text);
        QBuffer buffer;
        // The data has to be set before opening, since QBuffer ignores setData while it is open.
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_THROW(readRecordset(buffer), FormatError);
    }
}

// Pass-through takes the first tab, not the first name, and its data.xml
// carries every header as a column with the values as the sheet holds them.
TEST(HandOver, PassThroughWritesTheFirstTab) {
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("graf.xlsx"));
    // By name "Лист 1" would sort before "Лист2", so taking sheets by name would pick the wrong
    // one. The second data row leaves the ID and the date empty.
    writeXlsx(book, {FixtureSheet{QStringLiteral("Лист2"),
                                  {{QStringLiteral("ID"), QStringLiteral("ФИО"), QStringLiteral("План дата"),
                                    QStringLiteral("Кол-во дней отпуска")},
                                   {1.0, QStringLiteral("Иванов И. И."), QDate(2025, 7, 1), 28.0},
                                   {QVariant(), QStringLiteral("Петров П. П."), QVariant(), 14.0}}},
                     FixtureSheet{QStringLiteral("Лист 1"), {{QStringLiteral("Не тот лист")}}}});
    const QString folder = dir.filePath(QStringLiteral("importExcel"));
    QDir().mkpath(folder);
    const HandOverOutcome outcome = passThroughFile(book, folder);
    ASSERT_TRUE(outcome.complete) << outcome.message.toStdString();
    const QString dataXml = QDir(folder).filePath(QStringLiteral("data.xml"));
    EXPECT_EQ(outcome.written, QStringList{dataXml});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("data.xml")});  // no scratch file left

    const Recordset data = loadRecordset(dataXml);
    ASSERT_EQ(data.columns.size(), 4);
    EXPECT_EQ(data.columns[1].name, QStringLiteral("ФИО"));
    // The column counts as a date column although one of its two cells is empty.
    EXPECT_EQ(data.columns[2].type, ColumnType::DateTime);
    EXPECT_EQ(data.columns[3].type, ColumnType::Number);
    ASSERT_EQ(data.rows.size(), 2);
    const int plan = data.columnIndex(QStringLiteral("План дата"));
    EXPECT_EQ(data.text(0, plan), QStringLiteral("01.07.2025"));
    EXPECT_EQ(data.text(1, plan), QString());
    EXPECT_EQ(data.text(1, data.columnIndex(QStringLiteral("ID"))), QString());
    EXPECT_EQ(data.text(1, data.columnIndex(QStringLiteral("Кол-во дней отпуска"))), QStringLiteral("14"));
}

// A workbook that cannot be read, or whose first sheet is empty, writes no
// data.xml, and an earlier one is left alone.
TEST(HandOver, UnreadableWorkbookWritesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("importExcel"));
    QDir().mkpath(folder);
    const QString broken = dir.filePath(QStringLiteral("broken.xlsx"));
    {
        // The inner block closes the file, and so flushes it, before passThroughFile opens it. The
        // cut removes the end of the file, where a ZIP archive, which an .xlsx is, keeps its
        // directory.
        QFile file(broken);
        file.open(QIODevice::WriteOnly);
        file.write(readFileBytes(fixturePath(QStringLiteral("staff-inline-strings.xlsx"))).left(3000));
    }
    const QString empty = dir.filePath(QStringLiteral("empty.xlsx"));
    // The second sheet does hold a cell, so falling through to the next sheet with data would show
    // up as a completed outcome.
    writeXlsx(empty, {FixtureSheet{QStringLiteral("Пусто"), {}},
                      FixtureSheet{QStringLiteral("Данные"), {{QStringLiteral("A")}}}});
    for (const QString& book : {broken, empty}) {
        SCOPED_TRACE(book.toStdString());
        const HandOverOutcome outcome = passThroughFile(book, folder);
        EXPECT_FALSE(outcome.complete);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_TRUE(outcome.written.isEmpty());
        // The folder was created empty, so this also catches a scratch file left behind by a
        // failed run.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

// The layout of configData.ini, built here by hand.
class Snapshot {
public:
    // Writes the header that comes before the rows: the tag, the eight raw bytes, a count and the
    // field descriptions. The count has to match the number of field() calls below, and their
    // order is the order in which row() writes its values.
    Snapshot() {
        bytes_.append("Ver");
        appendRaw(QByteArray::fromHex("8fc2f5285c8ffe3f"));  // 1.91 as a little-endian IEEE double
        int32(6);
        field("idRow", 4, 3);
        field("idParent", 4, 3);
        field("paramVDM", 255, 1);
        field("paramExcel", 255, 1);
        field("code", 50, 1);
        field("listName", 255, 1);
    }
    // Appends one record and returns the object, so calls can be chained. Texts are taken as
    // finished bytes and not converted, and a length counts bytes. The text "id" becomes 01, then
    // 02 00 00 00, then its two bytes, seven in all.
    Snapshot& row(qint32 id, qint32 parent, const QByteArray& vdm, const QByteArray& excel, const QByteArray& code,
                  const QByteArray& list) {
        // Integers carry the leading 01 even when they are zero, so the parent 0 of an object is
        // 01 00 00 00 00 and not an empty value.
        for (qint32 v : {id, parent}) {
            bytes_.append('\x01');
            int32(v);
        }
        for (const QByteArray& t : {vdm, excel, code, list}) {
            if (t.isEmpty()) {
                // An empty text is this single zero byte, with no length after it.
                bytes_.append('\0');
                continue;
            }
            bytes_.append('\x01');
            int32(static_cast<qint32>(t.size()));
            bytes_.append(t);
        }
        return *this;
    }
    QByteArray bytes() const { return bytes_; }

private:
    void appendRaw(const QByteArray& b) { bytes_.append(b); }
    // Puts the lowest byte first by shifting, whatever the byte order of the machine: 30 becomes
    // 1E 00 00 00.
    void int32(qint32 v) {
        for (int i = 0; i < 4; ++i) bytes_.append(static_cast<char>((quint32(v) >> (8 * i)) & 0xFF));
    }
    // One description is the size in four bytes, the type in two, the name's length in two, and
    // the name with its closing zero.
    void field(const char* name, qint32 size, quint16 type) {
        int32(size);
        bytes_.append(static_cast<char>(type & 0xFF)).append(static_cast<char>(type >> 8));
        // The length includes the closing zero, so "idRow" gives 6 and its whole description takes
        // 4 + 2 + 2 + 6 = 14 bytes.
        const quint16 length = static_cast<quint16>(qstrlen(name) + 1);
        bytes_.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8));
        bytes_.append(name).append('\0');
    }
    QByteArray bytes_;
};

// A workbook and parameter tables ready for writeMapping, with one required column still to be
// chosen. The paths hold only while the object lives, because dir removes its folder when
// destroyed.
struct MappingRun {
    QTemporaryDir dir;
    QString folder;
    Workbook workbook;
    ParameterTables tables;

    MappingRun() {
        folder = dir.filePath(QStringLiteral("importExcel"));
        QDir().mkpath(folder);
        const QString book = dir.filePath(QStringLiteral("kadry.xlsx"));
        writeXlsx(
            book,
            {FixtureSheet{QStringLiteral("Сотрудники"),
                          {{QStringLiteral("СНИЛС"), QStringLiteral("Фамилия")},
                           {QStringLiteral("123-456-789 00"), QStringLiteral("Ёлкин")}}},
             FixtureSheet{QStringLiteral("Штат"),
                          {{QStringLiteral("Код"), QStringLiteral("Должность")}, {1.0, QStringLiteral("Кадровик")}}}});
        workbook = readWorkbook(book);
        // The objects go in with descending ids, but the tables keep ascending order. The
        // positions used below are therefore 0 for id 10, 1 for 11, 2 for 12, 3 for 20, 4 for 22,
        // 5 for 30 and 6 for 31.
        tables.insertParam(30, 0, QStringLiteral("Приказы"), QString(), QStringLiteral("orders"));
        tables.insertParam(31, 30, QStringLiteral("Тип*"), QStringLiteral("type"), QStringLiteral("orders"));
        tables.insertParam(20, 0, QStringLiteral("Штатное расписание"), QString(), QStringLiteral("staffing"));
        tables.insertParam(22, 20, QStringLiteral("Идентификатор должности*"), QStringLiteral("id"),
                           QStringLiteral("staffing"));
        tables.insertParam(10, 0, QStringLiteral("Сотрудники"), QString(), QStringLiteral("employees"));
        tables.insertParam(11, 10, QStringLiteral("Идентификатор сотрудника*"), QStringLiteral("id"),
                           QStringLiteral("employees"));
        tables.insertParam(12, 10, QStringLiteral("Фамилия"), QStringLiteral("fam"), QStringLiteral("employees"));
        // employees (10) and staffing (20) get sheets; orders (30) has none.
        tables.chooseSheet(0, QStringLiteral("Сотрудники"), {QStringLiteral("СНИЛС"), QStringLiteral("Фамилия")});
        // Id 11 is required and gets its column. Id 12 has no asterisk, so it may stay without one
        // and does not stop the mapping.
        tables.chooseColumn(1, QStringLiteral("СНИЛС"));
        tables.chooseSheet(3, QStringLiteral("Штат"), {QStringLiteral("Код"), QStringLiteral("Должность")});
    }
    QString file(const QString& name) const { return QDir(folder).filePath(name); }
};

// Two objects with sheets, the second missing a required column: the first
// file is written, then the check stops; no configData.ini. The object
// without a sheet is never checked.
TEST(HandOver, MappingStopsAtAMissingRequiredColumn) {
    MappingRun run;
    const HandOverOutcome stopped = writeMapping(run.tables, run.workbook, run.folder);
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.message, QStringLiteral("Не указан обязательный параметр: \"Идентификатор должности*\""));
    // Objects are checked and written one after the other in id order, so a failure at the second
    // leaves the first one's file in place.
    EXPECT_EQ(stopped.written, QStringList{run.file(QStringLiteral("employees.xml"))});
    EXPECT_TRUE(QFile::exists(run.file(QStringLiteral("employees.xml"))));
    EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("staffing.xml"))));
    EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("configData.ini"))));

    // Position 4 is id 22, the parameter named in the message above. The same folder is used
    // again, so the second run meets the employees.xml of the first.
    run.tables.chooseColumn(4, QStringLiteral("Код"));
    const HandOverOutcome done = writeMapping(run.tables, run.workbook, run.folder);
    ASSERT_TRUE(done.complete) << done.message.toStdString();
    EXPECT_EQ(done.written,
              (QStringList{run.file(QStringLiteral("employees.xml")), run.file(QStringLiteral("staffing.xml")),
                           run.file(QStringLiteral("configData.ini"))}));
    EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("orders.xml"))));

    const Recordset staffing = loadRecordset(run.file(QStringLiteral("staffing.xml")));
    ASSERT_EQ(staffing.rows.size(), 1);
    EXPECT_EQ(staffing.text(0, staffing.columnIndex(QStringLiteral("Должность"))), QStringLiteral("Кадровик"));

    // All seven table rows are expected in id order, including orders, which got no file: its rows
    // 30 and 31 have an empty paramExcel. Row 12 has one too, as its column was never chosen.
    const QByteArray expected =
        Snapshot()
            .row(10, 0, "\xd1\xee\xf2\xf0\xf3\xe4\xed\xe8\xea\xe8", "\xd1\xee\xf2\xf0\xf3\xe4\xed\xe8\xea\xe8", "",
                 "employees")
            .row(11, 10,
                 "\xc8\xe4\xe5\xed\xf2\xe8\xf4\xe8\xea\xe0\xf2\xee\xf0 \xf1\xee\xf2\xf0\xf3\xe4\xed\xe8\xea\xe0*",
                 "\xd1\xcd\xc8\xcb\xd1", "id", "employees")
            .row(12, 10, "\xd4\xe0\xec\xe8\xeb\xe8\xff", "", "fam", "employees")
            .row(20, 0, "\xd8\xf2\xe0\xf2\xed\xee\xe5 \xf0\xe0\xf1\xef\xe8\xf1\xe0\xed\xe8\xe5", "\xd8\xf2\xe0\xf2", "",
                 "staffing")
            .row(22, 20, "\xc8\xe4\xe5\xed\xf2\xe8\xf4\xe8\xea\xe0\xf2\xee\xf0 \xe4\xee\xeb\xe6\xed\xee\xf1\xf2\xe8*",
                 "\xca\xee\xe4", "id", "staffing")
            .row(30, 0, "\xcf\xf0\xe8\xea\xe0\xe7\xfb", "", "", "orders")
            .row(31, 30, "\xd2\xe8\xef*", "", "type", "orders")
            .bytes();
    // Compared as spaced hex, so a mismatch prints as readable byte pairs.
    EXPECT_EQ(readFileBytes(run.file(QStringLiteral("configData.ini"))).toHex(' '), expected.toHex(' '));
}

TEST(HandOver, MappingRefusesAMissingOrEmptySheet) {
    MappingRun run;
    // With the required column chosen, the check that stopped the other test passes, and the sheet
    // name is what remains to fail.
    run.tables.chooseColumn(4, QStringLiteral("Код"));
    // Position 3 is the staffing object, now pointed at a sheet the workbook does not have. The
    // message must name that sheet, and configData.ini must not appear.
    run.tables.chooseSheet(3, QStringLiteral("Удалённый лист"), {});
    const HandOverOutcome outcome = writeMapping(run.tables, run.workbook, run.folder);
    EXPECT_FALSE(outcome.complete);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Удалённый лист")));
    EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("staffing.xml"))));
    EXPECT_FALSE(QFile::exists(run.file(QStringLiteral("configData.ini"))));
}

}  // namespace
