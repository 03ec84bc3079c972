// The Excel 97–2003 writer: what it writes is read back through FreeXL.
// And FreeXL reading the workbooks of other programs that it refuses as they are.

#include "tests/support/TestFiles.h"
#include "tests/vacplan/XlsReadBack.h"

#include "common/xls/FreeXlWorkbook.h"
#include "common/xls/XlsCompound.h"
#include "common/xls/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

using namespace vdm;
using vdm::test::readBack;
using vdm::test::readFileBytes;
using vdm::test::writeFileBytes;

namespace {

// More than 8224 bytes of texts, narrow and wide, two longer than a record.
std::vector<QString> manyTexts() {
    std::vector<QString> texts;
    // 3000 numbered texts and the three appended below. All differ from each other, because the
    // number is part of each short one, so a test may take size() as the count of unique strings.
    texts.reserve(3003);
    for (int i = 0; i < 3000; ++i) {
        // The kinds alternate, so narrow and wide strings lie side by side in the table: of every
        // three, the Employee text is plain ASCII and the other two hold Cyrillic.
        texts.push_back(i % 3 == 0   ? QStringLiteral("Сотрудник № %1 «Ёлкин»").arg(i)
                        : i % 3 == 1 ? QStringLiteral("Employee %1 O'Neil").arg(i)
                                     : QStringLiteral("Отдел %1 / Café").arg(i));
    }
    texts.emplace_back(5000, QChar(0x0416));  // 10,000 bytes of "Ж"
    // Narrow, one byte a character, yet still more than the 8224 bytes one record can hold.
    texts.emplace_back(9000, QLatin1Char('z'));
    // A short text after the two long ones shows whether a reader is still in step once it has
    // passed the splits.
    texts.push_back(QStringLiteral("после длинных"));
    return texts;
}

// One record of the stream: a four-byte header at start, then the data at start + 4. Tests use
// start to turn a place in the data back into a stream position.
struct Record {
    quint16 type;
    int start;  // of the header
    QByteArray data;
};

// The records of a Workbook stream, in order.
std::vector<Record> records(const QByteArray& stream) {
    std::vector<Record> result;
    // Stops when fewer than four bytes, a whole header, are left.
    for (int at = 0; at + 4 <= stream.size();) {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(p + 2);
        // The header is the type and then the data length, both 16-bit little-endian. mid() clips
        // at the end of the stream, so a record cut short gives less data than its header says.
        result.push_back({qFromLittleEndian<quint16>(p), at, stream.mid(at + 4, length)});
        // The header is counted even when the length is 0, so the loop moves on at least four
        // bytes each time.
        at += 4 + length;
    }
    return result;
}

// Which setter of the sheet a case goes through.
enum class Put { Text, Number, Date };

// A cell to write and what must be read back. Only the input field that matches put is used; the
// others hold fillers.
struct CellCase {
    int row;
    int column;
    Put put;
    QString text;
    double number;
    QDate date;
    int expectedType;
    QString expectedText;  // for texts and dates
};

}  // namespace

