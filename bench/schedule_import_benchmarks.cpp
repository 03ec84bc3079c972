// The schedule import against the raw insert limit: a data.xml of 10,000
// rows, half of them naming rows of the schedule (updates), half new
// (inserts), read, checked and written into the schedule (import_rows).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "common/handover/RecordsetXml.h"
#include "vacplan/data/ScheduleImport.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

namespace vdm::bench {
namespace {

// Schedule 1 of kScheduleRows rows with IDs 1, 2, ... in a new database.
void fillSchedule(db::Database& database) {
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
    if (QFile::exists(path)) return path;
    using handover::ColumnType;
    handover::Recordset sheet;
    for (const vacplan::ImportColumn& column : vacplan::importColumns()) {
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

}  // namespace

double importRows(Context& context) {
    const QString path = importSheet(context);
    int run = 0;
    return context.timeWarm(QStringLiteral("import_rows"), [&] {
        db::Database database(context.newDatabase(QStringLiteral("import_rows_%1").arg(++run)));
        fillSchedule(database);
        QElapsedTimer timer;
        timer.start();
        vacplan::ImportCounts counts;
        try {
            counts = vacplan::writeImport(database, 1, vacplan::prepareImport(handover::loadRecordset(path)));
        } catch (const vacplan::ImportError& e) {
            throw db::DbError(db::ErrorKind::General, e.message());
        }
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (counts.updated != kScheduleRows / 2 || counts.inserted != kScheduleRows / 2)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("import_rows: unexpected counts"));
        return elapsed;
    });
}

}  // namespace vdm::bench
