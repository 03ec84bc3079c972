// One full repaint of the chart of the check's schedule (10,000 rows under
// 361 department names) in a 1600×1000 view, offscreen into an image:
// scrolled to the middle, a line of a department current and the check's
// limit drawn on its counts (against chart_model, the model the view draws).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "vacplan/data/AbsenceChart.h"
#include "vacplan/ui/ChartView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

namespace vdm::bench {

double chartPaint(Context& context) {
    vacplan::ChartView view;
    view.resize(1600, 1000);
    {
        db::Database database(checkDatabase(context));
        view.setModel(vacplan::loadChartModel(database, 1, 1));
    }
    view.setLimit({vacplan::DepartmentLimit::Kind::Percent, 30});
    view.show();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
    const QRectF inView = view.bodyInView();
    const vacplan::IndexSpan lines = view.layout().linesIn(inView.top(), inView.bottom());
    if (view.model().lines.size() != static_cast<size_t>(kScheduleRows) || lines.size() < 40)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("chart view incomplete"));
    view.setCurrentLine(lines.first);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    return context.timeWarm(QStringLiteral("chart_paint"), [&] {
        QElapsedTimer timer;
        timer.start();
        view.viewport()->render(&image);
        return timer.nsecsElapsed() / 1e6;
    });
}

}  // namespace vdm::bench
