// "Экспорт": the schedule rows written into a workbook made from the
// template, read back through FreeXL; the template checks and refusals.

#include "tests/support/TestFiles.h"
#include "tests/vacplan/XlsReadBack.h"

#include "common/xls/XlsWriter.h"
#include "vacplan/data/ExportTemplate.h"
#include "vacplan/data/ScheduleExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vdm;
using namespace vdm::vacplan;
using vdm::test::readBack;
using vdm::test::readFileBytes;
using vdm::test::ReadSheet;
using vdm::test::writeFileBytes;

namespace {

// The position of a name here is the index of its value in each row that scheduleRows builds.
// There are sixteen names against fifteen sheet columns: DOCH_ID is given to the export but has no
// entry in kExpected.
const QStringList kRowColumns = {
    QStringLiteral("ID"),       QStringLiteral("DOCH_ID"),     QStringLiteral("SHTAT_ID"),
    QStringLiteral("AGENT_ID"), QStringLiteral("OTDEL"),       QStringLiteral("DOLJN"),
    QStringLiteral("FIO"),      QStringLiteral("COUNT_DAY"),   QStringLiteral("DAY_OSN"),
    QStringLiteral("DAY_DOP"),  QStringLiteral("PLAN_DATE"),   QStringLiteral("FAKT_DATE"),
    QStringLiteral("DOP_DATE"), QStringLiteral("PERENOS_DOC"), QStringLiteral("PERENOS_DATE"),
    QStringLiteral("COMMENT")};

// Schedule rows as the rows query gives them: column name -> value, NULL where not given.
db::Rows scheduleRows(const std::vector<std::map<QString, db::Value>>& rows) {
    // One column list is shared by every row and by the Rows object itself, so they all agree on
    // the name-to-index mapping.
    auto columns = std::make_shared<db::Columns>(kRowColumns);
    std::vector<db::Row> result;
    for (const auto& values : rows) {
        std::vector<db::Value> row(static_cast<size_t>(kRowColumns.size()));
        // A name must be one of kRowColumns. For an unknown one indexOf gives -1, which the cast
        // turns into a huge index outside the row. Names left out keep the default value the slot
        // was made with.
        for (const auto& [name, value] : values) row[static_cast<size_t>(kRowColumns.indexOf(name))] = value;
        result.emplace_back(columns, std::move(row));
    }
    return db::Rows(columns, std::move(result));
}

// Three rows for three situations: every column filled, nothing but the key, and a partly filled
// row. The four dates of the first row differ from each other, so two date columns written in each
// other's place would be noticed. COUNT_DAY 0 in the third row checks that zero is kept as a
// number and not turned into an empty cell.
const std::vector<std::map<QString, db::Value>> kSample = {
    {{QStringLiteral("ID"), 101},
     {QStringLiteral("DOCH_ID"), 9},
     {QStringLiteral("SHTAT_ID"), 7},
     {QStringLiteral("AGENT_ID"), 55},
     {QStringLiteral("OTDEL"), QStringLiteral("Цех 'Северный'")},
     {QStringLiteral("DOLJN"), QStringLiteral("Токарь 5 разряда")},
     {QStringLiteral("FIO"), QStringLiteral("Д'Артаньян Шарль")},
     {QStringLiteral("COUNT_DAY"), 28},
     {QStringLiteral("DAY_OSN"), 21},
     {QStringLiteral("DAY_DOP"), 7},
     {QStringLiteral("PLAN_DATE"), QDate(2024, 7, 1)},
     {QStringLiteral("FAKT_DATE"), QDate(2024, 7, 8)},
     {QStringLiteral("DOP_DATE"), QDate(2024, 7, 29)},
     {QStringLiteral("PERENOS_DOC"), QStringLiteral("Приказ № 12-о")},
     {QStringLiteral("PERENOS_DATE"), QDate(2024, 8, 1)},
     {QStringLiteral("COMMENT"), QStringLiteral("по заявлению")}},
    // Everything but the key NULL (an empty text reads as NULL too).
    {{QStringLiteral("ID"), 102}, {QStringLiteral("COMMENT"), QString()}},
    {{QStringLiteral("ID"), 103},
     {QStringLiteral("FIO"), QStringLiteral("Ёлкина Анна")},
     {QStringLiteral("COUNT_DAY"), 0},
     {QStringLiteral("PLAN_DATE"), QDate(2025, 1, 9)}},
};

// What each of the fifteen sheet columns holds for the sample rows, by
// sheet column name: FreeXL's type and the value as text (dates YYYY-MM-DD).
struct Expected {
    QString column;
    // The type comes first, then the text that asText gives for the cell. expectSampleRows loops
    // over this list and not over kSample, so a new sample row needs a new entry in every column
    // or its cell goes unchecked.
    std::vector<std::pair<int, QString>> cells;  // one per sample row
};

const int kNull = FREEXL_CELL_NULL;
const int kInt = FREEXL_CELL_INT;
// Texts are expected to come from the workbook's shared string table. FreeXL reports strings
// stored in the cell itself under a different type, which would not match.
const int kText = FREEXL_CELL_SST_TEXT;
const int kDate = FREEXL_CELL_DATE;

// The sheet names are spelled out here and not taken from exportColumns, so a renamed column makes
// the lookup in expectSampleRows fail. The empty COMMENT of row 102 is expected as NULL, while
// COUNT_DAY 0 of row 103 is expected as an INT cell "0".
const std::vector<Expected> kExpected = {
    {QStringLiteral("ID"), {{kInt, "101"}, {kInt, "102"}, {kInt, "103"}}},
    {QStringLiteral("SHTAT_ID"), {{kInt, "7"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("AGENT_ID"), {{kInt, "55"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Должность"), {{kText, "Токарь 5 разряда"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Подразделение"), {{kText, "Цех 'Северный'"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("ФИО"), {{kText, "Д'Артаньян Шарль"}, {kNull, ""}, {kText, "Ёлкина Анна"}}},
    {QStringLiteral("Кол-во дней отпуска"), {{kInt, "28"}, {kNull, ""}, {kInt, "0"}}},
    {QStringLiteral("План дата"), {{kDate, "2024-07-01"}, {kNull, ""}, {kDate, "2025-01-09"}}},
    {QStringLiteral("Фактич дата"), {{kDate, "2024-07-08"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Перенесение отпуска"), {{kText, "Приказ № 12-о"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Перенес отп дата"), {{kDate, "2024-08-01"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Примечание"), {{kText, "по заявлению"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Дней осн"), {{kInt, "21"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Дней доп"), {{kInt, "7"}, {kNull, ""}, {kNull, ""}}},
    {QStringLiteral("Дата начала доп отпуска"), {{kDate, "2024-07-29"}, {kNull, ""}, {kNull, ""}}},
};

// Brings any cell to the text form used in kExpected: an INT 28 becomes "28", while texts and
// dates are taken as read. A NULL cell has to have an empty text to match its "" entry.
QString asText(const vdm::test::ReadCell& cell) {
    return cell.type == FREEXL_CELL_INT || cell.type == FREEXL_CELL_DOUBLE ? QString::number(cell.number) : cell.text;
}

// Checks the data rows of a written sheet against kExpected, finding each
// column by its header.
void expectSampleRows(const ReadSheet& sheet) {
    // The three sample rows and the header make four. Stopping here also protects the rows[0]
    // access below. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(sheet.rows.size(), 1 + kSample.size());
    for (const Expected& e : kExpected) {
        // The scan stops at the first header with this text. If there is none, column ends equal
        // to the row's size, which the assertion after the loop catches before any cell is read.
        // Searching by name lets the same expectations serve a template in any column order.
        size_t column = 0;
        while (column < sheet.rows[0].size() && sheet.at(0, column).text != e.column) ++column;
        ASSERT_LT(column, sheet.rows[0].size()) << "no column " << e.column.toStdString();
        for (size_t r = 0; r < e.cells.size(); ++r) {
            SCOPED_TRACE(e.column.toStdString() + ", row " + std::to_string(r + 1));
            // Row 0 is the header, so sample row r sits in sheet row r + 1.
            const auto& got = sheet.at(r + 1, column);
            EXPECT_EQ(got.type, e.cells[r].first);
            EXPECT_EQ(asText(got), e.cells[r].second);
        }
    }
}

// A template of our own making: the header cells given, in sheet "Лист1"
// unless another name is given, after a first sheet "Справка".
void writeTemplate(const QString& path, const QStringList& header, const QString& sheetName = QStringLiteral("Лист1")) {
    xls::Workbook book;
    // With this sheet in front, the target sheet has to be found by its name and not by being
    // first. The tests that export through such a template also expect a single sheet in the
    // result, so this one must not be carried over.
    book.addSheet(QStringLiteral("Справка")).setText(0, 0, QStringLiteral("Заполняется программой"));
    xls::Sheet& sheet = book.addSheet(sheetName);
    for (int c = 0; c < header.size(); ++c) {
        // An empty name leaves the cell unwritten, which makes a real gap in the header and not a
        // cell with an empty text.
        if (!header[c].isEmpty()) sheet.setText(0, c, header[c]);
    }
    book.save(path);
}

// Takes the names from the exporter's own column table, in its order, so header checks follow that
// table when it changes.
QStringList ourColumnNames() {
    QStringList names;
    for (const ExportColumn& c : exportColumns()) names << c.sheetName;
    return names;
}

QStringList headerTexts(const ReadSheet& sheet) {
    QStringList texts;
    // A sheet with no rows gives an empty list, without touching rows[0]. A gap in the header
    // still takes a place in the list, so positions match the sheet's columns.
    for (size_t c = 0; c < (sheet.rows.empty() ? 0 : sheet.rows[0].size()); ++c) texts << sheet.at(0, c).text;
    return texts;
}

}  // namespace

TEST(ScheduleExport, RowsGoUnderTheTemplateHeaderAsNumbersDatesAndTexts) {
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("Export.xls"));
    writeExportTemplate(templatePath);
    const QString target = dir.filePath(QStringLiteral("график отпусков № 1 2024.xls"));

    std::vector<std::pair<int, int>> progress;
    // Returning true from the progress callback lets the export go on; returning false cancels it,
    // as the 600-row test shows.
    exportSchedule(templatePath, target, scheduleRows(kSample), [&](qint64 done, qint64 total) {
        progress.emplace_back(done, total);
        return true;
    });

    const auto sheets = readBack(target);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Лист1"));
    EXPECT_EQ(headerTexts(sheets[0]), ourColumnNames());
    expectSampleRows(sheets[0]);
    ASSERT_FALSE(progress.empty());
    // Progress has to start with a report of 0 out of 3, before any row is counted, and end with 3
    // out of 3. What comes between is left open.
    EXPECT_EQ(progress.front(), std::make_pair(0, 3));
    EXPECT_EQ(progress.back(), std::make_pair(3, 3));
}

TEST(ScheduleExport, ColumnsAreFoundByNameWhateverTheTemplateOrder) {
    QTemporaryDir dir;
    // Reversed, an extra column in the middle, a gap, another extra at the end.
    QStringList header = ourColumnNames();
    // With fifteen names, the extra column lands at index 5, the gap at index 9 and the last extra
    // at index 17. The gap is inserted after the lower index, so it does not move the first extra.
    // The checks at the end of the test rely on these positions.
    std::reverse(header.begin(), header.end());
    header.insert(5, QStringLiteral("Отметка о согласовании"));
    header.insert(9, QString());
    header << QStringLiteral("Подпись");
    const QString templatePath = dir.filePath(QStringLiteral("Export.xls"));
    writeTemplate(templatePath, header);
    const QString target = dir.filePath(QStringLiteral("out.xls"));

    exportSchedule(templatePath, target, scheduleRows(kSample));

    const auto sheets = readBack(target);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Лист1"));
    EXPECT_EQ(headerTexts(sheets[0]), header);  // the template's header row as it stands
    expectSampleRows(sheets[0]);
    // Columns the exporter does not know must stay empty under their headers in every data row,
    // and so must the column with no header.
    for (size_t r = 1; r < sheets[0].rows.size(); ++r) {
        EXPECT_EQ(sheets[0].at(r, 5).type, FREEXL_CELL_NULL);
        EXPECT_EQ(sheets[0].at(r, 9).type, FREEXL_CELL_NULL);
        EXPECT_EQ(sheets[0].at(r, static_cast<size_t>(header.size() - 1)).type, FREEXL_CELL_NULL);
    }
}

TEST(ScheduleExport, ProgressIsReportedAsRowsAreWritten) {
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("Export.xls"));
    writeExportTemplate(templatePath);
    std::vector<std::map<QString, db::Value>> many;
    for (int i = 0; i < 600; ++i)
        many.push_back({{QStringLiteral("ID"), i + 1}, {QStringLiteral("FIO"), QStringLiteral("Сотрудник %1").arg(i)}});
    std::vector<int> done;
    const QString target = dir.filePath(QStringLiteral("many.xls"));
    exportSchedule(templatePath, target, scheduleRows(many), [&](qint64 d, qint64 total) {
        EXPECT_EQ(total, 600);
        done.push_back(static_cast<int>(d));
        return true;
    });
    // At least three reports means at least one between the first and the last, so 600 rows may
    // not be written without a sign of progress. The exact step is not fixed.
    ASSERT_GE(done.size(), 3u);
    EXPECT_EQ(done.front(), 0);
    EXPECT_EQ(done.back(), 600);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    const auto sheets = readBack(target);
    ASSERT_EQ(sheets.at(0).rows.size(), 601u);
    // Names are numbered from 0 while data starts in sheet row 1, so the last one, 599, is in row
    // 600. Column 5 is the place of ФИО in the template that writeExportTemplate makes.
    EXPECT_EQ(sheets[0].at(600, 5).text, QStringLiteral("Сотрудник 599"));

    // Stopped from the progress ("Отмена"), the export leaves the earlier
    // file as it was and nothing beside it.
    QFile before(target);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray earlier = before.readAll();
    before.close();
    // The callback agrees only to the opening report of 0, so the cancel comes at the first report
    // after some rows are done. The target already holds the complete file from the first export,
    // which is what the byte comparison below needs.
    EXPECT_THROW(exportSchedule(templatePath, target, scheduleRows(many), [](qint64 d, qint64) { return d == 0; }),
                 Cancelled);
    QFile after(target);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Export.xls"), QStringLiteral("many.xls")}));
}

// Ties the template kept in the source tree to the exporter's column table: a change of names or
// order in one has to be made in the other. VDM_SOURCE_DIR must be a string literal, as it is
// joined with the path at compile time.
TEST(ScheduleExport, TheShippedTemplateHasTheFifteenColumns) {
    const ExportTemplate shipped = readExportTemplate(QStringLiteral(VDM_SOURCE_DIR "/vacplan/Export.xls"));
    EXPECT_EQ(shipped.sheetNames, QStringList{QStringLiteral("Лист1")});
    QStringList header;
    for (const QVariant& v : shipped.header) header << v.toString();
    EXPECT_EQ(header, ourColumnNames());
}

TEST(ScheduleExport, WorkbookOfAnotherProgramIsRead) {
    const QString staff = QStringLiteral(VDM_SOURCE_DIR "/tests/importexcel/fixtures/staff.xls");
    // sheetNames lists all sheets of the workbook, while the header comes only from the sheet
    // asked for.
    const ExportTemplate read = readWorkbookHeader(staff, QStringLiteral("Сотрудники"));
    EXPECT_EQ(read.sheetNames, (QStringList{QStringLiteral("Сотрудники"), QStringLiteral("Отделы и службы")}));
    QStringList header;
    for (const QVariant& v : read.header) header << v.toString();
    EXPECT_EQ(header,
              (QStringList{QStringLiteral("Табельный номер"), QStringLiteral("Фамилия"), QStringLiteral("Имя"),
                           QStringLiteral("Отчество"), QStringLiteral("Дата приема"), QStringLiteral("Оклад")}));
    try {
        readExportTemplate(staff);
        // FAIL returns from the test and does not throw, so the handler below sees only the
        // refusal itself.
        FAIL() << "a workbook without Лист1 was taken";
    } catch (const ExportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("нет листа «Лист1»"))) << e.what();
    }
}

// Every refusal names the file and the cause, and leaves an existing target
// as it was, with no other file beside it.
TEST(ScheduleExport, RefusalsNameFileAndCauseAndLeaveTheTargetAlone) {
    // One refusal: makeTemplate prepares the folder and returns the template path, and each of
    // expectedWords must occur in the message. Only the last case gives its own target; the others
    // use the default.
    struct Case {
        const char* what;
        std::function<QString(const QString& dir)> makeTemplate;  // returns the template path
        QStringList expectedWords;
        QString target = QStringLiteral("график.xls");
    };
    // Kept outside the table because one case's lambda captures it by reference, so it has to
    // outlive the loop that calls the lambda. The message is expected to name the two columns in
    // the order ФИО, План дата.
    const QStringList withoutTwo = [] {
        QStringList names = ourColumnNames();
        names.removeAll(QStringLiteral("ФИО"));
        names.removeAll(QStringLiteral("План дата"));
        return names;
    }();
    const std::vector<Case> cases = {
        {"missing template",
         [](const QString& d) { return d + QStringLiteral("/Export.xls"); },
         {QStringLiteral("Export.xls"), QStringLiteral("не найден")}},
        {"not a workbook",
         [](const QString& d) {
             // Plain text under an .xls name, so the refusal has to come from the content and not
             // from the extension.
             writeFileBytes(d + QStringLiteral("/Export.xls"), "ID;ФИО\n1;Иванов\n");
             return d + QStringLiteral("/Export.xls");
         },
         {QStringLiteral("Export.xls"), QStringLiteral("не является книгой Excel 97–2003")}},
        {"a folder",
         [](const QString& d) {
             QDir(d).mkdir(QStringLiteral("Export.xls"));
             return d + QStringLiteral("/Export.xls");
         },
         {QStringLiteral("Export.xls"), QStringLiteral("папка")}},
        {"no sheet Лист1",
         [](const QString& d) {
             writeTemplate(d + QStringLiteral("/Export.xls"), ourColumnNames(), QStringLiteral("Sheet1"));
             return d + QStringLiteral("/Export.xls");
         },
         {QStringLiteral("Export.xls"), QStringLiteral("нет листа «Лист1»")}},
        {"two columns missing",
         [&](const QString& d) {
             writeTemplate(d + QStringLiteral("/Export.xls"), withoutTwo);
             return d + QStringLiteral("/Export.xls");
         },
         {QStringLiteral("Export.xls"), QStringLiteral("нет столбцов «ФИО», «План дата»")}},
        {"target folder missing",
         [](const QString& d) {
             // The template is a good one here, so the only thing left to refuse is the target's
             // missing folder.
             writeExportTemplate(d + QStringLiteral("/Export.xls"));
             return d + QStringLiteral("/Export.xls");
         },
         {QStringLiteral("нет папки/график.xls"), QStringLiteral("не существует")},
         QStringLiteral("нет папки/график.xls")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so files made for one cannot affect the next.
        QTemporaryDir dir;
        const QString templatePath = c.makeTemplate(dir.path());
        const QString target = dir.filePath(c.target);
        // The old file can be placed only where its folder exists; in the missing-folder case
        // there is no earlier target to preserve.
        if (QFileInfo::exists(QFileInfo(target).absolutePath())) writeFileBytes(target, "old content");
        // Taken after the template and the old target are in place, so the comparison at the end
        // shows only what the export itself added or removed. Hidden entries and folders count
        // too, which would reveal a leftover temporary file or a newly created target folder.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            exportSchedule(templatePath, target, scheduleRows(kSample));
            // Records the failure without leaving the loop, so the remaining checks and cases
            // still run.
            ADD_FAILURE() << "exported";
        } catch (const ExportError& e) {
            for (const QString& word : c.expectedWords)
                EXPECT_TRUE(e.message().contains(word)) << e.what() << " lacks " << word.toStdString();
        }
        if (QFile::exists(target)) {
            EXPECT_EQ(readFileBytes(target), QByteArray("old content"));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}

TEST(ScheduleExport, MoreRowsThanASheetHoldsAreRefused) {
    QTemporaryDir dir;
    const QString templatePath = dir.filePath(QStringLiteral("Export.xls"));
    writeExportTemplate(templatePath);
    auto columns = std::make_shared<db::Columns>(kRowColumns);
    // An Excel 97–2003 sheet has 65536 rows and the header takes one, leaving 65535 for data. This
    // is therefore the smallest number that does not fit. The rows carry no values, since only
    // their count matters.
    std::vector<db::Row> rows(65536, db::Row(columns, {}));
    EXPECT_THROW(
        exportSchedule(templatePath, dir.filePath(QStringLiteral("big.xls")), db::Rows(columns, std::move(rows))),
        ExportError);
    // The refusal must not leave even a partly written file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("big.xls"))));
}

// The extension is added unless the name already ends in .xls, in either letter case. Only the
// very end counts: .xlsx and .xls.bak both get another .xls, and ГРАФИК.XLS keeps its capitals.
TEST(ScheduleExport, ChosenNameGetsOneXls) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/home/hr/график отпусков № 5 2024"), QStringLiteral("/home/hr/график отпусков № 5 2024.xls")},
        {QStringLiteral("/home/hr/график.xls"), QStringLiteral("/home/hr/график.xls")},
        {QStringLiteral("/home/hr/ГРАФИК.XLS"), QStringLiteral("/home/hr/ГРАФИК.XLS")},
        {QStringLiteral("/home/hr/график.xlsx"), QStringLiteral("/home/hr/график.xlsx.xls")},
        {QStringLiteral("/home/hr/график.xls.bak"), QStringLiteral("/home/hr/график.xls.bak.xls")},
    };
    for (const auto& [chosen, expected] : cases) EXPECT_EQ(exportTargetPath(chosen), expected);
}