// Row 0 leaves out column 5 and no case names row 3, so that gaps can be checked as well. The
// first text returns at column 6, so two cells share a string. The numbers straddle the short
// record's limit: it holds signed 30-bit integers, up to 536870911, and 536870912 must come back
// as a double. A date as early as 31.12.1899 is expected as text, while 01.03.1900 is still a
// date.
TEST(XlsWriter, CellsComeBackAsTextNumberDateOrEmpty) {
    const std::vector<CellCase> cases = {
        {0,
         0,
         Put::Text,
         QStringLiteral("Иванов Пётр Ёжикович"),
         0,
         {},
         FREEXL_CELL_SST_TEXT,
         QStringLiteral("Иванов Пётр Ёжикович")},
        {0, 1, Put::Text, QStringLiteral("Д'Артаньян"), 0, {}, FREEXL_CELL_SST_TEXT, QStringLiteral("Д'Артаньян")},
        {0, 2, Put::Text, QStringLiteral("'0012"), 0, {}, FREEXL_CELL_SST_TEXT, QStringLiteral("'0012")},
        {0, 3, Put::Text, QStringLiteral("Café Müller"), 0, {}, FREEXL_CELL_SST_TEXT, QStringLiteral("Café Müller")},
        {0, 4, Put::Text, QStringLiteral("  цех № 5 "), 0, {}, FREEXL_CELL_SST_TEXT, QStringLiteral("  цех № 5 ")},
        {0,
         6,
         Put::Text,
         QStringLiteral("Иванов Пётр Ёжикович"),
         0,
         {},
         FREEXL_CELL_SST_TEXT,
         QStringLiteral("Иванов Пётр Ёжикович")},
        {1, 0, Put::Number, {}, 42, {}, FREEXL_CELL_INT, {}},
        {1, 1, Put::Number, {}, -7, {}, FREEXL_CELL_INT, {}},
        {1, 2, Put::Number, {}, 0, {}, FREEXL_CELL_INT, {}},
        {1, 3, Put::Number, {}, 2.5, {}, FREEXL_CELL_DOUBLE, {}},
        {1, 4, Put::Number, {}, 536870912, {}, FREEXL_CELL_DOUBLE, {}},  // too large for a short number record
        {1, 5, Put::Number, {}, -1234567.125, {}, FREEXL_CELL_DOUBLE, {}},
        {2, 0, Put::Date, {}, 0, QDate(2024, 3, 5), FREEXL_CELL_DATE, QStringLiteral("2024-03-05")},
        {2, 1, Put::Date, {}, 0, QDate(2024, 2, 29), FREEXL_CELL_DATE, QStringLiteral("2024-02-29")},
        {2, 2, Put::Date, {}, 0, QDate(1900, 3, 1), FREEXL_CELL_DATE, QStringLiteral("1900-03-01")},
        {2, 3, Put::Date, {}, 0, QDate(2099, 12, 31), FREEXL_CELL_DATE, QStringLiteral("2099-12-31")},
        {2, 4, Put::Date, {}, 0, QDate(1899, 12, 31), FREEXL_CELL_SST_TEXT, QStringLiteral("31.12.1899")},
        {2, 5, Put::Text, QString(), 0, {}, FREEXL_CELL_NULL, QString()},  // no empty texts
        {4, 6, Put::Number, {}, 1, {}, FREEXL_CELL_INT, {}},
    };
    xls::Workbook book;
    // The reference is used again after two more addSheet calls, so a workbook must keep its
    // sheets in place as it grows.
    xls::Sheet& first = book.addSheet(QStringLiteral("Лист1"));
    for (const CellCase& c : cases) {
        if (c.put == Put::Text) first.setText(c.row, c.column, c.text);
        if (c.put == Put::Number) first.setNumber(c.row, c.column, c.number);
        if (c.put == Put::Date) first.setDate(c.row, c.column, c.date);
    }
    book.addSheet(QStringLiteral("Отделы и службы")).setText(2, 1, QStringLiteral("Склад №1"));
    book.addSheet(QStringLiteral("Пустой"));
    // Counts are the highest index used plus one: the cell at row 4, column 6 gives 5 rows and 7
    // columns.
    EXPECT_EQ(first.rowCount(), 5);
    EXPECT_EQ(first.columnCount(), 7);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cells.xls"));
    book.save(path);
    const auto sheets = readBack(path);
    // The size checks are ASSERTs because the indexing after them would run past the end if they
    // failed.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Лист1"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("Отделы и службы"));
    EXPECT_EQ(sheets[2].name, QStringLiteral("Пустой"));
    ASSERT_EQ(sheets[0].rows.size(), 5u);
    ASSERT_EQ(sheets[0].rows[0].size(), 7u);

    for (const CellCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(c.row).arg(c.column).toStdString());
        const auto& got = sheets[0].at(static_cast<size_t>(c.row), static_cast<size_t>(c.column));
        EXPECT_EQ(got.type, c.expectedType);
        // Numbers are compared without a tolerance, which works because values such as 2.5 and
        // -1234567.125 are exact in binary.
        if (c.put == Put::Number)
            EXPECT_EQ(got.number, c.number);
        else
            EXPECT_EQ(got.text, c.expectedText);
    }
    // Cells never set are empty: a gap in a row, a whole row.
    EXPECT_EQ(sheets[0].at(0, 5).type, FREEXL_CELL_NULL);
    // Row 3 lies between filled rows, so it must be present at full width and not be skipped.
    for (size_t c = 0; c < 7; ++c) EXPECT_EQ(sheets[0].at(3, c).type, FREEXL_CELL_NULL);
    EXPECT_EQ(sheets[1].at(2, 1).text, QStringLiteral("Склад №1"));
    EXPECT_EQ(sheets[1].at(0, 0).type, FREEXL_CELL_NULL);
    // A sheet without cells has no rows at all, not one empty row.
    EXPECT_TRUE(sheets[2].rows.empty());
}

