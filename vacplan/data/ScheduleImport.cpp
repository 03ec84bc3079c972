/*
 * Brings the rows of a handed-over sheet into OTP_GRAF_STR in two steps: prepareImport reads and
 * checks the cells without the database, then writeImport stores the result in one change. Between
 * them countImport can forecast how many rows would be updated or inserted, and importGridRows
 * gives the sheet as plain text for display. importColumns ties a sheet header to a schedule
 * column, while kWrittenColumns fixes the order shared by ImportRow::values and both SQL
 * statements. A cell that cannot be taken is thrown as BadValue and leaves prepareImport as an
 * ImportError naming the sheet row and column.
 */
#include "vacplan/data/ScheduleImport.h"

#include "common/db/DbError.h"
#include "common/db/Win1251.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

namespace vdm::vacplan {

namespace {

using Kind = ImportColumn::Kind;

// Rows written between two progress reports: 600 rows are reported at 0, 256, 512 and 600.
constexpr int kProgressStep = 256;

// The schedule columns written, in the order of ImportRow::values.
const QStringList kWrittenColumns = {
    QStringLiteral("SHTAT_ID"),    QStringLiteral("AGENT_ID"),     QStringLiteral("DOLJN"),
    QStringLiteral("OTDEL"),       QStringLiteral("FIO"),          QStringLiteral("COUNT_DAY"),
    QStringLiteral("DAY_OSN"),     QStringLiteral("DAY_DOP"),      QStringLiteral("PLAN_DATE"),
    QStringLiteral("FAKT_DATE"),   QStringLiteral("PERENOS_DATE"), QStringLiteral("DOP_DATE"),
    QStringLiteral("PERENOS_DOC"), QStringLiteral("COMMENT"),
};

// One "?" stands for DOCH_ID and one more for each written column, so 14 columns give 15
// parameters. ID is not among them: an added row gets a new one.
QString insertStatement() {
    return QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, %1) VALUES (?%2)")
        .arg(kWrittenColumns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(kWrittenColumns.size()));
}

// The join puts "=?" after every column but the last, whose "=?" stands in the text itself. The
// DOCH_ID condition keeps an ID belonging to another schedule from being overwritten, and
// RETURNING ID tells the caller whether a row matched.
QString updateStatement() {
    return QStringLiteral("UPDATE OTP_GRAF_STR SET %1=? WHERE ID=? AND DOCH_ID=? RETURNING ID")
        .arg(kWrittenColumns.join(QStringLiteral("=?, ")));
}

// Looks a column up by its database name. The reference points into the static list of
// importColumns, so callers may keep its address.
const ImportColumn& columnFeeding(const QString& rowColumn) {
    for (const ImportColumn& column : importColumns()) {
        if (column.rowColumn == rowColumn) return column;
    }
    // Reached only when kWrittenColumns or a caller names a column that importColumns lacks: a
    // mistake in the code, not in the sheet, hence no ImportError.
    throw std::logic_error("no import column feeds " + rowColumn.toStdString());
}

// Thrown while a cell is read: why the database cannot take its value.
struct BadValue {
    // Goes into the user's message as it stands; prepareImport adds the row and column, which the
    // reading functions don't know.
    QString reason;
};

// A whole number that fits an INTEGER column: digits with an optional sign.
int wholeNumber(const QString& text) {
    const qsizetype start = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // Starts false for an empty text or a lone sign, so both are refused as no number.
    bool digits = text.size() > start;
    for (qsizetype i = start; digits && i < text.size(); ++i) digits = text[i] >= u'0' && text[i] <= u'9';
    if (!digits) throw BadValue{QStringLiteral("«%1» — не целое число").arg(text)};
    // toLongLong fails beyond 64 bits, and the comparison catches the rest: 3000000000 converts
    // but exceeds 2147483647.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw BadValue{QStringLiteral("число «%1» слишком велико").arg(text)};
    return static_cast<int>(value);
}

// dd.MM.yyyy as the module writes dates, or yyyy-MM-dd; a time after the
// date (the import tool adds one when it is not midnight) is left out.
QDate dateOf(const QString& text) {
    static const QRegularExpression dotted(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})(?:[ T][0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ T][0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?)?$"));
    // Stays invalid when neither pattern matches. A text of the right shape can still name no day:
    // 31.02.2025 matches the first pattern, yet QDate rejects it, so both cases end in the same
    // error.
    QDate date;
    if (const QRegularExpressionMatch m = dotted.match(text); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid() || date.year() < 1)
        throw BadValue{QStringLiteral("«%1» — не дата (нужна дата вида дд.мм.гггг)").arg(text)};
    return date;
}

db::Value textValue(const QString& text, int maxLength) {
    // This check must precede the length test: only when every character has a Windows-1251 byte
    // does size() equal the bytes needed.
    try {
        db::checkWin1251(text);
    } catch (const db::DbError& e) {
        // Rethrown as BadValue because prepareImport catches nothing else; a DbError would reach
        // the user without row and column.
        throw BadValue{e.message()};
    }
    // Windows-1251 stores one byte per character.
    if (text.size() > maxLength)
        throw BadValue{QStringLiteral("текст длиннее %1 символов (в нём %2)").arg(maxLength).arg(text.size())};
    return text;
}

// The value of one cell as the database takes it, from the cell's text.
db::Value valueOf(const ImportColumn& column, const QString& cell) {
    // Blanks around keys, day counts and dates are ignored, but a text cell is passed on
    // untrimmed, so its blanks count towards the maximum length.
    const QString trimmed = cell.trimmed();
    switch (column.kind) {
        case Kind::Key:
            return trimmed.isEmpty() ? db::Value() : db::Value(wholeNumber(trimmed));
        case Kind::DayCount:
            // An empty day count is stored as 0, unlike an empty key or date, which gives NULL.
            return trimmed.isEmpty() ? 0 : wholeNumber(trimmed);
        case Kind::Date:
            return trimmed.isEmpty() ? db::Value() : db::Value(dateOf(trimmed));
        case Kind::Text:
            return textValue(cell, column.maxLength);
    }
    return {};
}

// A row shorter than the header row reads as if its remaining cells were empty, as does a column
// index of -1. The empty value is static because a reference to it is returned.
const handover::Value& cellAt(const handover::Recordset& sheet, qsizetype row, int column) {
    static const handover::Value empty;
    const QList<handover::Value>& values = sheet.rows[row];
    return column >= 0 && column < values.size() ? values[column] : empty;
}

// The date of a date cell whose text reads back as that date, else invalid.
QDate plainDateOf(const handover::Value& cell) {
    QDate date;
    if (cell.typeId() == QMetaType::QDateTime)
        date = cell.toDateTime().date();
    else if (cell.typeId() == QMetaType::QDate)
        date = cell.toDate();
    // Other years are left to the text route, which decides whether their text is a date. A time
    // of day is dropped here just as dateOf drops it.
    return date.isValid() && date.year() >= 1000 && date.year() <= 9999 ? date : QDate();
}

// The value of one cell as the database takes it: the same as from its text
// (Recordset::text), taken without the text where that is plain: a whole
// number that fits, a date of four-digit year, a text.
db::Value valueOf(const ImportColumn& column, const handover::Value& cell) {
    switch (cell.typeId()) {
        case QMetaType::UnknownType:
            // Going through an empty text keeps the rule for empty cells in one place: 0 for a day
            // count, NULL for a key or date.
            return valueOf(column, QString());
        case QMetaType::Double:
            if (column.kind == Kind::Key || column.kind == Kind::DayCount) {
                const double number = cell.toDouble();
                // The range is tested before the cast, since converting a double outside int's
                // range is undefined. 14.0 gives 14 at once; 14.5, 3e9 or NaN fail the test and go
                // on as text to wholeNumber.
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max() &&
                    number == std::trunc(number))
                    return static_cast<int>(number);
            }
            break;
        case QMetaType::QString:
            if (column.kind == Kind::Text) return textValue(cell.toString(), column.maxLength);
            break;
        default:
            if (column.kind == Kind::Date) {
                if (const QDate date = plainDateOf(cell); date.isValid()) return date;
            }
            break;
    }
    // Whatever had no shortcut above, such as a number in a text column or a date typed as text,
    // is parsed from its text by the other overload.
    return valueOf(column, handover::textOf(cell));
}

