// "Импорт": the rows of data.xml written into a schedule. The round trip
// export -> .xls -> the import tool's pass-through -> data.xml -> import, the
// reading of values, and a value the database refuses leaving nothing behind.

#include "tests/support/TestDatabase.h"

#include "common/handover/RecordsetXml.h"
#include "importexcel/data/HandOver.h"
#include "importexcel/data/Workbook.h"
#include "vacplan/data/ScheduleExport.h"
#include "vacplan/data/ScheduleImport.h"
#include "vacplan/data/ScheduleRows.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

using namespace vdm;
using namespace vdm::vacplan;

namespace {

const QString kTemplate = QStringLiteral(VDM_SOURCE_DIR "/vacplan/Export.xls");

// The fifteen columns in the order of importColumns().
QList<handover::Column> sheetColumns() {
    QList<handover::Column> columns;
    for (const ImportColumn& column : importColumns()) columns.append({column.sheetName, handover::ColumnType::String});
    return columns;
}

// A sheet as data.xml brings it: one text per column of importColumns() (ID,
// SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, DAY_OSN, DAY_DOP,
// PLAN_DATE, FAKT_DATE, DOP_DATE, PERENOS_DOC, PERENOS_DATE, COMMENT); an
// empty text is an empty cell.
handover::Recordset sheetOf(const QList<QStringList>& rows) {
    handover::Recordset sheet;
    sheet.columns = sheetColumns();
    for (const QStringList& texts : rows) {
        QList<handover::Value> values;
        for (const QString& text : texts) values.append(text.isEmpty() ? handover::Value() : handover::Value(text));
        values.resize(sheet.columns.size());
        sheet.rows.append(values);
    }
    return sheet;
}

// A row of the sheet with these keys and texts, the rest filled plainly.
QStringList sheetRow(const QString& id, const QString& shtat, const QString& agent, const QString& fio) {
    return {id,
            shtat,
            agent,
            QStringLiteral("Цех"),
            QStringLiteral("Токарь"),
            fio,
            QStringLiteral("28"),
            QStringLiteral("21"),
            QStringLiteral("7"),
            QStringLiteral("01.07.2026"),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("по графику")};
}

class ScheduleImport : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(QStringLiteral(
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (1, 1, '2026', 0, '1');"
            "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (2, 1, '2027', 0, '2');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, DAY_OSN, "
            "DAY_DOP, PLAN_DATE, FAKT_DATE, DOP_DATE, PERENOS_DOC, PERENOS_DATE, COMMENT) VALUES "
            "(1, 1, 3, 1, 'Цех ''Северный''', 'Токарь', 'Д''Артаньян Шарль', 28, 21, 7, '01.07.2026', "
            "'08.07.2026', '29.07.2026', 'Приказ № 12-о', '01.08.2026', 'по заявлению');"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, COUNT_DAY) VALUES "
            "(2, 1, 4, 2, 'Борисова Анна', 14);"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, PLAN_DATE) VALUES "
            "(3, 1, 5, 3, 'Ёлкина Вера', '09.01.2026')"));
        t.fill(QStringLiteral("ALTER SEQUENCE GEN_OTP_GRAF_STR_ID RESTART WITH 100"));
    }

    db::Rows rowsOf(int schedule) { return loadScheduleRows(t.db(), schedule); }
    int rowCount(int schedule) { return rowsOf(schedule).size(); }

    ImportCounts import(int schedule, const handover::Recordset& sheet) {
        return writeImport(t.db(), schedule, prepareImport(sheet));
    }

    // data.xml as the import tool writes it from the schedule's export, after
    // `edit` changed the exported workbook the way a user would.
    handover::Recordset exportedSheet(int schedule, const std::function<void(importexcel::Sheet&)>& edit = {}) {
        const QString xls = dir.filePath(QStringLiteral("график.xls"));
        exportSchedule(kTemplate, xls, rowsOf(schedule));
        importexcel::Workbook workbook = importexcel::readWorkbook(xls);
        if (edit) edit(workbook.sheets.front());
        const importexcel::HandOverOutcome outcome = importexcel::writePassThrough(workbook, dir.path());
        EXPECT_TRUE(outcome.complete) << outcome.message.toStdString();
        return handover::loadRecordset(QDir(dir.path()).filePath(QStringLiteral("data.xml")));
    }

    test::TestDatabase t;
    QTemporaryDir dir;
};

