// The schedule as a chart: where days, lines and bars lie for each zoom, what
// a viewport holds, how a whole chart is cut into pages.

#include "vacplan/ui/ChartLayout.h"

#include <gtest/gtest.h>

#include <QDate>

#include <set>

using namespace vdm::vacplan;

namespace {

QDate d(int year, int month, int day) { return QDate(year, month, day); }

// The year 2026: "Бухгалтерия" with lines 0 and 1, "Цех" with lines 2 to 4.
ChartModel yearModel() {
    ChartModel model;
    model.period = {d(2026, 1, 1), d(2026, 12, 31)};
    auto line = [](int id, const QString& department, const QString& fio, std::vector<AbsenceBar> bars) {
        ChartLine l;
        l.rowId = id;
        l.employeeId = id;
        l.department = department;
        l.position = QStringLiteral("Должность %1").arg(id);
        l.fio = fio;
        l.bars = std::move(bars);
        return l;
    };
    const QString books = QStringLiteral("Бухгалтерия");
    const QString shop = QStringLiteral("Цех");
    model.lines = {
        line(11, books, QStringLiteral("Андреева Анна"), {{AbsenceKind::Planned, d(2026, 7, 1), d(2026, 7, 15)}}),
        line(12, books, QStringLiteral("Борисов Борис"),
             {{AbsenceKind::Planned, d(2026, 3, 2), d(2026, 3, 15)},
              {AbsenceKind::Actual, d(2026, 3, 9), d(2026, 3, 22)}}),
        line(13, shop, QStringLiteral("Васильев Василий"),
             {{AbsenceKind::Planned, d(2025, 12, 25), d(2026, 1, 7)},
              {AbsenceKind::Additional, d(2026, 12, 28), d(2027, 1, 3)}}),
        line(14, shop, QStringLiteral("Григорьева Галина"), {{AbsenceKind::Postponed, d(2027, 2, 1), d(2027, 2, 14)}}),
        line(15, shop, QStringLiteral("Дмитриев Дмитрий"), {}),
    };
    model.departments = {{books, 0, 2, 2, {}}, {shop, 2, 3, 3, {}}};
    return model;
}

TEST(ChartLayout, ItemsAreEachDepartmentsHeadingThenItsLines) {
    const ChartModel model = yearModel();
    const ChartLayout layout(model, ChartZoom::Year);
    using K = ChartItem::Kind;
    const std::vector<ChartItem> expected = {{K::Heading, 0}, {K::Line, 0}, {K::Line, 1}, {K::Heading, 1},
                                             {K::Line, 2},    {K::Line, 3}, {K::Line, 4}};
    ASSERT_EQ(layout.itemCount(), static_cast<int>(expected.size()));
    for (int item = 0; item < layout.itemCount(); ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(layout.itemAt(item), expected[static_cast<size_t>(item)]);
        if (expected[static_cast<size_t>(item)].kind == K::Line) {
            const int line = expected[static_cast<size_t>(item)].index;
            EXPECT_EQ(layout.itemOfLine(line), item);
            EXPECT_EQ(layout.lineAtY(layout.lineY(line) + 1), line);
        } else {
            EXPECT_EQ(layout.itemOfHeading(expected[static_cast<size_t>(item)].index), item);
            EXPECT_EQ(layout.lineAtY(layout.itemY(item) + 1), -1);
        }
    }
    EXPECT_EQ(layout.departmentOfLine(1), 0);
    EXPECT_EQ(layout.departmentOfLine(2), 1);
    EXPECT_EQ(layout.departmentOfLine(4), 1);
    EXPECT_EQ(layout.bodyHeight(), 7 * layout.metrics().lineHeight);
    EXPECT_EQ(layout.itemAtY(-1), -1);
    EXPECT_EQ(layout.itemAtY(layout.bodyHeight()), -1);
}

// Each bar, at each zoom, runs from the left edge of its first day to the
// right edge of its last, cut to the period, in its lane of its line.
TEST(ChartLayout, BarsLieWhereTheirDatesAre) {
    const ChartModel model = yearModel();
    struct Case {
        int line;
        int bar;
        QDate shownFirst;  // invalid: not shown at all
        QDate shownLast;
        bool lowerLane;
    };
    const Case cases[] = {
        {0, 0, d(2026, 7, 1), d(2026, 7, 15), false},
        {1, 0, d(2026, 3, 2), d(2026, 3, 15), false},
        {1, 1, d(2026, 3, 9), d(2026, 3, 22), true},
        {2, 0, d(2026, 1, 1), d(2026, 1, 7), false},     // begins in the year before
        {2, 1, d(2026, 12, 28), d(2026, 12, 31), true},  // ends in the year after
        {3, 0, QDate(), QDate(), false},                 // wholly after the period
    };
    for (ChartZoom zoom : {ChartZoom::Year, ChartZoom::Quarter, ChartZoom::Month}) {
        const ChartLayout layout(model, zoom);
        const double ppd = layout.pixelsPerDay();
        const int h = layout.metrics().lineHeight;
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("zoom %1 line %2 bar %3").arg(int(zoom)).arg(c.line).arg(c.bar).toStdString());
            const QRectF r = layout.barRect(c.line, model.lines[size_t(c.line)].bars[size_t(c.bar)]);
            if (!c.shownFirst.isValid()) {
                EXPECT_TRUE(r.isEmpty());
                continue;
            }
            EXPECT_DOUBLE_EQ(r.left(), d(2026, 1, 1).daysTo(c.shownFirst) * ppd);
            EXPECT_DOUBLE_EQ(r.right(), (d(2026, 1, 1).daysTo(c.shownLast) + 1) * ppd);
            const double lineTop = layout.itemOfLine(c.line) * h;
            EXPECT_GE(r.top(), lineTop);
            EXPECT_LE(r.bottom(), lineTop + h);
            EXPECT_EQ(r.center().y() > lineTop + h / 2.0, c.lowerLane);
            // And back: the days and the line under the bar are its own.
            EXPECT_EQ(layout.dayAt(r.left() + 0.5), int(d(2026, 1, 1).daysTo(c.shownFirst)));
            EXPECT_EQ(layout.dayAt(r.right() - 0.5), int(d(2026, 1, 1).daysTo(c.shownLast)));
            EXPECT_EQ(layout.lineAtY(r.center().y()), c.line);
            EXPECT_EQ(layout.barsAt(c.line, r.center().x(), r.center().y()), std::vector<int>{c.bar});
        }
        EXPECT_EQ(layout.bodyWidth(), static_cast<int>(365 * ppd));
        EXPECT_EQ(layout.dayAt(-0.1), -1);
        EXPECT_EQ(layout.dayAt(365 * ppd), -1);
    }
}