// Dates carry the format dd\.mm\.yyyy: with the dots escaped every reader
// shows them as written (unescaped, some read them as fractions of seconds).
TEST(XlsWriter, DateFormatEscapesItsDots) {
    xls::Workbook book;
    book.addSheet(QStringLiteral("Лист1")).setDate(0, 0, QDate(2026, 7, 1));
    const QByteArray stream = book.workbookStream();
    // The bytes of a text as UTF-16 in the machine's own order, which equals the file's
    // little-endian order on a little-endian machine. The format is looked for in this form
    // although it is plain ASCII.
    auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    // The doubled backslash is C++ escaping; the stream holds a single one before each dot.
    EXPECT_TRUE(stream.contains(utf16(QStringLiteral("dd\\.mm\\.yyyy"))));
    EXPECT_FALSE(stream.contains(utf16(QStringLiteral("dd.mm"))));
}

TEST(XlsWriter, LaterSettingReplacesACellAndClearedCellsAreGone) {
    xls::Workbook book;
    xls::Sheet& sheet = book.addSheet(QStringLiteral("Лист1"));
    // Rows are set out of order, and row 5 is cleared at the end, so the sheet has to shrink again
    // and not just remember the largest row seen.
    sheet.setText(5, 0, QStringLiteral("last row first"));
    sheet.setText(0, 0, QStringLiteral("old"));
    sheet.setNumber(0, 0, 3);
    sheet.setNumber(1, 1, 4);
    sheet.setText(1, 1, QStringLiteral("new"));
    sheet.setNumber(2, 9, 1);
    // This was the only cell beyond column 2, so clearing it must also bring the column count down
    // from 10.
    sheet.clearCell(2, 9);
    sheet.setNumber(3, 2, 1);
    sheet.setDate(3, 2, QDate());  // no date: empty
    sheet.clearCell(5, 0);
    // Only (0,0) and (1,1) are left, hence 2 by 2.
    EXPECT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.columnCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("replaced.xls"));
    book.save(path);
    const auto sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 2u);
    ASSERT_EQ(sheets[0].rows[0].size(), 2u);
    EXPECT_EQ(sheets[0].at(0, 0).type, FREEXL_CELL_INT);
    EXPECT_EQ(sheets[0].at(0, 0).number, 3);
    EXPECT_EQ(sheets[0].at(1, 1).text, QStringLiteral("new"));
    EXPECT_EQ(sheets[0].at(0, 1).type, FREEXL_CELL_NULL);
    EXPECT_EQ(sheets[0].at(1, 0).type, FREEXL_CELL_NULL);
}