// The columns of a schedule row that the import writes, as text.
QStringList importedTexts(const db::Row& row) {
    QStringList texts;
    for (const ImportColumn& column : importColumns()) {
        if (column.rowColumn != QStringLiteral("ID")) texts << row[column.rowColumn].toString();
    }
    return texts;
}

int columnOf(const importexcel::Sheet& sheet, const QString& name) {
    return static_cast<int>(sheet.rows.front().indexOf(QVariant(name)));
}

}  // namespace

// The rows of a schedule by a key of their own.
using Keyed = std::map<QString, db::Row>;

Keyed byKey(const db::Rows& rows, const std::function<QString(const db::Row&)>& key) {
    Keyed keyed;
    for (const db::Row& row : rows) keyed.emplace(key(row), row);
    return keyed;
}

QStringList keysOf(const Keyed& keyed) {
    QStringList keys;
    for (const auto& entry : keyed) keys << entry.first;
    return keys;
}

QString idOf(const db::Row& row) { return row[u"ID"].toString(); }
QString positionAndEmployee(const db::Row& row) {
    return row[u"SHTAT_ID"].toString() + QLatin1Char('/') + row[u"AGENT_ID"].toString();
}

// Exported, edited in the workbook and loaded back: the same rows change in
// place; the same sheet loaded into another schedule adds every row there.
TEST_F(ScheduleImport, ExportedSheetUpdatesItsScheduleInPlaceAndAddsToAnother) {
    const Keyed before = byKey(rowsOf(1), idOf);
    const handover::Recordset sheet = exportedSheet(1, [](importexcel::Sheet& s) {
        const int id = columnOf(s, QStringLiteral("ID"));
        const int fio = columnOf(s, QStringLiteral("ФИО"));
        const int days = columnOf(s, QStringLiteral("Дней осн"));
        const int fact = columnOf(s, QStringLiteral("Фактич дата"));
        ASSERT_GE(id, 0);
        ASSERT_GE(fio, 0);
        ASSERT_GE(days, 0);
        ASSERT_GE(fact, 0);
        for (QList<importexcel::Cell>& row : s.rows) {
            row.resize(std::max<qsizetype>(row.size(), s.rows.front().size()));
            if (row[id] == QVariant(2.0)) {
                row[fio] = QStringLiteral("Борисова-Кралева Анна");
                row[days] = 10.0;
            }
            if (row[id] == QVariant(3.0)) row[fact] = QDateTime(QDate(2026, 2, 2), QTime(0, 0), Qt::UTC);
        }
    });
    ASSERT_EQ(sheet.rows.size(), 3);

    const ImportCounts expected{3, 0, 0};
    EXPECT_EQ(countImport(t.db(), 1, prepareImport(sheet)), expected);
    EXPECT_EQ(import(1, sheet), expected);

    const Keyed after = byKey(rowsOf(1), idOf);
    ASSERT_EQ(keysOf(after), keysOf(before));
    for (const QString& id : keysOf(before)) {
        SCOPED_TRACE(id.toStdString());
        QStringList want = importedTexts(before.at(id));
        if (id == u"2") {
            want[4] = QStringLiteral("Борисова-Кралева Анна");
            want[6] = QStringLiteral("10");
        }
        if (id == u"3") want[9] = QStringLiteral("02.02.2026");
        // Empty day counts come back as 0, empty dates stay NULL.
        for (int c : {5, 6, 7}) {
            if (want[c].isEmpty()) want[c] = QStringLiteral("0");
        }
        EXPECT_EQ(importedTexts(after.at(id)), want);
    }
    EXPECT_TRUE(after.at(QStringLiteral("2"))[u"PLAN_DATE"].isNull());
    EXPECT_EQ(after.at(QStringLiteral("1"))[u"FIO"].toString(), QStringLiteral("Д'Артаньян Шарль"));

    EXPECT_EQ(import(2, sheet), (ImportCounts{0, 3, 0}));
    const Keyed added = byKey(rowsOf(2), positionAndEmployee);
    const Keyed source = byKey(rowsOf(1), positionAndEmployee);
    ASSERT_EQ(keysOf(added), keysOf(source));
    for (const QString& key : keysOf(added)) {
        EXPECT_GE(added.at(key)[u"ID"].toInt(), 100);
        EXPECT_EQ(importedTexts(added.at(key)), importedTexts(source.at(key)));
    }
    EXPECT_EQ(rowCount(1), 3);
}

