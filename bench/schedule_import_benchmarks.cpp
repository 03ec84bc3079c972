// The schedule import: a data.xml of 10,000 rows, half of them naming rows
// of the schedule (updates), half new (inserts), read, checked and written
// into the schedule (import_rows); against the same statements through the
// bare client API with the values already converted (raw_import).

#include "bench/Bench.h"

#include "bench/RawFirebird.h"
#include "common/db/DbError.h"
#include "common/db/Win1251.h"
#include "common/handover/RecordsetXml.h"
#include "vacplan/data/ScheduleImport.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <variant>

using namespace Firebird;

namespace vdm::bench {
namespace {

// Schedule 1 of kScheduleRows rows with IDs 1, 2, ... in a new database.
void fillSchedule(db::Database& database) {
    // The rows go in as one change, in rising i. The column list leaves ID out, so the database
    // numbers the rows. The sheet's updates rely on these numbers being 1, 2, ..., which is why
    // the fill needs a new database.
    database.change([](db::WriteUnit& unit) {
        db::PreparedStatement insert = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO) VALUES (1, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kScheduleRows; ++i) {
            insert.execute({1000 + i % 500, 5000 + i, QStringLiteral("Отдел кадров"),
                            QStringLiteral("Специалист по кадрам"),
                            QStringLiteral("Сотрудникова Мария Ивановна %1").arg(i)});
        }
    });
}

// data.xml as the import tool writes it from an exported schedule, once per run.
QString importSheet(Context& context) {
    const QString path = context.scratchFile(QStringLiteral("import_rows.xml"));
    // Both figures import this same file. Whichever asks first writes it, and the other finds it
    // here.
    if (QFile::exists(path)) return path;
    using handover::ColumnType;
    handover::Recordset sheet;
    for (const vacplan::ImportColumn& column : vacplan::importColumns()) {
        // A kind that is neither Text nor Date becomes a Number column, and this includes the ID,
        // whose cells are doubles below.
        const ColumnType type = column.kind == vacplan::ImportColumn::Kind::Text   ? ColumnType::String
                                : column.kind == vacplan::ImportColumn::Kind::Date ? ColumnType::DateTime
                                                                                   : ColumnType::Number;
        sheet.columns.append({column.sheetName, type});
    }
    sheet.rows.reserve(kScheduleRows);
    for (int i = 0; i < kScheduleRows; ++i) {
        const QDateTime plan(QDate(2025, 1, 9).addDays(i % 330), QTime(0, 0), Qt::UTC);
        // Rows 1 to 5,000 of the schedule exist (the fill gives them IDs 1, 2, ...).
        const handover::Value id = i < kScheduleRows / 2 ? handover::Value(double(i + 1)) : handover::Value();
        // Cells are matched to columns by position, so they must follow the order of
        // importColumns(). For i = 4999 the first cell is 5000, an update; for i = 5000 it is
        // empty, a new row. The values differ from those of the fill (100 + i % 500 here, 1000 + i
        // % 500 there), so an update changes what is stored.
        sheet.rows.append({id, double(100 + i % 500), double(5000 + i), QStringLiteral("Цех № %1").arg(i % 20 + 1),
                           QStringLiteral("Оператор станков %1 разряда").arg(i % 6 + 1),
                           QStringLiteral("Сотрудникова Мария Ивановна %1").arg(i), 28.0, 28.0, i % 3 == 0 ? 7.0 : 0.0,
                           plan, i % 2 == 0 ? handover::Value(plan) : handover::Value(),
                           i % 3 == 0 ? handover::Value(plan) : handover::Value(),
                           i % 10 == 0 ? handover::Value(QStringLiteral("Приказ № 15-к")) : handover::Value(),
                           handover::Value(),
                           i % 7 == 0 ? handover::Value(QStringLiteral("По заявлению работника")) : handover::Value()});
    }
    handover::saveRecordset(path, sheet);
    return path;
}

// A new database holding schedule 1, for one run of a figure.
db::ConnectionSettings filledDatabase(Context& context, const QString& figure) {
    // One counter serves both figures and is not reset, so a name does not repeat within a
    // process: raw_import_1, raw_import_2, then import_rows_3.
    static int made = 0;
    const db::ConnectionSettings settings = context.newDatabase(QStringLiteral("%1_%2").arg(figure).arg(++made));
    // This object lives only until the return. The caller gets the settings and opens a connection
    // of its own.
    db::Database database(settings);
    fillSchedule(database);
    return settings;
}

// The statements of the import: DOCH_ID and the fourteen columns it writes
// (ImportRow::values, in their order); the same fourteen, ID and DOCH_ID.
const char kInsertImported[] =
    "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, DOLJN, OTDEL, FIO, COUNT_DAY, DAY_OSN, DAY_DOP, "
    "PLAN_DATE, FAKT_DATE, PERENOS_DATE, DOP_DATE, PERENOS_DOC, COMMENT) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// With fourteen values at parameters 0 to 13, ID is parameter 14 and DOCH_ID 15. In the insert
// DOCH_ID comes first, so there the same values start at 1.
const char kUpdateImported[] =
    "UPDATE OTP_GRAF_STR SET SHTAT_ID=?, AGENT_ID=?, DOLJN=?, OTDEL=?, FIO=?, COUNT_DAY=?, DAY_OSN=?, DAY_DOP=?, "
    "PLAN_DATE=?, FAKT_DATE=?, PERENOS_DATE=?, DOP_DATE=?, PERENOS_DOC=?, COMMENT=? WHERE ID=? AND DOCH_ID=?";

// A value of an imported row as the engine's message takes it: NULL, an
// INTEGER, a DATE (days since 17.11.1858) or text already in Windows-1251.
struct RawValue {
    // The kind decides which member counts. The default is Null, so an empty initializer stands
    // for NULL.
    enum class Kind { Null, Integer, Date, Text } kind = Kind::Null;
    // The value of an Integer or the day count of a Date; unused for the other kinds.
    int number = 0;
    QByteArray text;
};

struct RawRow {
    int id = 0;  // the row it updates; 0 for a new row
    std::vector<RawValue> values;
};

// The rows the import writes from the sheet, converted once.
std::vector<RawRow> rawRows(const QString& sheet) {
    std::vector<RawRow> rows;
    for (const vacplan::ImportRow& row : vacplan::prepareImport(handover::loadRecordset(sheet)).rows) {
        RawRow raw{row.id, {}};
        for (const db::Value& value : row.values) {
            const db::Value::Storage& held = value.storage();
            // get_if gives null when the value holds another type, so the chain tries each type in
            // turn. A date becomes its distance from the base day: 9 January 2025 is 60684. A type
            // with no branch here throws, so it cannot slip through as a NULL or a wrong number.
            if (const auto* number = std::get_if<std::int64_t>(&held))
                raw.values.push_back({RawValue::Kind::Integer, static_cast<int>(*number), {}});
            else if (const auto* date = std::get_if<QDate>(&held))
                raw.values.push_back({RawValue::Kind::Date, static_cast<int>(QDate(1858, 11, 17).daysTo(*date)), {}});
            else if (const auto* text = std::get_if<QString>(&held))
                raw.values.push_back({RawValue::Kind::Text, 0, db::encodeWin1251(*text)});
            else if (value.isNull())
                raw.values.push_back({});
            else
                throw db::DbError(db::ErrorKind::General, QStringLiteral("raw_import: a value of another kind"));
        }
        rows.push_back(std::move(raw));
    }
    return rows;
}

void setRawValue(RawMessage& message, unsigned field, const RawValue& value) {
    switch (value.kind) {
        // One message buffer serves many rows, so NULL must be set explicitly; skipping the field
        // would leave the previous row's value in it.
        case RawValue::Kind::Null:
            message.setNull(field);
            break;
        case RawValue::Kind::Integer:
            message.setInt(field, value.number);
            break;
        case RawValue::Kind::Date:
            message.setDate(field, value.number);
            break;
        case RawValue::Kind::Text:
            message.setText(field, value.text.constData(), static_cast<unsigned>(value.text.size()));
            break;
    }
}

}  // namespace