// Whether the cell's text is empty or blanks.
bool isBlank(const handover::Value& cell) {
    switch (cell.typeId()) {
        case QMetaType::UnknownType:
            return true;
        // A number has a text, so a 0 in SHTAT_ID or AGENT_ID counts as filled and does not make
        // prepareImport skip the row.
        case QMetaType::Double:
            return false;
        case QMetaType::QString:
            return cell.toString().trimmed().isEmpty();
        default:
            return handover::textOf(cell).trimmed().isEmpty();
    }
}

// Takes the first column of each row, so the query must select the ID first.
QSet<int> rowIdsOf(const db::Rows& rows) {
    QSet<int> ids;
    ids.reserve(rows.size());
    for (const db::Row& row : rows) ids.insert(row.at(0).toInt());
    return ids;
}

const QString kScheduleRowIds = QStringLiteral("SELECT ID FROM OTP_GRAF_STR WHERE DOCH_ID=?");

}  // namespace

// Each entry holds the sheet header, the schedule column, the kind and, for texts, the greatest
// length textValue accepts. The order is that of the grid columns in importGridRows; the order of
// writing comes from kWrittenColumns. The list is static, so references and pointers to its
// entries stay valid.
const std::vector<ImportColumn>& importColumns() {
    static const std::vector<ImportColumn> columns = {
        {QStringLiteral("ID"), QStringLiteral("ID"), Kind::Key},
        {QStringLiteral("SHTAT_ID"), QStringLiteral("SHTAT_ID"), Kind::Key},
        {QStringLiteral("AGENT_ID"), QStringLiteral("AGENT_ID"), Kind::Key},
        {QStringLiteral("Подразделение"), QStringLiteral("OTDEL"), Kind::Text, 1000},
        {QStringLiteral("Должность"), QStringLiteral("DOLJN"), Kind::Text, 1000},
        {QStringLiteral("ФИО"), QStringLiteral("FIO"), Kind::Text, 250},
        {QStringLiteral("Кол-во дней отпуска"), QStringLiteral("COUNT_DAY"), Kind::DayCount},
        {QStringLiteral("Дней осн"), QStringLiteral("DAY_OSN"), Kind::DayCount},
        {QStringLiteral("Дней доп"), QStringLiteral("DAY_DOP"), Kind::DayCount},
        {QStringLiteral("План дата"), QStringLiteral("PLAN_DATE"), Kind::Date},
        {QStringLiteral("Фактич дата"), QStringLiteral("FAKT_DATE"), Kind::Date},
        {QStringLiteral("Дата начала доп отпуска"), QStringLiteral("DOP_DATE"), Kind::Date},
        {QStringLiteral("Перенесение отпуска"), QStringLiteral("PERENOS_DOC"), Kind::Text, 150},
        {QStringLiteral("Перенес отп дата"), QStringLiteral("PERENOS_DATE"), Kind::Date},
        {QStringLiteral("Примечание"), QStringLiteral("COMMENT"), Kind::Text, 150},
    };
    return columns;
}