// The rows of a schedule come in the order they were added (by ID), not in
// the order the engine happens to keep them.
TEST_F(ScheduleImport, ScheduleRowsComeByID) {
    t.fill(QStringLiteral(
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (30, 2, 7, 7, 'Третий');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (10, 2, 7, 8, 'Первый');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (20, 2, 8, 9, 'Второй');"
        "UPDATE OTP_GRAF_STR SET COMMENT='длинное примечание, которое не помещается на прежнее место' WHERE ID=10"));
    for (const RowFilter& filter : {RowFilter{}, RowFilter{0, {7, 8}}}) {
        QList<int> ids;
        for (const db::Row& row : loadScheduleRows(t.db(), 2, filter)) ids << row[u"ID"].toInt();
        EXPECT_EQ(ids, (QList<int>{10, 20, 30}));
    }
}

// Rows without a position or an employee are skipped; empty day counts are
// 0, empty dates NULL; an empty or foreign ID adds a row, and loading that
// twice adds it twice.
TEST_F(ScheduleImport, SkipsRowsWithoutKeysAndFillsEmptyCells) {
    const QStringList bare = {QString(), QStringLiteral("8"), QStringLiteral("9"),
                              QString(), QString(),           QStringLiteral("Пустая Строка")};
    const handover::Recordset sheet = sheetOf({
        sheetRow(QString(), QString(), QStringLiteral("5"), QStringLiteral("Без должности")),
        sheetRow(QString(), QStringLiteral("6"), QString(), QStringLiteral("Без сотрудника")),
        sheetRow(QStringLiteral("  "), QStringLiteral("6"), QStringLiteral("  "), QStringLiteral("Пробелы")),
        bare,
        sheetRow(QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("Чужая строка")),
    });
    EXPECT_EQ(countImport(t.db(), 2, prepareImport(sheet)), (ImportCounts{0, 2, 3}));
    EXPECT_EQ(import(2, sheet), (ImportCounts{0, 2, 3}));
    EXPECT_EQ(import(2, sheet), (ImportCounts{0, 2, 3}));

    const db::Rows rows = rowsOf(2);
    ASSERT_EQ(rows.size(), 4);
    const db::Row& empty = rows[0];
    EXPECT_EQ(empty[u"SHTAT_ID"].toInt(), 8);
    EXPECT_EQ(empty[u"FIO"].toString(), QStringLiteral("Пустая Строка"));
    for (const char16_t* number : {u"COUNT_DAY", u"DAY_OSN", u"DAY_DOP"}) {
        EXPECT_FALSE(empty[number].isNull());
        EXPECT_EQ(empty[number].toInt(), 0);
    }
    for (const char16_t* date : {u"PLAN_DATE", u"FAKT_DATE", u"DOP_DATE", u"PERENOS_DATE"})
        EXPECT_TRUE(empty[date].isNull());
    EXPECT_EQ(rows[1][u"FIO"].toString(), QStringLiteral("Чужая строка"));
    EXPECT_EQ(rows[1][u"DAY_DOP"].toInt(), 7);
    EXPECT_EQ(rows[1][u"PLAN_DATE"].toDate(), QDate(2026, 7, 1));
    // Row 3 of schedule 1 is left alone.
    EXPECT_EQ(rowsOf(1)[2][u"FIO"].toString(), QStringLiteral("Ёлкина Вера"));
}