// More than 8224 bytes of texts: the table goes on in CONTINUE records,
// long texts are split inside, and the index points at the right texts.
TEST(XlsWriter, ManyAndLongTextsSurviveTheSharedStringTable) {
    const std::vector<QString> texts = manyTexts();

    xls::Workbook book;
    xls::Sheet& sheet = book.addSheet(QStringLiteral("Тексты"));
    for (size_t i = 0; i < texts.size(); ++i) {
        sheet.setText(static_cast<int>(i), 0, texts[i]);
        // Total and unique counts now differ: 6006 cells refer to 3003 strings.
        sheet.setText(static_cast<int>(i), 1, texts[i]);  // each text stored once, used twice
    }

    const auto recs = records(book.workbookStream());
    int continues = 0;
    // These point into recs, which must therefore stay alive and unchanged until the index has
    // been checked.
    const Record* sst = nullptr;
    const Record* extsst = nullptr;
    for (const Record& r : recs) {
        // Types in this loop: 0x003C is CONTINUE, 0x00FC the shared string table (SST), 0x00FF its
        // index (EXTSST).
        if (r.type == 0x003C) ++continues;
        if (r.type == 0x00FC) sst = &r;
        if (r.type == 0x00FF) extsst = &r;
        // 8224 bytes is the most data a record of this format may carry.
        EXPECT_LE(r.data.size(), 8224);
    }
    // A loose lower bound: the two long texts alone take 19,000 bytes, more than two full records
    // (16,448), and the 3000 short ones come on top.
    EXPECT_GE(continues, 3);
    ASSERT_TRUE(sst && extsst);
    const auto* sstData = reinterpret_cast<const uchar*>(sst->data.constData());
    // The table starts with two 32-bit counts: references from cells first, then unique strings.
    EXPECT_EQ(qFromLittleEndian<quint32>(sstData), 2 * texts.size());
    EXPECT_EQ(qFromLittleEndian<quint32>(sstData + 4), texts.size());

    // Each bucket of the index: the stream position of its first text and
    // that position's offset within its record.
    const QByteArray stream = book.workbookStream();
    // The positions in the index are looked up in this second stream but matched against recs from
    // the first, so workbookStream() has to give the same bytes on each call.
    const auto* ext = reinterpret_cast<const uchar*>(extsst->data.constData());
    // Index layout: a 16-bit number of strings per bucket, then 8 bytes a bucket, of which the
    // first four are the stream position and the next two the offset.
    const int perBucket = qFromLittleEndian<quint16>(ext);
    const int buckets = (extsst->data.size() - 2) / 8;
    // Division rounded up, since the last bucket may be partly filled: with 8 strings a bucket,
    // 3003 texts would need (3003 + 7) / 8 = 376.
    EXPECT_EQ(buckets, (static_cast<int>(texts.size()) + perBucket - 1) / perBucket);
    for (int b = 0; b < buckets; ++b) {
        const quint32 position = qFromLittleEndian<quint32>(ext + 2 + b * 8);
        const quint16 offset = qFromLittleEndian<quint16>(ext + 2 + b * 8 + 4);
        // Holds only if the table keeps the strings in the order in which they were first set.
        const QString& text = texts[static_cast<size_t>(b) * static_cast<size_t>(perBucket)];
        // A stored string begins with its 16-bit character count, so a wrong position nearly
        // always shows up as a wrong length.
        const auto length = qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(stream.constData() + position));
        EXPECT_EQ(length, text.size()) << "bucket " << b;
        // Finds the SST or CONTINUE record that the position falls in, header included.
        const auto inRecord = std::find_if(recs.begin(), recs.end(), [&](const Record& r) {
            return static_cast<int>(position) >= r.start && static_cast<int>(position) < r.start + 4 + r.data.size();
        });
        ASSERT_NE(inRecord, recs.end());
        // The offset counts from the record's header, not from its data. The very first string is
        // therefore at 12: four bytes of header and eight of counts.
        EXPECT_EQ(offset, static_cast<int>(position) - inRecord->start) << "bucket " << b;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("texts.xls"));
    book.save(path);
    const auto sheets = readBack(path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // ASSERT stops at the first wrong row; one slip in the table would otherwise report
        // thousands of them.
        ASSERT_EQ(sheets[0].at(i, 0).text, texts[i]) << "row " << i;
        ASSERT_EQ(sheets[0].at(i, 1).text, texts[i]) << "row " << i;
    }
}