double rawImport(Context& context) {
    const std::vector<RawRow> rows = rawRows(importSheet(context));
    return context.timeWarm(QStringLiteral("raw_import"), [&] {
        // Each run changes and adds rows, so it starts from a freshly filled database. Filling and
        // connecting come before the timer.
        RawAttachment attachment(filledDatabase(context, QStringLiteral("raw_import")));
        QElapsedTimer timer;
        timer.start();
        ITransaction* transaction = attachment.startWriteTransaction();
        int updated = 0;
        int inserted = 0;
        inTransaction(attachment, transaction, [&] {
            ThrowStatusWrapper* st = attachment.status();
            // Each statement is prepared once and executed for its half of the rows, with one
            // buffer of its own.
            IStatement* insert = prepare(attachment, transaction, kInsertImported);
            IStatement* update = prepare(attachment, transaction, kUpdateImported);
            IMessageMetadata* insertInput = insert->getInputMetadata(st);
            IMessageMetadata* updateInput = update->getInputMetadata(st);
            RawMessage insertRow(insertInput, st);
            RawMessage updateRow(updateInput, st);
            // Set once for all inserts: the loop writes only from field 1 on, so the schedule's
            // number stays in the buffer.
            insertRow.setInt(0, 1);
            for (const RawRow& row : rows) {
                const auto count = static_cast<unsigned>(row.values.size());
                if (row.id != 0) {
                    for (unsigned c = 0; c < count; ++c) setRawValue(updateRow, c, row.values[c]);
                    // The two keys follow the values, at 14 and 15 when count is 14.
                    updateRow.setInt(count, row.id);
                    updateRow.setInt(count + 1, 1);
                    update->execute(st, transaction, updateInput, updateRow.data(), nullptr, nullptr);
                    ++updated;
                } else {
                    // Shifted by one because field 0 holds DOCH_ID.
                    for (unsigned c = 0; c < count; ++c) setRawValue(insertRow, c + 1, row.values[c]);
                    insert->execute(st, transaction, insertInput, insertRow.data(), nullptr, nullptr);
                    ++inserted;
                }
            }
            updateInput->release();
            insertInput->release();
            update->free(st);
            insert->free(st);
        });
        // Read after inTransaction has returned, so the end of the transaction is part of the
        // figure.
        const double elapsed = timer.nsecsElapsed() / 1e6;
        // A run that did not split into 5,000 updates and 5,000 inserts did different work, so it
        // throws and gives no time.
        if (updated != kScheduleRows / 2 || inserted != kScheduleRows / 2)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("raw_import: unexpected counts"));
        return elapsed;
    });
}

double importRows(Context& context) {
    // Writing the sheet is preparation and stays outside the timed part.
    const QString path = importSheet(context);
    return context.timeWarm(QStringLiteral("import_rows"), [&] {
        db::Database database(filledDatabase(context, QStringLiteral("import_rows")));
        QElapsedTimer timer;
        timer.start();
        // Declared outside the try because the check after the timing needs it.
        vacplan::ImportCounts counts;
        try {
            // Loading, checking and writing are all timed here, while raw_import times only its
            // statements and their transaction.
            counts = vacplan::writeImport(database, 1, vacplan::prepareImport(handover::loadRecordset(path)));
        } catch (const vacplan::ImportError& e) {
            // Passed on as a DbError, the type this benchmark also throws for wrong counts, with
            // the import's own message.
            throw db::DbError(db::ErrorKind::General, e.message());
        }
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (counts.updated != kScheduleRows / 2 || counts.inserted != kScheduleRows / 2)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("import_rows: unexpected counts"));
        return elapsed;
    });
}

}  // namespace vdm::bench
