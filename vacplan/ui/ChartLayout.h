#pragma once

#include "vacplan/data/AbsenceChart.h"

#include <QDate>
#include <QRectF>
#include <QString>

#include <vector>

namespace vdm::vacplan {

// How much of the period a screen shows: pixels per day.
enum class ChartZoom { Year, Quarter, Month };
double pixelsPerDay(ChartZoom zoom);
// The zoom one step closer (+1) or farther (-1); stays at the ends.
ChartZoom zoomStep(ChartZoom zoom, int step);

// The fixed sizes of the chart, in pixels.
struct ChartMetrics {
    int leftColumnWidth = 320;  // department headings, FIO and position
    int monthRowHeight = 18;    // month names
    int dayRowHeight = 18;      // weeks of a year, or day numbers
    int countsHeight = 44;      // per-day counts above the bars
    int lineHeight = 20;        // one row, and one department heading
    int topHeight() const { return monthRowHeight + dayRowHeight + countsHeight; }
};

// A run of indices, both included; empty when last < first.
struct IndexSpan {
    int first = 0;
    int last = -1;
    bool isEmpty() const { return last < first; }
    int size() const { return isEmpty() ? 0 : last - first + 1; }
    // All empty spans are equal.
    bool operator==(const IndexSpan& other) const {
        return (isEmpty() && other.isEmpty()) || (first == other.first && last == other.last);
    }
};

// One item of the left column, top to bottom: a department heading or a line.
struct ChartItem {
    enum class Kind { Heading, Line };
    Kind kind = Kind::Line;
    int index = 0;  // the department (Heading) or the line (Line)
    bool operator==(const ChartItem&) const = default;
};

// Where everything of a chart model lies. The body is the scrolled part: the
// days across (x = 0 at the left edge of the period's first day) and the
// items down (y = 0 at the top of the first department's heading). The left
// column and the top (month row, day row, counts strip) stay in place beside
// and above the body, on screen and on every printed page.
class ChartLayout {
public:
    ChartLayout(const ChartModel& model, ChartZoom zoom, const ChartMetrics& metrics = {});

    const ChartModel& model() const { return *model_; }
    const ChartMetrics& metrics() const { return metrics_; }
    double pixelsPerDay() const { return pixelsPerDay_; }

    // The body's size.
    int bodyWidth() const;
    int bodyHeight() const;

    // Days across.
    double dayX(int dayIndex) const { return dayIndex * pixelsPerDay_; }
    double dateX(const QDate& day) const;               // the left edge of that day, also outside the period
    int dayAt(double x) const;                          // the day under body x; -1 outside the period
    IndexSpan daysIn(double left, double right) const;  // the days any part of which is in [left, right)

    // Items down: one heading per department, then its lines.
    int itemCount() const;
    ChartItem itemAt(int item) const;
    double itemY(int item) const { return static_cast<double>(item) * metrics_.lineHeight; }
    int itemOfLine(int line) const;
    int itemOfHeading(int department) const;
    double lineY(int line) const { return itemY(itemOfLine(line)); }
    int itemAtY(double y) const;                         // -1 outside
    int lineAtY(double y) const;                         // -1 on a heading or outside
    IndexSpan itemsIn(double top, double bottom) const;  // the items any part of which is in [top, bottom)
    IndexSpan linesIn(double top, double bottom) const;  // the lines among them
    int departmentOfLine(int line) const;                // -1 when the model has no departments

    // The bar of a line in body coordinates, cut to the period; empty when it
    // lies wholly outside it. Planned and postponed periods take the upper
    // half of the line, actual and additional ones the lower half.
    QRectF barRect(int line, const AbsenceBar& bar) const;
    // The bars of a line under body point (x, y), as indices into its bars.
    std::vector<int> barsAt(int line, double x, double y) const;

private:
    const ChartModel* model_;
    ChartMetrics metrics_;
    double pixelsPerDay_;
    std::vector<int> headingItems_;  // the item of each department's heading
};

// The legend's names of the kinds: "План", "Факт", "Доп. отпуск", "Перенос".
QString absenceKindName(AbsenceKind kind);

// What hovering over a line shows: the employee, the position and the dates
// of the bars under the pointer (all the line's bars when none is).
QString chartToolTip(const ChartLine& line, const std::vector<int>& barsUnderPointer);

// The pieces a whole chart is cut into to fit pages: the body's columns of
// days and bands of items, each fitting `pageWidth` × `pageHeight` beside the
// left column and below the top, read across and then down. A piece never
// cuts a day or an item; a column ends at a month's start when that leaves
// it at least half full.
struct ChartPage {
    QRectF body;  // the part of the body the page shows
};
std::vector<ChartPage> chartPages(const ChartLayout& layout, double pageWidth, double pageHeight);

}  // namespace vdm::vacplan
