/*
 * Turns a chart model into pixel geometry and back: days run across at a fixed width per zoom,
 * headings and lines run down as equally high items. The constructor records the item number of
 * each heading, and the conversions between items and lines rest on that table. Pointer positions
 * go from pixels to an item, a line and its bars, whose indices the tooltip text takes. Visible
 * ranges become index spans in a similar way, and for paper the body is cut into page rectangles
 * in the same body coordinates.
 */
#include "vacplan/ui/ChartLayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vdm::vacplan {
namespace {

// The whole items or days of `unit` pixels any part of which lies in
// [from, to), within [0, count).
IndexSpan unitsIn(double from, double to, double unit, int count) {
    // An empty or reversed pixel range gives the default span.
    if (count <= 0 || to <= from) return {};
    IndexSpan span;
    span.first = std::max(0, static_cast<int>(std::floor(from / unit)));
    // `to` is exclusive, so with 16-pixel units the range 16 to 32 gives only unit 1, while 16 to
    // 33 gives 1 and 2. A range wholly past the end leaves `last` below `first`.
    span.last = std::min(count - 1, static_cast<int>(std::ceil(to / unit)) - 1);
    return span;
}

// Gives -1 both before the first unit and past the last one, so callers must test for it before
// indexing.
int unitAt(double at, double unit, int count) {
    if (at < 0) return -1;
    const int index = static_cast<int>(std::floor(at / unit));
    return index < count ? index : -1;
}

}  // namespace

double pixelsPerDay(ChartZoom zoom) {
    // About 1,460 pixels for a year, a quarter or a month.
    switch (zoom) {
        case ChartZoom::Year:
            return 4;
        case ChartZoom::Quarter:
            return 16;
        case ChartZoom::Month:
            return 48;
    }
    return 4;
}

ChartZoom zoomStep(ChartZoom zoom, int step) {
    // Stepping past either end stays there; this relies on the zoom values being numbered from
    // Year up to Month.
    const int level = std::clamp(static_cast<int>(zoom) + step, static_cast<int>(ChartZoom::Year),
                                 static_cast<int>(ChartZoom::Month));
    return static_cast<ChartZoom>(level);
}

// Only the model's address is kept, so the model must outlive the layout and its departments must
// not change meanwhile. Departments of 3 and 2 lines put their headings at items 0 and 4.
ChartLayout::ChartLayout(const ChartModel& model, ChartZoom zoom, const ChartMetrics& metrics)
    : model_(&model), metrics_(metrics), pixelsPerDay_(vacplan::pixelsPerDay(zoom)) {
    int item = 0;
    headingItems_.reserve(model.departments.size());
    for (const DepartmentGroup& department : model.departments) {
        headingItems_.push_back(item);
        item += 1 + department.lineCount;
    }
}

int ChartLayout::bodyWidth() const { return static_cast<int>(std::ceil(dayX(model_->period.days()))); }

int ChartLayout::bodyHeight() const { return itemCount() * metrics_.lineHeight; }

// Not clipped: a day before the period gives a negative x.
double ChartLayout::dateX(const QDate& day) const {
    return static_cast<double>(model_->period.first.daysTo(day)) * pixelsPerDay_;
}

int ChartLayout::dayAt(double x) const { return unitAt(x, pixelsPerDay_, model_->period.days()); }

IndexSpan ChartLayout::daysIn(double left, double right) const {
    return unitsIn(left, right, pixelsPerDay_, model_->period.days());
}

int ChartLayout::itemCount() const { return static_cast<int>(model_->departments.size() + model_->lines.size()); }

ChartItem ChartLayout::itemAt(int item) const {
    if (headingItems_.empty()) return {ChartItem::Kind::Line, item};
    const auto next = std::upper_bound(headingItems_.begin(), headingItems_.end(), item);
    const int department = static_cast<int>(next - headingItems_.begin()) - 1;
    const int heading = headingItems_[static_cast<size_t>(department)];
    if (heading == item) return {ChartItem::Kind::Heading, department};
    return {ChartItem::Kind::Line, model_->departments[static_cast<size_t>(department)].firstLine + item - heading - 1};
}

int ChartLayout::departmentOfLine(int line) const {
    const auto& departments = model_->departments;
    if (departments.empty()) return -1;
    // Needs departments in ascending firstLine order. Where an empty department shares its
    // firstLine with the next one, upper_bound passes both and the later one, which holds the
    // line, is taken.
    const auto next = std::upper_bound(departments.begin(), departments.end(), line,
                                       [](int l, const DepartmentGroup& d) { return l < d.firstLine; });
    return std::max(0, static_cast<int>(next - departments.begin()) - 1);
}

// The inverse of itemAt for lines.
int ChartLayout::itemOfLine(int line) const {
    const int department = departmentOfLine(line);
    if (department < 0) return line;
    return headingItems_[static_cast<size_t>(department)] + 1 + line -
           model_->departments[static_cast<size_t>(department)].firstLine;
}

int ChartLayout::itemOfHeading(int department) const { return headingItems_.at(static_cast<size_t>(department)); }

int ChartLayout::itemAtY(double y) const { return unitAt(y, metrics_.lineHeight, itemCount()); }

int ChartLayout::lineAtY(double y) const {
    const int item = itemAtY(y);
    if (item < 0) return -1;
    const ChartItem found = itemAt(item);
    return found.kind == ChartItem::Kind::Line ? found.index : -1;
}

IndexSpan ChartLayout::itemsIn(double top, double bottom) const {
    return unitsIn(top, bottom, metrics_.lineHeight, itemCount());
}