TEST(XlsWriter, RefusesWhatAnExcel97WorkbookCannotHold) {
    xls::Workbook book;
    xls::Sheet& sheet = book.addSheet(QStringLiteral("Лист1"));
    // One step outside each edge: valid rows are 0 to 65535 and columns 0 to 255.
    const std::vector<std::pair<int, int>> outside = {{-1, 0}, {0, -1}, {65536, 0}, {0, 256}};
    for (const auto& [row, column] : outside) {
        EXPECT_THROW(sheet.setNumber(row, column, 1), xls::XlsError) << row << "," << column;
        EXPECT_THROW(sheet.setText(row, column, QStringLiteral("x")), xls::XlsError) << row << "," << column;
    }
    // The last valid corner, so that the limits are not drawn too tight.
    EXPECT_NO_THROW(sheet.setNumber(65535, 255, 1));
    // One character more than the 32767 an Excel cell can hold.
    EXPECT_THROW(sheet.setText(0, 0, QString(32768, QLatin1Char('a'))), xls::XlsError);

    // In order: empty, one character over the limit of 31, three with forbidden characters, and a
    // name that differs from the existing sheet only in case. The last needs a comparison that
    // ignores case for Cyrillic too.
    const QStringList badNames = {QString(),
                                  QString(32, QLatin1Char('a')),
                                  QStringLiteral("a/b"),
                                  QStringLiteral("[1]"),
                                  QStringLiteral("итог?"),
                                  QStringLiteral("лист1")};
    for (const QString& name : badNames) EXPECT_THROW(book.addSheet(name), xls::XlsError) << name.toStdString();
    EXPECT_NO_THROW(book.addSheet(QString(31, QLatin1Char('a'))));
}

namespace {

// Files in a folder, by name.
QStringList entries(const QString& folder) {
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Adds 2000 rows to the caller's book, far more than the 1024 bytes the failing save below is
// allowed to write.
xls::Workbook& bookOfSomeSize(xls::Workbook& book) {
    xls::Sheet& sheet = book.addSheet(QStringLiteral("Лист1"));
    for (int r = 0; r < 2000; ++r) {
        sheet.setText(r, 0, QStringLiteral("Строка %1").arg(r));
        sheet.setNumber(r, 1, r * 1.5);
    }
    return book;
}

}  // namespace

TEST(XlsWriter, SaveThatFailsLeavesNoFileAndTheOldTargetAsItWas) {
    QTemporaryDir dir;
    xls::Workbook book;
    bookOfSomeSize(book);

    // A folder that does not exist.
    const QString missingFolder = dir.filePath(QStringLiteral("нет такой/график.xls"));
    // Caught by hand and not with EXPECT_THROW, because the message must name the path and the
    // reason.
    try {
        book.save(missingFolder);
        FAIL() << "saved into a missing folder";
    } catch (const xls::XlsError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(missingFolder))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("не существует"))) << e.what();
    }
    // The missing folder must not have been created along the way either.
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    // The disk fills up while writing: the old file stays, no temporary file is left.
    const QString target = dir.filePath(QStringLiteral("график.xls"));
    writeFileBytes(target, "old content");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that save() can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; a process may raise that again up to the hard limit without
    // special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is only noted here and checked further down, once the limit is lifted, so the
    // checks themselves do not run under it.
    bool thrown = false;
    QString message;
    try {
        book.save(target);
    } catch (const xls::XlsError& e) {
        thrown = true;
        message = e.message();
    }
    // The limit goes first and the handler second; the other way round, a write in between could
    // still kill the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(target))) << message.toStdString();
    EXPECT_EQ(readFileBytes(target), QByteArray("old content"));
    // The list holds nothing but the target, so no temporary file was left beside it.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("график.xls")});

    // A folder without write permission (root may write anywhere).
    if (geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkdir(locked));
        const QString inLocked = locked + QStringLiteral("/график.xls");
        writeFileBytes(inLocked, "old content");
        // Without the write right, files in the folder can be read but none created, renamed or
        // removed.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_THROW(book.save(inLocked), xls::XlsError);
        // Given back at once, as the temporary folder could not be deleted otherwise.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(readFileBytes(inLocked), QByteArray("old content"));
        EXPECT_EQ(entries(locked), QStringList{QStringLiteral("график.xls")});
    }

    // And when all is well the new file replaces the old one.
    book.save(target);
    // Also requires fileBytes() to be repeatable: save() and this call must give identical bytes.
    EXPECT_EQ(readFileBytes(target), book.fileBytes());
    EXPECT_EQ(readBack(target).at(0).at(1999, 0).text, QStringLiteral("Строка 1999"));
}