TEST(ChartLayout, ZoomsShowAYearAQuarterAMonthOnAScreenAndStepWithinThem) {
    EXPECT_LT(pixelsPerDay(ChartZoom::Year), pixelsPerDay(ChartZoom::Quarter));
    EXPECT_LT(pixelsPerDay(ChartZoom::Quarter), pixelsPerDay(ChartZoom::Month));
    for (auto [zoom, days] : {std::pair{ChartZoom::Year, 365}, {ChartZoom::Quarter, 91}, {ChartZoom::Month, 31}}) {
        const double width = pixelsPerDay(zoom) * days;
        EXPECT_GT(width, 1200);
        EXPECT_LT(width, 1600);
    }
    EXPECT_EQ(zoomStep(ChartZoom::Year, 1), ChartZoom::Quarter);
    EXPECT_EQ(zoomStep(ChartZoom::Quarter, 1), ChartZoom::Month);
    EXPECT_EQ(zoomStep(ChartZoom::Month, 1), ChartZoom::Month);
    EXPECT_EQ(zoomStep(ChartZoom::Month, -1), ChartZoom::Quarter);
    EXPECT_EQ(zoomStep(ChartZoom::Year, -1), ChartZoom::Year);
}

// A viewport holds the items and days any part of which it shows, no more.
TEST(ChartLayout, AViewportHoldsOnlyWhatItShows) {
    const ChartModel model = yearModel();
    const ChartLayout layout(model, ChartZoom::Quarter);  // 16 pixels a day
    const double h = layout.metrics().lineHeight;
    struct Case {
        double top, bottom;
        IndexSpan items, lines;
    };
    const Case vertical[] = {
        {0, h, {0, 0}, {}},                  // the first heading alone
        {0, h + 1, {0, 1}, {0, 0}},          // and a pixel of the first line
        {h * 2.5, h * 4, {2, 3}, {1, 1}},    // half a line and the next heading
        {h * 3, h * 4, {3, 3}, {}},          // the second heading alone
        {h * 3.5, h * 5.5, {3, 5}, {2, 3}},  // a heading between the lines
        {h * 6, h * 100, {6, 6}, {4, 4}},    // past the end
        {h * 7, h * 9, {}, {}},              // below everything
        {-h * 3, h * 0.5, {0, 0}, {}},       // above the top
        {0, h * 7, {0, 6}, {0, 4}},          // everything
    };
    for (const Case& c : vertical) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.top).arg(c.bottom).toStdString());
        EXPECT_EQ(layout.itemsIn(c.top, c.bottom), c.items);
        EXPECT_EQ(layout.linesIn(c.top, c.bottom), c.lines);
    }
    struct DayCase {
        double left, right;
        IndexSpan days;
    };
    const DayCase across[] = {
        {0, 16, {0, 0}},          {0, 17, {0, 1}},  {8, 40, {0, 2}}, {16 * 364, 16 * 400, {364, 364}},
        {16 * 365, 16 * 400, {}}, {-50, 1, {0, 0}},
    };
    for (const DayCase& c : across) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.left).arg(c.right).toStdString());
        EXPECT_EQ(layout.daysIn(c.left, c.right), c.days);
    }
}

