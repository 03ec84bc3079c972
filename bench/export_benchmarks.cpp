// "Экспорт" of a schedule of 10,000 rows (against raw_read): the rows as the
// workspace holds them, written into a workbook made from the template.

#include "bench/Bench.h"

#include "vacplan/data/ExportTemplate.h"
#include "vacplan/data/ScheduleExport.h"
#include "vacplan/data/ScheduleRows.h"
#include "common/db/DbError.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace vdm::bench {
namespace {

constexpr int kRuns = 3;

// Every kind of cell: the day counts, two of the dates and a remark besides
// the texts and keys that insertScheduleRows() fills.
void completeScheduleRows(db::Database& database) {
    database.change([](db::WriteUnit& unit) {
        unit.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COUNT_DAY = 28, DAY_OSN = 21, DAY_DOP = 7, "
                                    "PLAN_DATE = DATEADD(MOD(ID, 365) DAY TO CAST(? AS DATE)), "
                                    "FAKT_DATE = DATEADD(MOD(ID, 300) DAY TO CAST(? AS DATE)), COMMENT = ? "
                                    "WHERE DOCH_ID = 1"),
                     {QDate(2024, 1, 1), QDate(2024, 2, 1), QStringLiteral("по заявлению")});
    });
}

}  // namespace

Figure exportScheduleFigure(Context& context) {
    db::Database database(freshDatabase(context, QStringLiteral("export.fdb")));
    insertScheduleRows(database);
    completeScheduleRows(database);
    const db::Rows rows = vacplan::loadScheduleRows(database, 1);
    if (rows.size() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
    const QString templatePath = context.scratchFile(QStringLiteral("Export.xls"));
    vacplan::writeExportTemplate(templatePath);
    const QString target = context.scratchFile(QStringLiteral("export.xls"));

    const double ms = bestOf(kRuns, [&] {
        QElapsedTimer timer;
        timer.start();
        int reported = 0;
        try {
            vacplan::exportSchedule(templatePath, target, rows, [&](int done, int) { reported = done; });
        } catch (const vacplan::ExportError& e) {
            throw db::DbError(db::ErrorKind::General, e.message());
        }
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (reported != kScheduleRows || QFileInfo(target).size() == 0)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("export incomplete"));
        return elapsed;
    });
    return Figure{ms, QStringLiteral("ms"), ms / context.reference(QStringLiteral("raw_read")), 3.0};
}

}  // namespace vdm::bench