// A workbook written by another program: its compound file and the empty
// strings of its shared-string table are both beyond FreeXL as they are.
TEST(FreeXlWorkbook, WorkbookOfAnotherProgramReadsCellByCell) {
    const QString staff = QStringLiteral(VDM_SOURCE_DIR "/tests/importexcel/fixtures/staff.xls");
    // The plain library is tried first, to show that the file really needs FreeXlWorkbook. The
    // handle starts as null and is the only thing looked at; if it gets set, the check fails and
    // the handle is closed.
    const void* direct = nullptr;
    freexl_open(QFile::encodeName(staff).constData(), &direct);
    EXPECT_EQ(direct, nullptr) << "FreeXL reads this file now";
    if (direct) freexl_close(direct);
    const xls::FreeXlWorkbook book(staff);
    ASSERT_NE(book.handle(), nullptr);
    const auto sheets = test::readSheets(book.handle());
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Сотрудники"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("Отделы и службы"));
    // Text and number are both compared for each cell, so a text or date cell must come back with
    // number 0 and a numeric one with no text.
    struct Expected {
        size_t sheet, row, column;
        int type;
        QString text;
        double number;
    };
    const std::vector<Expected> cells = {
        {0, 0, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("Табельный номер"), 0},
        {0, 1, 0, FREEXL_CELL_SST_TEXT, QStringLiteral("0012"), 0},
        {0, 1, 1, FREEXL_CELL_SST_TEXT, QStringLiteral("О'Нил"), 0},
        {0, 1, 4, FREEXL_CELL_DATE, QStringLiteral("2019-04-15"), 0},
        {0, 1, 5, FREEXL_CELL_DOUBLE, QString(), 45000.5},
        {0, 2, 1, FREEXL_CELL_SST_TEXT, QStringLiteral("Ёлкин"), 0},
        {0, 2, 3, FREEXL_CELL_NULL, QString(), 0},  // an empty text
        {0, 3, 0, FREEXL_CELL_NULL, QString(), 0},
        {0, 3, 1, FREEXL_CELL_SST_TEXT, QStringLiteral("Без номера"), 0},
        {0, 3, 5, FREEXL_CELL_NULL, QString(), 0},
        {1, 2, 1, FREEXL_CELL_SST_TEXT, QStringLiteral("Склад №1"), 0},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(QStringLiteral("sheet %1 cell %2,%3").arg(e.sheet).arg(e.row).arg(e.column).toStdString());
        const auto& got = sheets[e.sheet].at(e.row, e.column);
        EXPECT_EQ(got.type, e.type);
        EXPECT_EQ(got.text, e.text);
        EXPECT_EQ(got.number, e.number);
    }
}