// Checks the headers first, then converts row by row. The first cell that cannot be taken ends the
// whole import with an ImportError, so a returned result holds converted values throughout.
PreparedImport prepareImport(const handover::Recordset& sheet) {
    // Where each written value and the ID are in the sheet.
    QStringList missing;
    // Collects the missing headers instead of throwing at the first, so that one message names
    // them all.
    auto indexOf = [&](const ImportColumn& column) {
        const int index = sheet.columnIndex(column.sheetName);
        if (index < 0) missing << QStringLiteral("«%1»").arg(column.sheetName);
        return index;
    };
    const ImportColumn& idColumn = columnFeeding(QStringLiteral("ID"));
    const int idAt = indexOf(idColumn);
    std::vector<const ImportColumn*> written;
    std::vector<int> writtenAt;
    // written and writtenAt run parallel to kWrittenColumns: position i means the same column in
    // all three and in ImportRow::values.
    for (const QString& name : kWrittenColumns) {
        written.push_back(&columnFeeding(name));
        writtenAt.push_back(indexOf(*written.back()));
    }
    if (!missing.isEmpty())
        throw ImportError(QStringLiteral("В загруженных данных нет столбцов: %1. Загрузить можно лист, в первой "
                                         "строке которого заголовки столбцов, как их пишет экспорт графика.")
                              .arg(missing.join(QStringLiteral(", "))));

    PreparedImport result;
    result.rows.reserve(static_cast<size_t>(sheet.rows.size()));
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        // The row number as the user sees it in the sheet: with headerRow 1, the first data row (r
        // = 0) is row 2.
        const int sheetRow = sheet.headerRow + 1 + static_cast<int>(r);
        // Remembers the column being read for the error message; it starts at the ID because that
        // cell is converted first.
        const ImportColumn* current = &idColumn;
        try {
            // SHTAT_ID and AGENT_ID are the first two written values.
            if (isBlank(cellAt(sheet, r, writtenAt[0])) || isBlank(cellAt(sheet, r, writtenAt[1]))) {
                // Decided before any other cell is converted, so a bad date in a row without a
                // position or an employee does not stop the import.
                ++result.skipped;
                continue;
            }
            ImportRow row;
            row.sheetRow = sheetRow;
            // An empty ID cell becomes 0, which countImport and writeImport take as "no ID".
            row.id = valueOf(idColumn, cellAt(sheet, r, idAt)).toInt();
            row.values.reserve(written.size());
            for (size_t i = 0; i < written.size(); ++i) {
                current = written[i];
                row.values.push_back(valueOf(*current, cellAt(sheet, r, writtenAt[i])));
            }
            result.rows.push_back(std::move(row));
        } catch (const BadValue& bad) {
            // The last two texts are filled in by one arg call, so a "%3" inside the header name
            // is not taken for a placeholder.
            throw ImportError(
                QStringLiteral("Строка %1 листа, столбец «%2»: %3.").arg(sheetRow).arg(current->sheetName, bad.reason));
        }
    }
    return result;
}

