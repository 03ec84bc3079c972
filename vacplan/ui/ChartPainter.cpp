/*
 * Paints one rectangle of the vacation chart as four areas: the scrolled body, the left column
 * beside it, the top above it and the fixed corner. paintChart builds a ChartDrawing for a single
 * call; its constructor turns the rectangle into spans of days and items, and the drawing methods
 * loop over those spans. The body and the pinned areas share the layout's coordinates and differ
 * only in how far each is shifted, which keeps bars, names and dates aligned. paintChartPages
 * repeats the same drawing page by page under a scaled painter.
 */
#include "vacplan/ui/ChartPainter.h"

#include "vacplan/data/ScheduleHeader.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace vdm::vacplan {
namespace {

const QColor kGridColour(218, 222, 228);
const QColor kWeekendColour(242, 242, 246);
const QColor kHeadingColour(226, 233, 242);
const QColor kCurrentLineColour(255, 246, 204);
const QColor kCountColour(120, 144, 170);
const QColor kWholeBranchColour(214, 48, 39);
const QColor kLimitColour(230, 120, 0);
// The same red as kWholeBranchColour, but for the line through today.
const QColor kTodayColour(214, 48, 39);
const QColor kTextColour(33, 33, 33);
const QColor kSecondaryTextColour(96, 96, 96);

// Day numbers need this many pixels a day; below it, weeks are marked.
constexpr double kDayNumbersFrom = 14;

// Qt numbers days from 1 for Monday to 7 for Sunday, so 6 and 7 are the weekend. An invalid date
// gives 0 and counts as a working day.
bool isWeekend(const QDate& day) { return day.dayOfWeek() >= 6; }

// Starts from the painter's present font, so the family stays. Bold is set on each call, so a
// plain call after a bold heading turns it off again. The size is in pixels, so text follows the
// painter's scale and keeps its proportion to the rows on a printed page.
void setFont(QPainter& p, int pixelSize, bool bold = false) {
    QFont font = p.font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
}

// Measures with the font the painter has now, so setFont has to come first. Text too wide for the
// box ends in an ellipsis instead of running into the next column.
void drawText(QPainter& p, const QRectF& box, int flags, const QString& text) {
    const QString shown = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width());
    p.drawText(box, flags | Qt::TextSingleLine, shown);
}

// Everything one drawing needs, worked out once.
class ChartDrawing {
public:
    // Keeps references to the painter, layout and marks, so the object must not outlive them. Only
    // the days and items touching the body rectangle are looked up, and the loops below run over
    // these spans. The current line, if there is one, decides whose counts the top shows.
    ChartDrawing(QPainter& p, const ChartLayout& layout, const ChartMarks& marks, const QRectF& body)
        : p_(p),
          layout_(layout),
          model_(layout.model()),
          m_(layout.metrics()),
          marks_(marks),
          body_(body),
          days_(layout.daysIn(body.left(), body.right())),
          items_(layout.itemsIn(body.top(), body.bottom())),
          department_(marks.currentLine >= 0 ? layout.departmentOfLine(marks.currentLine) : -1) {}

    // Each area is drawn in the layout's own coordinates and shifted into place. With a left
    // column of 300 and body.left() at 1000, the body moves by -700, so a bar at x 1050 lands at
    // 350. The left column shifts only vertically and the top only horizontally, so they stay
    // pinned while the body scrolls.
    void draw() {
        const double left = m_.leftColumnWidth;
        const double top = m_.topHeight();
        p_.save();
        p_.fillRect(QRectF(0, 0, left + body_.width(), top + body_.height()), Qt::white);
        inArea(QRectF(left, top, body_.width(), body_.height()), QPointF(left - body_.left(), top - body_.top()),
               [this] { drawBody(); });
        inArea(QRectF(0, top, left, body_.height()), QPointF(0, top - body_.top()), [this] { drawLeftColumn(); });
        inArea(QRectF(left, 0, body_.width(), top), QPointF(left - body_.left(), 0), [this] { drawTop(); });
        inArea(QRectF(0, 0, left, top), QPointF(0, 0), [this] { drawCorner(); });
        // The two dividing lines come last, outside the clipped areas, so no area's background
        // covers them.
        p_.setPen(QPen(kSecondaryTextColour, 1));
        p_.drawLine(QPointF(left, 0), QPointF(left, top + body_.height()));
        p_.drawLine(QPointF(0, top), QPointF(left + body_.width(), top));
        p_.restore();
    }

private:
    // Runs `draw` with the painter clipped to `area` and shifted by `offset`. Restoring afterwards
    // also drops the pen and font the step left behind, so no area depends on the one before it.
    template <class F>
    void inArea(const QRectF& area, const QPointF& offset, F draw) {
        p_.save();
        // The clip is set before the shift because `area` is in the drawing's coordinates, not the
        // layout's. Intersecting keeps any clip the caller has already set.
        p_.setClipRect(area, Qt::IntersectClip);
        p_.translate(offset);
        draw();
        p_.restore();
    }

