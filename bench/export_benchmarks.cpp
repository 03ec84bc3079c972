// "Экспорт" of a schedule of 10,000 rows (against raw_read): the rows as the
// workspace holds them, written into a workbook made from the template.

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "vacplan/data/ExportTemplate.h"
#include "vacplan/data/ScheduleExport.h"
#include "vacplan/data/ScheduleRows.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>

namespace vdm::bench {
namespace {

// Schedule 1 with kScheduleRows rows and every kind of cell: the day counts,
// two of the dates and a remark besides the texts and keys.
void fillExportRows(db::Database& database) {
    database.change([](db::WriteUnit& unit) {
        db::PreparedStatement insert = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, DAY_OSN, DAY_DOP, "
            "PLAN_DATE, FAKT_DATE, COMMENT) VALUES (1, ?, ?, ?, ?, ?, 28, 21, 7, ?, ?, ?)"));
        for (int i = 0; i < kScheduleRows; ++i) {
            insert.execute({1000 + i % 500, 5000 + i, QStringLiteral("Отдел кадров"),
                            QStringLiteral("Специалист по кадрам"),
                            QStringLiteral("Сотрудникова Мария Ивановна %1").arg(i), QDate(2024, 1, 1).addDays(i % 365),
                            QDate(2024, 2, 1).addDays(i % 300), QStringLiteral("по заявлению")});
        }
    });
}

}  // namespace

double exportSchedule(Context& context) {
    db::Database database(context.sharedDatabase(QStringLiteral("export"), [](const db::ConnectionSettings& settings) {
        db::Database fill(settings);
        fillExportRows(fill);
    }));
    const db::Rows rows = vacplan::loadScheduleRows(database, 1);
    if (rows.size() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
    const QString templatePath = context.scratchFile(QStringLiteral("Export.xls"));
    vacplan::writeExportTemplate(templatePath);
    const QString target = context.scratchFile(QStringLiteral("export.xls"));

    return context.timeWarm(QStringLiteral("export_schedule"), [&] {
        QElapsedTimer timer;
        timer.start();
        int reported = 0;
        try {
            vacplan::exportSchedule(templatePath, target, rows, [&](qint64 done, qint64) {
                reported = static_cast<int>(done);
                return true;
            });
        } catch (const vacplan::ExportError& e) {
            throw db::DbError(db::ErrorKind::General, e.message());
        }
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (reported != kScheduleRows || QFileInfo(target).size() == 0)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("export incomplete"));
        return elapsed;
    });
}

}  // namespace vdm::bench