// Applies writeImport's rule without writing: with rows 5 and 6 stored, sheet rows with the IDs 5,
// 9 and none count as one update and two inserts. It is a forecast, since other users may add or
// delete rows before the import is written.
ImportCounts countImport(db::Database& db, int scheduleId, const PreparedImport& import) {
    const QSet<int> existing = rowIdsOf(db.query(kScheduleRowIds, {scheduleId}));
    ImportCounts counts;
    counts.skipped = import.skipped;
    for (const ImportRow& row : import.rows) {
        if (row.id != 0 && existing.contains(row.id))
            ++counts.updated;
        else
            ++counts.inserted;
    }
    return counts;
}

// An ID repeated in the sheet updates the same row again, so the later sheet row wins and both
// count as updated.
ImportCounts writeImport(db::Database& db, int scheduleId, const PreparedImport& import, const Progress& progress) {
    const int total = static_cast<int>(import.rows.size());
    return db.change([&](db::WriteUnit& unit) {
        db::PreparedStatement update = unit.prepare(updateStatement());
        db::PreparedStatement insert = unit.prepare(insertStatement());
        ImportCounts counts;
        counts.skipped = import.skipped;
        // Runs one statement and passes its result on, turning a DbError into an ImportError that
        // names the sheet row. The exception leaves the lambda given to db.change, so no further
        // row is tried.
        auto run = [](const ImportRow& row, auto&& statement) {
            try {
                return statement();
            } catch (const db::DbError& e) {
                throw ImportError(QStringLiteral("Строка %1 листа: база данных не приняла её.\n%2")
                                      .arg(row.sheetRow)
                                      .arg(e.message()));
            }
        };
        int written = 0;
        auto advance = [&] {
            ++written;
            // The last row is left to the closing report, which would otherwise come twice when
            // total is a multiple of the step.
            if (written % kProgressStep == 0 && written < total) reportProgress(progress, written, total);
        };
        reportProgress(progress, 0, total);
        // The rows naming a row of this schedule update it, all before any
        // row is added: an ID the engine gives a row added now is no row of
        // the sheet's, and a sheet row naming it is added too.
        db::Params params;
        // Points into import.rows, which stays unchanged for the whole call.
        std::vector<const ImportRow*> added;
        for (const ImportRow& row : import.rows) {
            if (row.id != 0) {
                // The order follows updateStatement: the written values, then ID, then DOCH_ID.
                params = row.values;
                params.push_back(row.id);
                params.push_back(scheduleId);
                // A null ID means that no row of this schedule has it; the sheet row then falls
                // through to the rows to be added, and its own ID is not kept.
                if (!run(row, [&] { return update.executeReturning(params); }).at(0).isNull()) {
                    ++counts.updated;
                    advance();
                    continue;
                }
            }
            added.push_back(&row);
        }
        for (const ImportRow* row : added) {
            params.clear();
            // DOCH_ID is the first column of insertStatement, so the schedule goes before the
            // values.
            params.push_back(scheduleId);
            params.insert(params.end(), row->values.begin(), row->values.end());
            run(*row, [&] { insert.execute(params); });
            ++counts.inserted;
            advance();
        }
        reportProgress(progress, total, total);
        return counts;
    });
}

// Shows the sheet before any checking: rows that prepareImport would skip or refuse appear too,
// and missing columns raise no error here.
db::Rows importGridRows(const handover::Recordset& sheet) {
    QStringList names;
    std::vector<int> at;
    for (const ImportColumn& column : importColumns()) {
        names << column.sheetName;
        at.push_back(sheet.columnIndex(column.sheetName));
    }
    // One column description is shared by all the rows and the result.
    auto columns = std::make_shared<const db::Columns>(names);
    std::vector<db::Row> rows;
    rows.reserve(static_cast<size_t>(sheet.rows.size()));
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        std::vector<db::Value> values;
        values.reserve(at.size());
        // Follows the order of names, so each text lands under its own header whatever the column
        // order in the sheet.
        for (int column : at) values.emplace_back(sheet.text(r, column));
        rows.emplace_back(columns, std::move(values));
    }
    return db::Rows(columns, std::move(rows));
}

}  // namespace vdm::vacplan