    // Day 0 is the first day of the period; the counts per day use the same index.
    QDate dayDate(int day) const { return model_.period.first.addDays(day); }
    double dayLeft(int day) const { return layout_.dayX(day); }
    double ppd() const { return layout_.pixelsPerDay(); }
    QRectF itemBand(int item, double left, double width) const {
        return QRectF(left, layout_.itemY(item), width, m_.lineHeight);
    }

    // Weekends, department headings, the current line, the lines between
    // items, the months' edges, the bars and today.
    void drawBody() {
        // Later steps paint over earlier ones: headings and the current line cover the weekend
        // shading, grid lines lie on top of both, and bars cover the grid.
        const double top = body_.top();
        const double height = body_.height();
        for (int day = days_.first; day <= days_.last; ++day) {
            if (isWeekend(dayDate(day))) p_.fillRect(QRectF(dayLeft(day), top, ppd(), height), kWeekendColour);
        }
        for (int item = items_.first; item <= items_.last; ++item) {
            const ChartItem it = layout_.itemAt(item);
            // An item's index counts departments for a heading and lines otherwise, so it may be
            // compared with the current line only after headings are ruled out.
            if (it.kind == ChartItem::Kind::Heading)
                p_.fillRect(itemBand(item, body_.left(), body_.width()), kHeadingColour);
            else if (it.index == marks_.currentLine)
                p_.fillRect(itemBand(item, body_.left(), body_.width()), kCurrentLineColour);
        }
        // A pen of width 0 is one device pixel wide at any scale, so the grid stays a hairline on
        // paper too.
        p_.setPen(QPen(kGridColour, 0));
        for (int item = items_.first; item <= items_.last; ++item) {
            // The top of the next item is the bottom edge of this one.
            const double y = layout_.itemY(item + 1);
            p_.drawLine(QPointF(body_.left(), y), QPointF(body_.right(), y));
        }
        for (int day = days_.first; day <= days_.last; ++day) {
            // The first of a month always gets a line. Mondays get one only when days are wide
            // enough for numbers; in a narrower chart they would crowd the body.
            if (dayDate(day).day() == 1 || (ppd() >= kDayNumbersFrom && dayDate(day).dayOfWeek() == 1))
                p_.drawLine(QPointF(dayLeft(day), top), QPointF(dayLeft(day), top + height));
        }
        for (int item = items_.first; item <= items_.last; ++item) {
            const ChartItem it = layout_.itemAt(item);
            if (it.kind != ChartItem::Kind::Line) continue;
            for (const AbsenceBar& bar : model_.lines[static_cast<size_t>(it.index)].bars) {
                const QRectF r = layout_.barRect(it.index, bar);
                // Only the horizontal position is tested, since the loop already keeps to the
                // items in view.
                if (r.isEmpty() || r.right() < body_.left() || r.left() > body_.right()) continue;
                p_.fillRect(r, absenceKindColour(bar.kind));
            }
        }
        drawToday(top, height);
    }

    // Called for the body and again for the top, where the height ends above the counts. Both take
    // x from the same day, so the two pieces meet as one line through the middle of the day. An
    // invalid date becomes -1, the day before the period.
    void drawToday(double top, double height) {
        const int day = marks_.today.isValid() ? static_cast<int>(model_.period.first.daysTo(marks_.today)) : -1;
        if (day < days_.first || day > days_.last) return;
        const double x = dayLeft(day) + ppd() / 2;
        p_.setPen(QPen(kTodayColour, 2));
        p_.drawLine(QPointF(x, top), QPointF(x, top + height));
    }

