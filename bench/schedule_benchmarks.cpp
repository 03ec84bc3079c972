// The schedule module's bulk work through our data layer, against the raw
// limits of the same run: adding all 10,000 employees of an organisation to a
// schedule (against raw_insert, in the same database) and loading a schedule
// of 10,000 rows into the rows grid (against raw_read, the same rows).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "tests/support/LargeOrganisation.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/ScheduleRows.h"
#include "vacplan/ui/GridColumns.h"

#include <QElapsedTimer>

namespace vdm::bench {
namespace {

constexpr int kEmployees = 10000;

}  // namespace

db::ConnectionSettings organisationDatabase(Context& context) {
    return context.sharedDatabase(QStringLiteral("organisation"), [](const db::ConnectionSettings& settings) {
        db::Database database(settings);
        test::fillLargeOrganisation(database, kEmployees);
    });
}

double addAllEmployees(Context& context) {
    db::Database database(organisationDatabase(context));
    return context.timeWarm(QStringLiteral("add_all_employees"), [&] {
        // Every run fills a schedule of its own.
        const int scheduleId = context.newScheduleId();
        QElapsedTimer timer;
        timer.start();
        const int added = vacplan::addAllEmployees(database, scheduleId, 1);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (added != kEmployees) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
        return elapsed;
    });
}

double loadScheduleRowsIntoGrid(Context& context) {
    db::Database database(scheduleRowsDatabase(context));
    return context.timeWarm(QStringLiteral("load_schedule_rows"), [&] {
        QElapsedTimer timer;
        timer.start();
        // Read into the rows grid's model, as the main window does.
        ui::FilterGrid grid;
        grid.setColumns(vacplan::scheduleRowsColumns());
        grid.setRows(vacplan::loadScheduleRows(database, 1));
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (grid.shownCount() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
        return elapsed;
    });
}

}  // namespace vdm::bench