// Pages across and down cover the body once, never cut a day or an item and
// leave room for the left column and the top on each page.
TEST(ChartLayout, PagesCoverTheWholeChartOnce) {
    const ChartModel model = yearModel();
    const ChartLayout layout(model, ChartZoom::Year);  // 4 pixels a day, 1,460 across
    const ChartMetrics& m = layout.metrics();
    struct Case {
        double pageWidth, pageHeight;
        int across, down;
    };
    const Case cases[] = {
        {m.leftColumnWidth + 4.0 * 365, m.topHeight() + 7.0 * m.lineHeight, 1, 1},
        {m.leftColumnWidth + 4.0 * 170 + 3, m.topHeight() + 3.0 * m.lineHeight + 5, 3, 3},
        {m.leftColumnWidth + 1.0, m.topHeight() + 1.0, 365, 7},  // too small: a day and an item a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        const std::vector<ChartPage> pages = chartPages(layout, c.pageWidth, c.pageHeight);
        ASSERT_EQ(pages.size(), size_t(c.across * c.down));
        std::set<std::pair<int, int>> covered;  // (day, item)
        for (const ChartPage& page : pages) {
            if (c.across * c.down > 1) {
                EXPECT_LE(page.body.width(), std::max(c.pageWidth - m.leftColumnWidth, 4.0));
                EXPECT_LE(page.body.height(), std::max(c.pageHeight - m.topHeight(), double(m.lineHeight)));
            }
            const IndexSpan days = layout.daysIn(page.body.left(), page.body.right());
            const IndexSpan items = layout.itemsIn(page.body.top(), page.body.bottom());
            EXPECT_DOUBLE_EQ(page.body.left(), layout.dayX(days.first));
            EXPECT_DOUBLE_EQ(page.body.right(), layout.dayX(days.last + 1));
            EXPECT_DOUBLE_EQ(page.body.top(), layout.itemY(items.first));
            EXPECT_DOUBLE_EQ(page.body.bottom(), layout.itemY(items.last + 1));
            for (int day = days.first; day <= days.last; ++day)
                for (int item = items.first; item <= items.last; ++item)
                    EXPECT_TRUE(covered.insert({day, item}).second) << day << " " << item;
        }
        EXPECT_EQ(covered.size(), size_t(365 * 7));
        if (c.across > 1) {  // read across, then down
            EXPECT_DOUBLE_EQ(pages[1].body.top(), pages[0].body.top());
            EXPECT_GT(pages[1].body.left(), pages[0].body.left());
        }
    }
}

TEST(ChartLayout, TheToolTipNamesTheEmployeeThePositionAndTheDatesUnderThePointer) {
    const ChartModel model = yearModel();
    const ChartLine& line = model.lines[1];
    EXPECT_EQ(chartToolTip(line, {1}), QStringLiteral("Борисов Борис\nДолжность 12\nФакт: с 09.03.2026 по 22.03.2026"));
    EXPECT_EQ(chartToolTip(line, {}), QStringLiteral("Борисов Борис\nДолжность 12\nПлан: с 02.03.2026 по "
                                                     "15.03.2026\nФакт: с 09.03.2026 по 22.03.2026"));
    EXPECT_EQ(chartToolTip(model.lines[4], {}), QStringLiteral("Дмитриев Дмитрий\nДолжность 15"));
}

}  // namespace