IndexSpan ChartLayout::linesIn(double top, double bottom) const {
    const IndexSpan items = itemsIn(top, bottom);
    if (items.isEmpty()) return {};
    // Lines are numbered in item order, so the span runs from the first line
    // at or after the first item to the last line at or before the last one.
    IndexSpan lines;
    // A heading at the top edge stands for the line after it, one at the bottom edge for the line
    // before it. When a single heading is all that is in range, `last` ends one below `first`, so
    // the span holds no line.
    const ChartItem first = itemAt(items.first);
    lines.first = first.kind == ChartItem::Kind::Line ? first.index
                                                      : model_->departments[static_cast<size_t>(first.index)].firstLine;
    const ChartItem last = itemAt(items.last);
    lines.last = last.kind == ChartItem::Kind::Line
                     ? last.index
                     : model_->departments[static_cast<size_t>(last.index)].firstLine - 1;
    return lines;
}

QRectF ChartLayout::barRect(int line, const AbsenceBar& bar) const {
    const DatePeriod& period = model_->period;
    const QDate first = std::max(bar.first, period.first);
    const QDate last = std::min(bar.last, period.last);
    // An invalid QDate sorts before every valid one, so a bar without an end date is dropped here
    // too, as is one wholly outside the period.
    if (!first.isValid() || last < first) return {};
    const double margin = 2;
    // Planned and postponed bars take the upper half of the line, actual and additional ones the
    // lower, so plan and fact don't cover each other. At a line height of 20 each half is 8 high,
    // starting at 2 and 10.
    const double half = (metrics_.lineHeight - 2 * margin) / 2;
    const bool lower = bar.kind == AbsenceKind::Actual || bar.kind == AbsenceKind::Additional;
    const double top = lineY(line) + margin + (lower ? half : 0);
    const double left = dateX(first);
    // The last day is included, so the bar runs to the start of the next day; a one-day bar is one
    // day wide.
    return QRectF(left, top, dateX(last.addDays(1)) - left, half);
}

// Bars may overlap, so several indices can come back, in the line's own order. The empty rectangle
// of a bar outside the period matches no point.
std::vector<int> ChartLayout::barsAt(int line, double x, double y) const {
    std::vector<int> found;
    const std::vector<AbsenceBar>& bars = model_->lines.at(static_cast<size_t>(line)).bars;
    for (size_t i = 0; i < bars.size(); ++i) {
        const QRectF r = barRect(line, bars[i]);
        if (x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom()) found.push_back(static_cast<int>(i));
    }
    return found;
}

QString absenceKindName(AbsenceKind kind) {
    switch (kind) {
        case AbsenceKind::Planned:
            return QStringLiteral("План");
        case AbsenceKind::Actual:
            return QStringLiteral("Факт");
        case AbsenceKind::Additional:
            return QStringLiteral("Доп. отпуск");
        case AbsenceKind::Postponed:
            return QStringLiteral("Перенос");
    }
    return {};
}

// With no bar under the pointer, all bars of the line are listed. The indices must come from
// barsAt for this same line.
QString chartToolTip(const ChartLine& line, const std::vector<int>& barsUnderPointer) {
    QStringList text{line.fio, line.position};
    auto addBar = [&](const AbsenceBar& bar) {
        text << absenceKindName(bar.kind) + QStringLiteral(": с ") + bar.first.toString(QStringLiteral("dd.MM.yyyy")) +
                    QStringLiteral(" по ") + bar.last.toString(QStringLiteral("dd.MM.yyyy"));
    };
    if (barsUnderPointer.empty()) {
        for (const AbsenceBar& bar : line.bars) addBar(bar);
    } else {
        for (int i : barsUnderPointer) addBar(line.bars.at(static_cast<size_t>(i)));
    }
    return text.join(QLatin1Char('\n'));
}

namespace {

// Where the column of days beginning at `first` ends (exclusive) when
// `fit` days fit on a page: at the latest month's start that leaves the
// column at least half full, else where the page is full.
int columnEnd(const DatePeriod& period, int first, int fit, int days) {
    if (first + fit >= days) return days;
    // With a period from 1 January and 40 days to a page, `end` goes back from day 40 to day 31, 1
    // February; it would stop at 20. As `fit` is at least 1, the result always exceeds `first`,
    // which the loop in chartPages needs to finish.
    for (int end = first + fit; end - first >= (fit + 1) / 2; --end) {
        if (period.first.isValid() && period.first.addDays(end).day() == 1) return end;
    }
    return first + fit;
}

}  // namespace

std::vector<ChartPage> chartPages(const ChartLayout& layout, double pageWidth, double pageHeight) {
    const ChartMetrics& m = layout.metrics();
    const int daysPerPage =
        std::max(1, static_cast<int>(std::floor((pageWidth - m.leftColumnWidth) / layout.pixelsPerDay())));
    const int itemsPerPage = std::max(1, static_cast<int>(std::floor((pageHeight - m.topHeight()) / m.lineHeight)));
    // An empty chart still yields one page.
    const int days = std::max(1, layout.model().period.days());
    const int items = std::max(1, layout.itemCount());
    std::vector<int> columnStarts;
    for (int day = 0; day < days; day = columnEnd(layout.model().period, day, daysPerPage, days))
        columnStarts.push_back(day);
    // The closing entry gives the last column its right edge.
    columnStarts.push_back(days);
    std::vector<ChartPage> pages;
    // Pages go across first, then down.
    for (int item = 0; item < items; item += itemsPerPage) {
        const int itemEnd = std::min(items, item + itemsPerPage);
        for (size_t c = 0; c + 1 < columnStarts.size(); ++c) {
            const double left = layout.dayX(columnStarts[c]);
            pages.push_back({QRectF(left, layout.itemY(item), layout.dayX(columnStarts[c + 1]) - left,
                                    layout.itemY(itemEnd) - layout.itemY(item))});
        }
    }
    return pages;
}

}  // namespace vdm::vacplan