// Only the rows the schedule had before the import are updated: an ID the
// engine gives a row added by this import, named by a later row of the
// sheet, adds that row too; a row named twice takes the later values.
TEST_F(ScheduleImport, OnlyRowsTheScheduleHadAreUpdated) {
    const qint64 next = t.db()
                            .query(QStringLiteral("SELECT GEN_ID(GEN_OTP_GRAF_STR_ID, 0) FROM RDB$DATABASE"))
                            .first()
                            .at(0)
                            .toInt64() +
                        1;
    const QString firstAdded = QString::number(next);
    const handover::Recordset sheet = sheetOf({
        sheetRow(QString(), QStringLiteral("11"), QStringLiteral("21"), QStringLiteral("Новая первая")),
        sheetRow(firstAdded, QStringLiteral("12"), QStringLiteral("22"), QStringLiteral("Новая вторая")),
        sheetRow(QStringLiteral("2"), QStringLiteral("13"), QStringLiteral("23"), QStringLiteral("Первая правка")),
        sheetRow(QStringLiteral("2"), QStringLiteral("14"), QStringLiteral("24"), QStringLiteral("Вторая правка")),
    });
    const ImportCounts expected{2, 2, 0};
    EXPECT_EQ(countImport(t.db(), 1, prepareImport(sheet)), expected);
    EXPECT_EQ(import(1, sheet), expected);

    const Keyed rows = byKey(rowsOf(1), idOf);
    const QString secondAdded = QString::number(next + 1);
    QStringList ids{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), firstAdded, secondAdded};
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(keysOf(rows), ids);
    EXPECT_EQ(rows.at(firstAdded)[u"FIO"].toString(), QStringLiteral("Новая первая"));
    EXPECT_EQ(rows.at(secondAdded)[u"FIO"].toString(), QStringLiteral("Новая вторая"));
    EXPECT_EQ(rows.at(QStringLiteral("2"))[u"FIO"].toString(), QStringLiteral("Вторая правка"));
    EXPECT_EQ(rows.at(QStringLiteral("2"))[u"SHTAT_ID"].toInt(), 14);
}

// Values as a sheet may hold them: numbers with blanks around them, dates
// the way the module and the ISO form write them (a time is left out).
TEST(ScheduleImportValues, ReadsNumbersAndDatesInTheirUsualForms) {
    struct Case {
        QString cell;
        int column;  // index in importColumns()
        db::Value stored;
    };
    const QList<Case> cases = {
        {QStringLiteral(" 28 "), 6, 28},
        {QStringLiteral("-3"), 8, -3},
        {QStringLiteral("5.1.2026"), 9, QDate(2026, 1, 5)},
        {QStringLiteral("2026-03-04"), 10, QDate(2026, 3, 4)},
        {QStringLiteral("04.03.2026 10:30:00"), 11, QDate(2026, 3, 4)},
        {QStringLiteral(" Цех № 1 "), 3, QStringLiteral(" Цех № 1 ")},  // texts as they stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        QStringList row = sheetRow(QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Ф"));
        row[c.column] = c.cell;
        const PreparedImport prepared = prepareImport(sheetOf({row}));
        ASSERT_EQ(prepared.rows.size(), 1u);
        // ImportRow::values leave out the ID and put DOLJN before OTDEL.
        const QString name = importColumns()[static_cast<size_t>(c.column)].rowColumn;
        const QStringList order = {
            QStringLiteral("SHTAT_ID"),    QStringLiteral("AGENT_ID"),     QStringLiteral("DOLJN"),
            QStringLiteral("OTDEL"),       QStringLiteral("FIO"),          QStringLiteral("COUNT_DAY"),
            QStringLiteral("DAY_OSN"),     QStringLiteral("DAY_DOP"),      QStringLiteral("PLAN_DATE"),
            QStringLiteral("FAKT_DATE"),   QStringLiteral("PERENOS_DATE"), QStringLiteral("DOP_DATE"),
            QStringLiteral("PERENOS_DOC"), QStringLiteral("COMMENT")};
        EXPECT_EQ(prepared.rows[0].values.at(static_cast<size_t>(order.indexOf(name))), c.stored);
    }
}

