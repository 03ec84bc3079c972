// The chart's model of the check's schedule (10,000 rows under 361
// department names, a staffing tree of 400 departments and 2,000 positions):
// its statements, the bars, the distinct people away per day and department
// and the days whole branches are away (against raw_read).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "vacplan/data/AbsenceChart.h"

#include <QElapsedTimer>

namespace vdm::bench {

double chartModel(Context& context) {
    db::Database database(checkDatabase(context));
    return context.timeWarm(QStringLiteral("chart_model"), [&] {
        QElapsedTimer timer;
        timer.start();
        const vacplan::ChartModel model = vacplan::loadChartModel(database, 1, 1);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (model.lines.size() != static_cast<size_t>(kScheduleRows) || model.departments.size() < 300 ||
            model.period.days() != 365)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("chart model incomplete"));
        return elapsed;
    });
}

}  // namespace vdm::bench