    // Department headings, then each line's FIO and position.
    void drawLeftColumn() {
        const double width = m_.leftColumnWidth;
        // The name gets 55% of the column. At a width of 400 the position starts at 220, the name
        // runs from 14 to 216, and the position ends at 396, so there are 4 pixels between them
        // and 4 at the edge.
        const double fioWidth = width * 0.55;
        for (int item = items_.first; item <= items_.last; ++item) {
            const ChartItem it = layout_.itemAt(item);
            const QRectF band = itemBand(item, 0, width);
            if (it.kind == ChartItem::Kind::Heading) {
                p_.fillRect(band, kHeadingColour);
                p_.setPen(kTextColour);
                setFont(p_, 12, true);
                drawText(p_, band.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         departmentTitle(model_.departments[static_cast<size_t>(it.index)].name));
            } else {
                const ChartLine& line = model_.lines[static_cast<size_t>(it.index)];
                if (it.index == marks_.currentLine) p_.fillRect(band, kCurrentLineColour);
                p_.setPen(kTextColour);
                setFont(p_, 12);
                drawText(p_, QRectF(14, band.top(), fioWidth - 18, band.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         line.fio);
                p_.setPen(kSecondaryTextColour);
                setFont(p_, 11);
                drawText(p_, QRectF(fioWidth, band.top(), width - fioWidth - 4, band.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, line.position);
            }
            p_.setPen(QPen(kGridColour, 0));
            p_.drawLine(band.bottomLeft(), band.bottomRight());
        }
    }

    void drawTop() {
        drawMonths();
        if (ppd() >= kDayNumbersFrom)
            drawDayNumbers();
        else
            drawWeeks();
        drawCounts();
        // Drawn after the rows below the months, so that weekend shading does not hide the mark.
        drawToday(0, m_.monthRowHeight + m_.dayRowHeight);
    }

    // Each month's name over its days.
    void drawMonths() {
        if (days_.isEmpty()) return;
        const double h = m_.monthRowHeight;
        setFont(p_, 12, true);
        QDate month = dayDate(days_.first);
        // Going back to the first of the month makes addMonths step evenly; from the 31st it would
        // be pulled back to the end of a shorter month.
        month = QDate(month.year(), month.month(), 1);
        const QDate lastShown = dayDate(days_.last);
        const bool severalYears = model_.period.first.year() != model_.period.last.year();
        for (; month <= lastShown; month = month.addMonths(1)) {
            // The first and last months are cut to the period: if it begins on 15 March, March's
            // label and edge start at the 15th. The right edge is the start of the day after `to`,
            // so the last day is included whole.
            const QDate from = std::max(month, model_.period.first);
            const QDate to = std::min(month.addMonths(1).addDays(-1), model_.period.last);
            const double x0 = layout_.dateX(from);
            const double x1 = layout_.dateX(to.addDays(1));
            QString name = monthNames().value(month.month() - 1);
            if (severalYears) name += QLatin1Char(' ') + QString::number(month.year());
            p_.setPen(kTextColour);
            // The name stays in view while any part of its month is.
            const QRectF box(std::max(x0, body_.left()), 0, std::min(x1, body_.right()) - std::max(x0, body_.left()),
                             h);
            drawText(p_, box.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
            p_.setPen(QPen(kSecondaryTextColour, 0));
            p_.drawLine(QPointF(x0, 0), QPointF(x0, h + m_.dayRowHeight));
        }
    }

    // A month or a quarter: the number of each day, weekends shaded.
    void drawDayNumbers() {
        const double y = m_.monthRowHeight;
        const double h = m_.dayRowHeight;
        setFont(p_, 10);
        for (int day = days_.first; day <= days_.last; ++day) {
            const QRectF box(dayLeft(day), y, ppd(), h);
            if (isWeekend(dayDate(day))) p_.fillRect(box, kWeekendColour);
            // The pen is set anew for each day because the cell's edge below leaves it grey.
            p_.setPen(kTextColour);
            p_.drawText(box, Qt::AlignCenter, QString::number(dayDate(day).day()));
            p_.setPen(QPen(kGridColour, 0));
            p_.drawLine(box.topLeft(), box.bottomLeft());
        }
    }

    // A year: each week begins with a mark and its number; weekends shaded.
    void drawWeeks() {
        const double y = m_.monthRowHeight;
        const double h = m_.dayRowHeight;
        setFont(p_, 9);
        // All the shading is done before any number. A number's box starts 1 pixel into Monday and
        // is five days wide, so it reaches into Saturday, whose shading would otherwise come
        // later.
        for (int day = days_.first; day <= days_.last; ++day) {
            const QDate date = dayDate(day);
            if (isWeekend(date)) p_.fillRect(QRectF(dayLeft(day), y, ppd(), h), kWeekendColour);
        }
        for (int day = days_.first; day <= days_.last; ++day) {
            const QDate date = dayDate(day);
            if (date.dayOfWeek() != 1) continue;
            p_.setPen(QPen(kSecondaryTextColour, 0));
            p_.drawLine(QPointF(dayLeft(day), y + h / 2), QPointF(dayLeft(day), y + h));
            p_.setPen(kTextColour);
            p_.drawText(QRectF(dayLeft(day) + 1, y, ppd() * 5, h), Qt::AlignVCenter | Qt::AlignLeft,
                        QString::number(date.weekNumber()));
        }
    }

    // One number for each day of the period: for the current line's department, or for the whole
    // schedule when no line is current.
    const std::vector<int>& counts() const {
        return department_ >= 0 ? model_.departments[static_cast<size_t>(department_)].awayPerDay : model_.awayPerDay;
    }

    // How many of the shown department may be away; -1 without a limit or a department.
    int allowed() const {
        // A limit of 0 is a real one, so callers test for >= 0 rather than for non-zero.
        if (!marks_.limit.isSet() || department_ < 0) return -1;
        return marks_.limit.allowed(model_.departments[static_cast<size_t>(department_)].people);
    }

    // How many are away each day; days on which a whole branch is away in
    // red; the department's limit as a line.
    void drawCounts() {
        const std::vector<int>& away = counts();
        const double top = m_.monthRowHeight + m_.dayRowHeight;
        const double h = m_.countsHeight;
        p_.setPen(QPen(kGridColour, 0));
        p_.drawLine(QPointF(body_.left(), top), QPointF(body_.right(), top));
        if (days_.isEmpty()) return;
        const int limit = allowed();
        // The tallest value is sought over the whole period, not just the days in view, so bars
        // keep their height while scrolling. The limit takes part so that its line fits as well,
        // and the floor of 1 prevents division by zero when nobody is away.
        int highest = std::max(1, limit);
        for (int n : away) highest = std::max(highest, n);
        // With a height of 46 and at most 8 away, each person is 5 pixels. The tallest bar stops 5
        // pixels below the top of the row, leaving room for the red strip.
        const double scale = (h - 6) / highest;
        // Indexed from the first day drawn, not from the start of the period.
        std::vector<bool> wholeBranch(static_cast<size_t>(days_.size()), false);
        for (const DayRange& range : model_.wholeBranchAway) {
            // Cut to the days drawn before narrowing: a range may end millions of days away.
            const qint64 from = std::max<qint64>(days_.first, model_.period.first.daysTo(range.first));
            const qint64 to = std::min<qint64>(days_.last, model_.period.first.daysTo(range.last));
            // With days 100 to 130 in view, a range over days 90 to 105 marks 100 to 105, which
            // are entries 0 to 5. A range wholly out of view gives `from` above `to` and marks
            // nothing.
            for (qint64 day = from; day <= to; ++day) wholeBranch[static_cast<size_t>(day - days_.first)] = true;
        }
        setFont(p_, 9);
        const double bottom = top + h - 1;
        for (int day = days_.first; day <= days_.last; ++day) {
            // Days past the end of the counts are taken as nobody away.
            const int n = day < static_cast<int>(away.size()) ? away[static_cast<size_t>(day)] : 0;
            const bool red = wholeBranch[static_cast<size_t>(day - days_.first)];
            const QColor colour = red ? kWholeBranchColour : kCountColour;
            // The strip does not depend on the count: the ranges belong to the whole model, so a
            // day can be red while the shown department has nobody away.
            if (red) p_.fillRect(QRectF(dayLeft(day), top + 1, ppd(), 3), kWholeBranchColour);
            if (n > 0)
                p_.fillRect(QRectF(dayLeft(day), bottom - n * scale, std::max(1.0, ppd() - 1), n * scale), colour);
            if (ppd() >= kDayNumbersFrom && n > 0) {
                p_.setPen(red ? kWholeBranchColour : kTextColour);
                p_.drawText(QRectF(dayLeft(day), top + 4, ppd(), 12), Qt::AlignCenter, QString::number(n));
            }
        }
        if (limit >= 0) {
            p_.setPen(QPen(kLimitColour, 2, Qt::DashLine));
            // Uses the bars' scale, so a bar that rises above the line is over the limit.
            const double y = bottom - limit * scale;
            p_.drawLine(QPointF(dayLeft(days_.first), y), QPointF(dayLeft(days_.last + 1), y));
        }
    }

    // The legend, and whose absences the counts are.
    void drawCorner() {
        const double half = m_.leftColumnWidth / 2.0;
        setFont(p_, 11);
        const AbsenceKind kinds[] = {AbsenceKind::Planned, AbsenceKind::Actual, AbsenceKind::Additional,
                                     AbsenceKind::Postponed};
        for (int i = 0; i < 4; ++i) {
            // Two kinds to a row: the first row as high as the months, the second as the days.
            const int column = i % 2;
            const bool secondRow = i >= 2;
            // At a column width of 400 the second swatch starts at 206 and its name runs from 226
            // to 398, so a long name is elided before the edge.
            const double x = 6 + column * half;
            const double y = secondRow ? m_.monthRowHeight : 0.0;
            const double rowHeight = secondRow ? m_.dayRowHeight : m_.monthRowHeight;
            p_.fillRect(QRectF(x, y + rowHeight / 2 - 4, 14, 8), absenceKindColour(kinds[i]));
            p_.setPen(kTextColour);
            drawText(p_, QRectF(x + 20, y, half - 28, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     absenceKindName(kinds[i]));
        }
        const double top = m_.monthRowHeight + m_.dayRowHeight;
        // Chooses by the same department as counts(), so the caption matches the bars beside it.
        QString whose = QStringLiteral("В отпуске: ") +
                        (department_ >= 0 ? departmentTitle(model_.departments[static_cast<size_t>(department_)].name)
                                          : QStringLiteral("весь график"));
        p_.setPen(kTextColour);
        drawText(p_, QRectF(6, top, m_.leftColumnWidth - 12, m_.countsHeight / 2.0), Qt::AlignVCenter | Qt::AlignLeft,
                 whose);
        // Each note appears only when its mark can: the dashed line needs a limit and a
        // department, the red needs a range somewhere in the model, even if it is out of view.
        // With neither, the line is blank.
        QStringList notes;
        if (allowed() >= 0) notes << QStringLiteral("не более %1 (пунктир)").arg(allowed());
        if (!model_.wholeBranchAway.empty()) notes << QStringLiteral("красным: в отпуске вся позиция ШР");
        p_.setPen(kSecondaryTextColour);
        drawText(p_, QRectF(6, top + m_.countsHeight / 2.0, m_.leftColumnWidth - 12, m_.countsHeight / 2.0),
                 Qt::AlignVCenter | Qt::AlignLeft, notes.join(QStringLiteral("; ")));
    }

    QPainter& p_;
    const ChartLayout& layout_;
    const ChartModel& model_;
    const ChartMetrics& m_;
    const ChartMarks& marks_;
    const QRectF body_;
    // Both spans include their last index.
    const IndexSpan days_;
    const IndexSpan items_;
    const int department_;
};

}  // namespace

// Bars and legend both take their colours from here, so they agree. The switch has no default,
// which lets compilers warn when a new kind is not handled.
QColor absenceKindColour(AbsenceKind kind) {
    switch (kind) {
        case AbsenceKind::Planned:
            return QColor(66, 133, 244);
        case AbsenceKind::Actual:
            return QColor(52, 168, 83);
        case AbsenceKind::Additional:
            return QColor(245, 166, 35);
        case AbsenceKind::Postponed:
            return QColor(156, 39, 176);
    }
    // Reached only by a value outside the cases above.
    return Qt::gray;
}

void paintChart(QPainter& painter, const ChartLayout& layout, const ChartMarks& marks, const QRectF& body) {
    ChartDrawing(painter, layout, marks, body).draw();
}

int paintChartPages(QPagedPaintDevice& device, const ChartLayout& layout, const ChartMarks& marks) {
    QPainter painter(&device);
    // The painter is inactive when the device could not be opened for drawing; no page is made
    // then.
    if (!painter.isActive()) return 0;
    // At 1200 dots an inch the scale is 12.5, so a device 9600 dots wide holds 768 chart pixels.
    // Pages are split in chart pixels, and the painter is scaled by the same factor to fill the
    // paper.
    const double scale = device.logicalDpiX() / 96.0;
    const std::vector<ChartPage> pages = chartPages(layout, device.width() / scale, device.height() / scale);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Starting the painter has already opened the first page, so a new one is needed only
        // between pages.
        if (i > 0) device.newPage();
        // Without saving and restoring, the scale would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintChart(painter, layout, marks, pages[i].body);
        painter.restore();
    }
    return static_cast<int>(pages.size());
}

}  // namespace vdm::vacplan