// A value the database cannot take stops the import before anything is
// written, naming the sheet row and the column.
TEST_F(ScheduleImport, RefusesValuesTheDatabaseCannotTake) {
    struct Case {
        int column;  // index in importColumns()
        QString cell;
        QString columnName;
    };
    const QList<Case> cases = {
        {7, QStringLiteral("28,5"), QStringLiteral("Дней осн")},
        {6, QStringLiteral("двадцать"), QStringLiteral("Кол-во дней отпуска")},
        {9, QStringLiteral("31.02.2026"), QStringLiteral("План дата")},
        {13, QStringLiteral("в марте"), QStringLiteral("Перенес отп дата")},
        {5, QString(251, QChar(u'Щ')), QStringLiteral("ФИО")},
        {14, QStringLiteral("Смайлик 🙂"), QStringLiteral("Примечание")},
        {1, QStringLiteral("12а"), QStringLiteral("SHTAT_ID")},
        {0, QStringLiteral("1.5"), QStringLiteral("ID")},
        {2, QStringLiteral("99999999999"), QStringLiteral("AGENT_ID")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columnName.toStdString());
        QStringList bad =
            sheetRow(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Плохая"));
        bad[c.column] = c.cell;
        const handover::Recordset sheet = sheetOf({
            sheetRow(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Борисова Анна")),
            sheetRow(QString(), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Новая")),
            bad,
        });
        try {
            import(1, sheet);
            ADD_FAILURE() << "imported";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Строка 4 листа, столбец «%1»").arg(c.columnName)))
                << e.message().toStdString();
        }
        EXPECT_EQ(rowCount(1), 3);
        EXPECT_EQ(rowsOf(1)[1][u"COUNT_DAY"].toInt(), 14);
    }
}

// A message names the row the clerk sees: data.xml tells on which sheet row
// its header was (here row 3, so the second data row is sheet row 5).
TEST_F(ScheduleImport, AMessageNamesTheSheetRowUnderAHeaderBelowRowOne) {
    QStringList bad = sheetRow(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Плохая"));
    bad[6] = QStringLiteral("двадцать");
    handover::Recordset sheet = sheetOf({
        sheetRow(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Борисова Анна")),
        bad,
    });
    sheet.headerRow = 3;
    try {
        import(1, sheet);
        ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Строка 5 листа, столбец «Кол-во дней отпуска»")))
            << e.message().toStdString();
    }
}

// When the database itself refuses a row halfway, the rows before it are
// taken back too: the import is one change.
TEST_F(ScheduleImport, ARowTheDatabaseRefusesTakesBackTheWholeImport) {
    t.fill(QStringLiteral("ALTER TABLE OTP_GRAF_STR ADD CONSTRAINT CHK_DAYS CHECK (COUNT_DAY < 366)"));
    QStringList tooMany = sheetRow(QString(), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("Много дней"));
    tooMany[6] = QStringLiteral("400");
    const handover::Recordset sheet = sheetOf({
        sheetRow(QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Изменена")),
        sheetRow(QString(), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("Добавлена")),
        tooMany,
    });
    try {
        import(1, sheet);
        ADD_FAILURE() << "imported";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Строка 4 листа"))) << e.message().toStdString();
    }
    const db::Rows rows = rowsOf(1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][u"FIO"].toString(), QStringLiteral("Борисова Анна"));
}

TEST(ScheduleImportValues, NamesTheColumnsTheSheetLacks) {
    handover::Recordset sheet =
        sheetOf({sheetRow(QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Ф"))});
    sheet.columns[5].name = QStringLiteral("Фамилия");
    sheet.columns[14].name = QStringLiteral("примечание");
    try {
        prepareImport(sheet);
        ADD_FAILURE() << "prepared";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("«ФИО», «Примечание»"))) << e.message().toStdString();
    }
}

// The grid's rows: every column as text, one the sheet lacks empty.
TEST(ScheduleImportValues, GridRowsHoldTheFifteenColumnsAsText) {
    handover::Recordset sheet;
    sheet.columns = {{QStringLiteral("ФИО"), handover::ColumnType::String},
                     {QStringLiteral("Дней осн"), handover::ColumnType::Number},
                     {QStringLiteral("План дата"), handover::ColumnType::DateTime}};
    sheet.rows = {{QStringLiteral("Ким Ли"), 21.0, QDateTime(QDate(2026, 5, 4), QTime(0, 0), Qt::UTC)}};
    const db::Rows rows = importGridRows(sheet);
    ASSERT_EQ(rows.columnNames().size(), 15);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][u"ФИО"].toString(), QStringLiteral("Ким Ли"));
    EXPECT_EQ(rows[0][u"Дней осн"].toString(), QStringLiteral("21"));
    EXPECT_EQ(rows[0][u"План дата"].toString(), QStringLiteral("04.05.2026"));
    EXPECT_EQ(rows[0][u"SHTAT_ID"].toString(), QString());
}

// data.xml brings numbers and dates typed: each reads exactly as its text
// would (Recordset::text), value for value and refusal for refusal.
TEST(ScheduleImportValues, ATypedCellReadsAsItsText) {
    struct Case {
        int column;  // index in importColumns()
        handover::Value cell;
    };
    const QDateTime midnight(QDate(2026, 3, 4), QTime(0, 0), Qt::UTC);
    const QDateTime morning(QDate(2026, 3, 4), QTime(10, 30, 15, 250), Qt::UTC);
    const QList<Case> cases = {
        {0, 2.0},
        {0, 0.0},
        {0, 1.5},
        {0, handover::Value()},
        {1, 4.0},
        {1, -0.0},
        {1, 2147483647.0},
        {1, -2147483648.0},
        {1, 2147483648.0},
        {1, -2147483649.0},
        {1, 1e20},
        {1, std::numeric_limits<double>::quiet_NaN()},
        {1, std::numeric_limits<double>::infinity()},
        {1, midnight},
        {1, handover::Value()},
        {1, QStringLiteral("  ")},
        {2, 0.5},
        {6, 28.0},
        {6, -3.0},
        {6, 28.5},
        {6, 3e9},
        {6, handover::Value()},
        {9, midnight},
        {9, morning},
        {9, QDate(2026, 1, 5)},
        {9, QDateTime(QDate(999, 12, 31), QTime(0, 0), Qt::UTC)},
        {9, QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)},
        {9, QDateTime(QDate(-5, 1, 1), QTime(0, 0), Qt::UTC)},
        {9, QDateTime()},
        {9, 46000.0},
        {9, handover::Value()},
        {5, QStringLiteral(" Иванов  Иван ")},
        {5, QString()},
        {5, QString(250, QChar(u'Щ'))},
        {5, QString(251, QChar(u'Щ'))},
        {5, QStringLiteral("Заметка 中")},
        {5, 12.0},
        {5, morning},
        {14, QStringLiteral("строка1\r\nстрока2")},
    };
    // What prepareImport makes of a sheet: the rows' values, or its refusal.
    auto outcome = [](const handover::Recordset& sheet) {
        try {
            const PreparedImport prepared = prepareImport(sheet);
            QStringList values{QString::number(prepared.skipped)};
            for (const ImportRow& row : prepared.rows) {
                values << QString::number(row.id);
                for (const db::Value& value : row.values) {
                    values << QString::number(value.storage().index()) + QLatin1Char(':') + value.toString();
                }
            }
            return values.join(u'|');
        } catch (const ImportError& e) {
            return e.message();
        }
    };
    for (const Case& c : cases) {
        const QString asText = handover::textOf(c.cell);
        SCOPED_TRACE(QStringLiteral("column %1, %2 «%3»")
                         .arg(c.column)
                         .arg(QString::fromLatin1(c.cell.typeName()), asText)
                         .toStdString());
        handover::Recordset typed =
            sheetOf({sheetRow(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Ф"))});
        handover::Recordset text = typed;
        typed.rows[0][c.column] = c.cell;
        text.rows[0][c.column] = asText.isEmpty() ? handover::Value() : handover::Value(asText);
        EXPECT_EQ(outcome(typed), outcome(text));
    }
}