namespace {

// Our stream with the one-character text `marker` made empty in the shared
// strings, as some programs store empty texts: the character is cut out of
// its record and the sheet offsets after it moved back.
QByteArray withEmptySharedString(QByteArray stream, char marker) {
    // A stored one-character string: length 1 in two bytes, a zero flag byte for narrow, the
    // character. The explicit size 3 is needed because the literal contains zero bytes.
    const QByteArray pattern = QByteArray("\x01\x00\x00", 3) + marker;
    const int at = static_cast<int>(stream.indexOf(pattern));
    EXPECT_GE(at, 0);
    // The string must occur exactly once, or the cut might hit the wrong place. The marker
    // therefore must not be a text of its own anywhere else.
    EXPECT_EQ(stream.indexOf(pattern, at + 1), -1);
    // The records are copies made before the changes. The loop only overwrites bytes in place, so
    // their start values stay right until the character is removed.
    for (const Record& r : records(stream)) {
        if (r.type == 0x0085) {  // BOUNDSHEET
            // The data of BOUNDSHEET begins with the stream position of its sheet. The sheets
            // follow the shared strings, so each one moves back by one byte.
            const quint32 offset = qFromLittleEndian<quint32>(r.data.constData()) - 1;
            qToLittleEndian<quint32>(offset, stream.data() + r.start + 4);
        } else if (at > r.start && at < r.start + 4 + r.data.size()) {
            // The record that holds the string gets one byte shorter, and its header must say so,
            // or all records after it would be misread.
            qToLittleEndian<quint16>(static_cast<quint16>(r.data.size() - 1), stream.data() + r.start + 2);
        }
    }
    // Only the low byte of the length changes, from 1 to 0; the high byte is 0 already.
    stream[at] = 0;
    // Done last, since it shifts everything behind it. at + 3 skips two bytes of length and one of
    // flags.
    stream.remove(at + 3, 1);
    return stream;
}

}  // namespace

TEST(FreeXlWorkbook, EmptySharedStringsBecomeEmptyCells) {
    const std::vector<QString> texts = manyTexts();
    xls::Workbook book;
    xls::Sheet& first = book.addSheet(QStringLiteral("Тексты"));
    for (size_t i = 0; i < texts.size(); ++i) first.setText(static_cast<int>(i), 0, texts[i]);
    // No text from manyTexts() contains a tilde. The three cells set to it share one string, so a
    // single cut empties them all, on both sheets.
    first.setText(10, 1, QStringLiteral("~"));
    first.setNumber(10, 2, 7);
    first.setText(3002, 1, QStringLiteral("~"));
    xls::Sheet& second = book.addSheet(QStringLiteral("Второй"));
    second.setText(0, 0, QStringLiteral("~"));
    second.setText(1, 0, texts[1]);
    second.setDate(1, 1, QDate(2024, 5, 9));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty-strings.xls"));
    // Wraps the altered stream itself, as save() would write the book with the string intact.
    writeFileBytes(path, xls::compoundFile(withEmptySharedString(book.workbookStream(), '~')));
    const void* direct = nullptr;
    freexl_open(QFile::encodeName(path).constData(), &direct);
    EXPECT_EQ(direct, nullptr) << "FreeXL reads empty shared strings now: the copy may no longer be needed";
    if (direct) freexl_close(direct);

    const xls::FreeXlWorkbook opened(path);
    ASSERT_NE(opened.handle(), nullptr);
    const auto sheets = test::readSheets(opened.handle());
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_EQ(sheets[0].rows.size(), texts.size());
    // The neighbours of the emptied cells must still find their own strings, so indexes into the
    // table may not shift.
    for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(sheets[0].at(i, 0).text, texts[i]) << "row " << i;
    EXPECT_EQ(sheets[0].at(10, 1).type, FREEXL_CELL_NULL);
    EXPECT_EQ(sheets[0].at(10, 2).number, 7);
    EXPECT_EQ(sheets[0].at(3002, 1).type, FREEXL_CELL_NULL);
    EXPECT_EQ(sheets[1].name, QStringLiteral("Второй"));
    EXPECT_EQ(sheets[1].at(0, 0).type, FREEXL_CELL_NULL);
    // Reading the second sheet correctly also depends on its moved start position.
    EXPECT_EQ(sheets[1].at(1, 0).text, texts[1]);
    EXPECT_EQ(sheets[1].at(1, 1).text, QStringLiteral("2024-05-09"));
}
