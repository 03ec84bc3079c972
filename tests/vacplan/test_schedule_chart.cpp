// The schedule as a chart: where days, lines and bars lie for each zoom, what
// a viewport holds, how a whole chart is cut into pages; the window over a
// schedule from the rows workspace, its editing, its pictures and pages.

#include "tests/vacplan/VacplanWindowsFixture.h"

#include "common/ui/DateField.h"
#include "common/ui/LookupTree.h"
#include "vacplan/ui/ChartFiles.h"
#include "vacplan/ui/ChartLayout.h"
#include "vacplan/ui/ChartPainter.h"
#include "vacplan/ui/ChartView.h"
#include "vacplan/ui/ScheduleChartWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <set>

using namespace vdm;
using namespace vdm::vacplan;
using namespace vdm::test;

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

// One department of `count` lines, each planned for two weeks a week later
// than the one before.
ChartModel tallModel(int count) {
    ChartModel model;
    model.period = {d(2026, 1, 1), d(2026, 12, 31)};
    for (int i = 0; i < count; ++i) {
        ChartLine line;
        line.rowId = 100 + i;
        line.fio = QStringLiteral("Сотрудник %1").arg(i);
        line.position = QStringLiteral("Оператор");
        const QDate start = d(2026, 1, 5).addDays(7 * (i % 50));
        line.bars = {{AbsenceKind::Planned, start, start.addDays(13)}};
        model.lines.push_back(line);
    }
    model.departments = {{QStringLiteral("Цех"), 0, count, count, std::vector<int>(365, 1)}};
    model.awayPerDay = std::vector<int>(365, 1);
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
    const ChartLayout layout(model,
                             ChartZoom::Year);  // 4 pixels a day, 1,460 across
    const ChartMetrics& m = layout.metrics();
    struct Case {
        double pageWidth, pageHeight;
        int across, down;
        std::vector<int> columnStarts;  // days; empty: not checked
    };
    const Case cases[] = {
        {m.leftColumnWidth + 4.0 * 365, m.topHeight() + 7.0 * m.lineHeight, 1, 1, {0}},
        // 170 days a page: January to May, June to October, November and December.
        {m.leftColumnWidth + 4.0 * 170 + 3, m.topHeight() + 3.0 * m.lineHeight + 5, 3, 3, {0, 151, 304}},
        // 40 days a page: January, February, March, ... (a month is more than half a page).
        {m.leftColumnWidth + 4.0 * 40, m.topHeight() + 7.0 * m.lineHeight, 12, 1, {0, 31, 59, 90}},
        // 100 days a page: 01.01-31.03, 01.04-30.06, ... quarters.
        {m.leftColumnWidth + 4.0 * 100, m.topHeight() + 7.0 * m.lineHeight, 4, 1, {0, 90, 181, 273}},
        {m.leftColumnWidth + 1.0, m.topHeight() + 1.0, 365, 7, {}},  // too small: a day and an item a page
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
        for (size_t i = 0; i < c.columnStarts.size(); ++i)
            EXPECT_DOUBLE_EQ(pages[i].body.left(), layout.dayX(c.columnStarts[i])) << i;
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

// The view scrolls over exactly the body beside the fixed left column and
// top, and its points lead back to the lines and days drawn there.
TEST(ChartView, ScrollsOverTheBodyAndFindsTheLineUnderAPoint) {
    ChartView view;
    view.resize(900, 400);
    view.show();
    view.setModel(tallModel(200));
    const ChartLayout& layout = view.layout();
    const ChartMetrics& m = layout.metrics();
    const QSize port = view.viewport()->size();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), layout.bodyWidth() - (port.width() - m.leftColumnWidth));
    EXPECT_EQ(view.verticalScrollBar()->maximum(), layout.bodyHeight() - (port.height() - m.topHeight()));
    view.verticalScrollBar()->setValue(1000);
    view.horizontalScrollBar()->setValue(300);
    const QRectF inView = view.bodyInView();
    const IndexSpan lines = layout.linesIn(inView.top(), inView.bottom());
    EXPECT_EQ(lines.first, layout.lineAtY(1000));
    EXPECT_LE(lines.size(), port.height() / m.lineHeight + 2);
    for (int line : {lines.first, (lines.first + lines.last) / 2, lines.last}) {
        const int day = layout.dayAt(inView.left() + 10);
        const QPoint at = view.pointOf(line, day);
        EXPECT_TRUE(view.viewport()->rect().contains(at)) << line;
        EXPECT_EQ(view.lineAt(at), line);
        EXPECT_EQ(view.lineAt(QPoint(5, at.y())), line);  // the left column too
    }
    EXPECT_EQ(view.lineAt(QPoint(500, m.topHeight() - 1)), -1);  // the top
}

TEST(ChartView, KeysScrollAndZoom) {
    ChartView view;
    view.resize(900, 400);
    view.show();
    view.setModel(tallModel(200));
    QScrollBar* across = view.horizontalScrollBar();
    QScrollBar* down = view.verticalScrollBar();
    const int week = static_cast<int>(pixelsPerDay(ChartZoom::Year) * 7);
    const int line = view.layout().metrics().lineHeight;
    struct Case {
        Qt::Key key;
        int across, down;  // after the key, from (100, 100)
    };
    const Case cases[] = {
        {Qt::Key_Right, 100 + week, 100},
        {Qt::Key_Left, 100 - week, 100},
        {Qt::Key_Down, 100, 100 + line},
        {Qt::Key_Up, 100, 100 - line},
        {Qt::Key_PageDown, 100, 100 + down->pageStep()},
        {Qt::Key_PageUp, 100, 0},
        {Qt::Key_Home, 0, 0},
        {Qt::Key_End, 100, down->maximum()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        across->setValue(100);
        down->setValue(100);
        QTest::keyClick(&view, c.key);
        EXPECT_EQ(across->value(), c.across);
        EXPECT_EQ(down->value(), c.down);
    }
    // Zooming in keeps the day in the middle of the view there.
    across->setValue(600);
    const QRectF before = view.bodyInView();
    const int middleDay = view.layout().dayAt(before.center().x());
    QSignalSpy zooms(&view, &ChartView::zoomChanged);
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_EQ(view.zoom(), ChartZoom::Quarter);
    EXPECT_EQ(zooms.count(), 1);
    EXPECT_NEAR(view.layout().dayAt(view.bodyInView().center().x()), middleDay, 1);
    QTest::keyClick(&view, Qt::Key_Plus);
    EXPECT_EQ(view.zoom(), ChartZoom::Month);
    QTest::keyClick(&view, Qt::Key_Minus);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_EQ(view.zoom(), ChartZoom::Year);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(),
              view.layout().bodyWidth() - static_cast<int>(view.bodyInView().width()));
}

// A double-click on a line (in the body or the left column) asks to edit
// that line and makes it current; on a heading it asks nothing. Hovering
// names the line's employee and the dates of the bar under the pointer.
TEST(ChartView, DoubleClickAndHoverFindTheirLine) {
    ChartView view;
    view.resize(1600, 600);
    view.show();
    view.setModel(yearModel());
    QSignalSpy activated(&view, &ChartView::lineActivated);
    const ChartLayout& layout = view.layout();
    const int july1 = int(d(2026, 1, 1).daysTo(d(2026, 7, 1)));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.pointOf(0, july1 + 3));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, view.pointOf(3, 0).y()));
    const QPoint heading(400,
                         static_cast<int>(layout.itemY(layout.itemOfHeading(1))) + layout.metrics().topHeight() + 5);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, heading);
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated[0][0].toInt(), 0);
    EXPECT_EQ(activated[1][0].toInt(), 3);
    EXPECT_EQ(view.currentLine(), 3);

    const QRectF actual = layout.barRect(1, view.model().lines[1].bars[1]);
    const QPoint overActual(static_cast<int>(actual.center().x()) + layout.metrics().leftColumnWidth,
                            static_cast<int>(actual.center().y()) + layout.metrics().topHeight());
    EXPECT_EQ(view.toolTipAt(overActual),
              QStringLiteral("Борисов Борис\nДолжность 12\nФакт: с 09.03.2026 по 22.03.2026"));
    EXPECT_EQ(view.toolTipAt(heading), QString());
}

// A new model (after an edit) keeps the scroll position and the current
// line, found again by its row.
TEST(ChartView, ANewModelKeepsThePlaceAndTheCurrentRow) {
    ChartView view;
    view.resize(900, 400);
    view.show();
    view.setModel(tallModel(200));
    view.verticalScrollBar()->setValue(1500);
    view.horizontalScrollBar()->setValue(200);
    view.setCurrentLine(80);  // row 180
    ChartModel changed = tallModel(200);
    std::swap(changed.lines[80], changed.lines[81]);
    view.setModel(changed);
    EXPECT_EQ(view.verticalScrollBar()->value(), 1500);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 200);
    EXPECT_EQ(view.currentLine(), 81);
}

// What is drawn is where the layout says: each bar's colour at its middle,
// in a drawing of part of the body.
TEST(ChartPainter, DrawsEachBarWhereTheLayoutPutsIt) {
    const ChartModel model = yearModel();
    const ChartLayout layout(model, ChartZoom::Quarter);
    const ChartMetrics& m = layout.metrics();
    const QRectF body(layout.dateX(d(2026, 1, 1)), 0, layout.bodyWidth(), layout.bodyHeight());
    QImage image(static_cast<int>(m.leftColumnWidth + body.width()), static_cast<int>(m.topHeight() + body.height()),
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    ChartMarks marks;
    paintChart(painter, layout, marks, body);
    painter.end();
    int checked = 0;
    for (size_t line = 0; line < model.lines.size(); ++line) {
        for (const AbsenceBar& bar : model.lines[line].bars) {
            const QRectF r = layout.barRect(int(line), bar);
            if (r.isEmpty()) continue;
            const QPoint at(int(r.center().x() + m.leftColumnWidth), int(r.center().y() + m.topHeight()));
            EXPECT_EQ(image.pixelColor(at), absenceKindColour(bar.kind)) << line;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5);
}

// The days a whole branch is away are red in the counts strip as far as they
// lie in the period, however far beyond it they reach (a mistyped year or
// day count).
TEST(ChartPainter, WholeBranchDaysAreRedWithinThePeriodOnly) {
    struct Case {
        const char* name;
        DayRange range;
        std::vector<std::pair<QDate, bool>> red;  // day, drawn red
    };
    const QColor kWholeBranchRed(214, 48, 39);  // the painter's mark above the counts
    const QDate july1 = d(2026, 7, 1);
    const std::vector<Case> cases = {
        {"inside",
         {d(2026, 3, 10), d(2026, 3, 12)},
         {{d(2026, 3, 9), false}, {d(2026, 3, 10), true}, {d(2026, 3, 12), true}, {d(2026, 3, 13), false}}},
        {"from 1900 to 2200", {d(1900, 3, 1), d(2200, 6, 1)}, {{d(2026, 1, 1), true}, {d(2026, 12, 31), true}}},
        {"for the largest day count",
         {july1, july1.addDays(std::numeric_limits<int>::max())},
         {{d(2026, 6, 30), false}, {july1, true}, {d(2026, 12, 31), true}}},
        {"before the period", {d(1900, 3, 1), d(1900, 3, 5)}, {{d(2026, 1, 1), false}, {d(2026, 3, 3), false}}},
        {"after the period", {d(2200, 3, 1), d(2200, 3, 5)}, {{d(2026, 12, 31), false}, {d(2026, 3, 3), false}}},
    };
    for (const Case& c : cases) {
        ChartModel model = yearModel();
        model.wholeBranchAway = {c.range};
        const ChartLayout layout(model, ChartZoom::Quarter);
        const ChartMetrics& m = layout.metrics();
        const QRectF body(0, 0, layout.bodyWidth(), layout.bodyHeight());
        QImage image(static_cast<int>(m.leftColumnWidth + body.width()),
                     static_cast<int>(m.topHeight() + body.height()), QImage::Format_RGB32);
        QPainter painter(&image);
        paintChart(painter, layout, ChartMarks(), body);
        painter.end();
        for (const auto& [day, expected] : c.red) {
            const QPoint at(int(m.leftColumnWidth + layout.dateX(day) + layout.pixelsPerDay() / 2),
                            m.monthRowHeight + m.dayRowHeight + 2);
            EXPECT_EQ(image.pixelColor(at) == kWholeBranchRed, expected)
                << c.name << " " << day.toString(Qt::ISODate).toStdString();
        }
    }
}

// The file a chart goes to: its ending decides, else the dialog's filter.
TEST(ChartFiles, TheEndingOrTheFilterDecidesTheFormat) {
    struct Case {
        QString chosen, filter, path;
        bool pdf;
    };
    const Case cases[] = {
        {QStringLiteral("/t/a.png"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("/t/a.png"), false},
        {QStringLiteral("/t/a.PDF"), QStringLiteral("PNG (*.png)"), QStringLiteral("/t/a.PDF"), true},
        {QStringLiteral("/t/a"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("/t/a.pdf"), true},
        {QStringLiteral("/t/a.b"), QStringLiteral("PNG (*.png)"), QStringLiteral("/t/a.b.png"), false},
        {QStringLiteral("/t/a"), QString(), QStringLiteral("/t/a.png"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chartFilePath(c.chosen, c.filter), c.path);
        EXPECT_EQ(isPdfPath(c.path), c.pdf) << c.path.toStdString();
    }
}

// A picture of a chart too large for memory is not made; the message says
// to take PDF, and no file is left.
TEST(ChartFiles, APictureTooLargeIsRefusedWithoutAFile) {
    const ChartModel model = tallModel(5000);
    const ChartLayout layout(model, ChartZoom::Quarter);
    const QSize size = wholeChartSize(layout);
    ASSERT_GT(qint64(size.width()) * size.height(), kLargestPicture);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.png"));
    EXPECT_TRUE(writeChartPicture(path, layout, ChartMarks()).contains(QStringLiteral("PDF")));
    EXPECT_FALSE(QFile::exists(path));
}

// The text of each page of a PDF as poppler's pdftotext reads it.
QStringList pdfPages(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Schedule 1 of the window fixture with dates: row 1 (the turner, "Цех")
// planned from 01.07.2026 for 14 days and taken from 06.07.2026; row 2 (the
// accountant, "Бухгалтерия") from 02.03.2026 for 28 days; row 3, the
// accountant again on the turner's position, without dates.
class ChartWindow : public VacplanWindows {
protected:
    void SetUp() override {
        VacplanWindows::SetUp();
        t.fill(QStringLiteral(
            "UPDATE OTP_GRAF_STR SET OTDEL='Цех', DOLJN='Токарь', COUNT_DAY=14, PLAN_DATE='01.07.2026', "
            "FAKT_DATE='06.07.2026' WHERE ID=1;"
            "UPDATE OTP_GRAF_STR SET OTDEL='Бухгалтерия', DOLJN='Бухгалтер', COUNT_DAY=28, PLAN_DATE='02.03.2026' "
            "WHERE ID=2;"
            "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, OTDEL, DOLJN) VALUES "
            "(3, 1, 3, 2, 'Борисова Анна', 'Цех', 'Токарь')"));
        selectSchedule(1);
    }
    // Runs `body` in the chart window that the workspace's "Диаграмма" opens.
    void inChart(const std::function<void(ScheduleChartWindow&, ChartView&)>& body, QString* message = nullptr) {
        inWindowOf(
            "ChartButton",
            [&](QWidget* w) {
                EXPECT_EQ(w->objectName(), QStringLiteral("ScheduleChart"));
                auto* window = qobject_cast<ScheduleChartWindow*>(w);
                ASSERT_TRUE(window);
                body(*window, *child<ChartView>(w, QStringLiteral("ChartView")));
            },
            message);
    }
    static int lineOfRow(const ChartView& view, int rowId) {
        const auto& lines = view.model().lines;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rowId == rowId) return static_cast<int>(i);
        ADD_FAILURE() << "no line of row " << rowId;
        return -1;
    }
    static std::vector<int> rowsShown(const ChartView& view) {
        std::vector<int> ids;
        for (const ChartLine& line : view.model().lines) ids.push_back(line.rowId);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Double-clicks the line of `rowId` and runs `inEditor` in the editor that opens.
    static void editByDoubleClick(ChartView& view, int rowId, const std::function<void(QWidget*)>& inEditor) {
        const int line = lineOfRow(view, rowId);
        const AbsenceBar& bar = view.model().lines.at(size_t(line)).bars.at(0);
        ModalScript editor;
        editor.then(inEditor);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {},
                           view.pointOf(line, view.model().period.indexOf(bar.first)));
        EXPECT_TRUE(editor.finished());
    }
    QDate storedPlanDate(int rowId) {
        return t.db()
            .query(QStringLiteral("SELECT PLAN_DATE FROM OTP_GRAF_STR WHERE ID=?"), {rowId})
            .first()
            .at(0)
            .toDate();
    }
};

// "Диаграмма" (toolbar and context menu) shows the current schedule's rows
// under the ticked filters, over the schedule's year; without a current
// schedule it does nothing.
TEST_F(ChartWindow, TheWorkspaceOpensTheChartOfTheCurrentScheduleUnderItsFilters) {
    auto* positions = mainControl<ui::LookupTree>("dxLookupTreeView1");
    positions->showPopup();
    positions->setCurrentId(2);  // the workshop: positions 2 and 3
    positions->hidePopup();
    ASSERT_TRUE(mainControl<QCheckBox>("cxCheckBox2")->isChecked());
    inChart([](ScheduleChartWindow&, ChartView& view) {
        EXPECT_EQ(rowsShown(view), (std::vector<int>{1, 3}));
        EXPECT_EQ(view.model().period.first, QDate(2026, 1, 1));
        EXPECT_EQ(view.model().period.last, QDate(2026, 12, 31));
        EXPECT_EQ(view.zoom(), ChartZoom::Year);
    });
    mainControl<QCheckBox>("cxCheckBox2")->setChecked(false);
    inWindowOpenedBy(
        [&] { trigger("NChart"); },
        [](QWidget* w) {
            EXPECT_EQ(rowsShown(*child<ChartView>(w, QStringLiteral("ChartView"))), (std::vector<int>{1, 2, 3}));
        });
    // The month schedule "Май" opens on its month.
    selectSchedule(2);
    inChart([](ScheduleChartWindow& window, ChartView& view) {
        EXPECT_TRUE(view.model().lines.empty());
        EXPECT_EQ(view.model().period.first, QDate(2026, 5, 1));
        EXPECT_EQ(view.zoom(), ChartZoom::Month);
        EXPECT_EQ(child<QComboBox>(&window, QStringLiteral("ZoomBox"))->currentText(), QStringLiteral("Месяц"));
    });

    scheduleGrid().setRows(db::Rows());
    ModalScript none;
    none.then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    clickMain("ChartButton");
    EXPECT_EQ(none.remaining(), 1);
}

// A double-click on a line opens the entry editor of that row; after a save
// the chart shows the bar at its new dates and stays where it was.
TEST_F(ChartWindow, ADoubleClickEditsThatRowAndTheBarFollowsTheSave) {
    inChart([&](ScheduleChartWindow&, ChartView& view) {
        view.resize(1200, 600);
        view.horizontalScrollBar()->setValue(120);
        const int scrolled = view.horizontalScrollBar()->value();
        ASSERT_GT(scrolled, 0);
        editByDoubleClick(view, 2, [](QWidget* editor) {
            EXPECT_EQ(editor->objectName(), QStringLiteral("EditOtp"));
            EXPECT_EQ(child<QLabel>(editor, QStringLiteral("LabelFio"))->text(), QStringLiteral("Борисова Анна"));
            EXPECT_EQ(child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"))->date(), QDate(2026, 3, 2));
            child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"))->setDate(QDate(2026, 8, 3));
            click(editor, "cxButton1");
        });
        EXPECT_EQ(storedPlanDate(2), QDate(2026, 8, 3));
        const int line = lineOfRow(view, 2);
        const AbsenceBar& bar = view.model().lines.at(size_t(line)).bars.at(0);
        EXPECT_EQ(bar.kind, AbsenceKind::Planned);
        EXPECT_EQ(bar.first, QDate(2026, 8, 3));
        EXPECT_DOUBLE_EQ(view.layout().barRect(line, bar).left(), view.layout().dateX(QDate(2026, 8, 3)));
        EXPECT_EQ(view.horizontalScrollBar()->value(), scrolled);
        EXPECT_EQ(view.currentLine(), line);
    });
    EXPECT_EQ(storedPlanDate(1), QDate(2026, 7, 1));  // the other rows are as they were
    // The workspace's rows follow the change too.
    ASSERT_TRUE(rowsGrid().selectWhere(QStringLiteral("ID"), 2));
    EXPECT_EQ((*rowsGrid().currentRow())[u"PLAN_DATE"].toDate(), QDate(2026, 8, 3));
}

// A user who may only look sees the row in the editor but cannot save it.
TEST_F(ChartWindow, AViewerDoubleClickingChangesNothing) {
    reopenAs(kViewer);
    selectSchedule(1);
    inChart([&](ScheduleChartWindow&, ChartView& view) {
        editByDoubleClick(view, 1, [](QWidget* editor) {
            EXPECT_EQ(editor->objectName(), QStringLiteral("EditOtp"));
            EXPECT_FALSE(child<QPushButton>(editor, QStringLiteral("cxButton1"))->isEnabled());
            child<ui::DateField>(editor, QStringLiteral("cxDateEdit1"))->setDate(QDate(2026, 9, 1));
            QTest::keyClick(child<QPushButton>(editor, QStringLiteral("cxButton1")), Qt::Key_Return);
            if (editor->isVisible()) static_cast<QDialog*>(editor)->reject();
        });
        const AbsenceBar& bar = view.model().lines.at(size_t(lineOfRow(view, 1))).bars.at(0);
        EXPECT_EQ(bar.first, QDate(2026, 7, 1));
    });
    EXPECT_EQ(storedPlanDate(1), QDate(2026, 7, 1));
}

// "Сохранить как PNG/PDF": the whole chart as a picture of its full size, or
// as A4 landscape pages across (and down) with the names on every page; the
// same pages go to the printer.
TEST_F(ChartWindow, TheWholeChartGoesToAPictureToPdfPagesAndToThePrinter) {
    QTemporaryDir folder;
    inChart([&](ScheduleChartWindow& window, ChartView& view) {
        int dialogs = 0;
        QString answer;
        window.chooseChartFile = [&](QFileDialog& dialog) {
            ++dialogs;
            EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveChartDialog"));
            return answer;
        };
        answer = folder.filePath(QStringLiteral("chart.png"));
        click(&window, "SaveChartButton");
        QImageReader picture(answer);
        EXPECT_EQ(picture.format(), QByteArray("png"));
        EXPECT_EQ(picture.size(), wholeChartSize(view.layout()));
        EXPECT_FALSE(picture.read().isNull());

        // The year at 4 pixels a day takes two pages across (January to
        // June, July to December); at 48 a day, a page holds half a month.
        const QRect page = chartPageLayout().paintRectPixels(96);
        int monthPages = 0;
        for (ChartZoom zoom : {ChartZoom::Year, ChartZoom::Month}) {
            child<QComboBox>(&window, QStringLiteral("ZoomBox"))->setCurrentIndex(static_cast<int>(zoom));
            ASSERT_EQ(view.zoom(), zoom);
            const auto expected = chartPages(view.layout(), page.width(), page.height());
            if (zoom == ChartZoom::Year) {
                ASSERT_EQ(expected.size(), 2u);
                EXPECT_DOUBLE_EQ(expected[1].body.left(), view.layout().dateX(QDate(2026, 7, 1)));
            } else {
                monthPages = static_cast<int>(expected.size());
                EXPECT_GT(monthPages, 20);
            }
            answer = folder.filePath(QStringLiteral("chart%1.pdf").arg(int(zoom)));
            click(&window, "SaveChartButton");
            const QStringList pages = pdfPages(answer);
            EXPECT_EQ(pages.size(), static_cast<int>(expected.size()));
            for (const QString& page : pages) {
                EXPECT_TRUE(page.contains(QStringLiteral("Д'Артаньян Шарль"))) << page.toStdString();
                EXPECT_TRUE(page.contains(QStringLiteral("Бухгалтерия")));
            }
        }
        EXPECT_EQ(dialogs, 3);

        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        window.confirmPrint = [&](QPrintDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("PrintChartDialog"));
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(printed);
            return true;
        };
        click(&window, "PrintChartButton");
        const QStringList pages = pdfPages(printed);
        EXPECT_EQ(pages.size(), monthPages);
        for (const QString& page : pages) EXPECT_TRUE(page.contains(QStringLiteral("Борисова Анна")));
    });
}

// The clerk works the window with the keyboard alone: the chart has the
// focus when it opens, + and - zoom (the zoom box follows), Tab runs through
// the zoom box and the buttons back to the chart, and Escape closes.
TEST_F(ChartWindow, TheKeyboardAloneReachesEverything) {
    inChart([](ScheduleChartWindow& window, ChartView& view) {
        EXPECT_EQ(window.focusWidget(), &view);
        auto* zoomBox = child<QComboBox>(&window, QStringLiteral("ZoomBox"));
        QTest::keyClick(&view, Qt::Key_Plus);
        EXPECT_EQ(zoomBox->currentText(), QStringLiteral("Квартал"));
        QTest::keyClick(&view, Qt::Key_Minus);
        EXPECT_EQ(zoomBox->currentText(), QStringLiteral("Год"));
        QStringList order;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            order << window.focusWidget()->objectName();
        }
        EXPECT_EQ(order, (QStringList{QStringLiteral("ZoomBox"), QStringLiteral("SaveChartButton"),
                                      QStringLiteral("PrintChartButton"), QStringLiteral("CloseChartButton"),
                                      QStringLiteral("ChartView")}));
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
}

// Schedules a chart meets besides the usual: empty, without any planned
// date, a month the list does not know, dates centuries away from the
// period and day counts of two thousand million. Each opens on a period of
// at most ten years, scrolls, zooms, hovers and goes whole to a picture and
// to PDF pages.
TEST_F(ChartWindow, UnusualSchedulesAreShownAndSavedWhole) {
    t.fill(QStringLiteral(
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (11, 3, '2027', 0, '11');"
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (12, 3, '2026', 0, '12');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, OTDEL) VALUES (20, 12, 3, 1, 'Без дат', "
        "'Цех');"
        "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO) VALUES (21, 12, 4, 2, 'Без отдела');"
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (13, 3, 'Маи', 1, '13');"
        "INSERT INTO OTP_GRAF_H (ID, ORG_ID, FOR_YEAR, IS_YEAR, DOC_NUM) VALUES (14, 3, '2026', 0, '14');"));
    for (int schedule : {13, 14}) {
        t.fill(QStringLiteral(
                   "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, OTDEL, PLAN_DATE, COUNT_DAY) "
                   "VALUES (%10, %1, 4, 2, 'Давний', 'Бухгалтерия', '01.03.1900', 5);"
                   "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, OTDEL, PLAN_DATE, COUNT_DAY) "
                   "VALUES (%11, %1, 4, 2, 'Будущий', 'Бухгалтерия', '01.06.2200', 5);"
                   "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, OTDEL, PLAN_DATE, COUNT_DAY) "
                   "VALUES (%12, %1, 3, 1, 'Бесконечный', 'Цех', '01.07.2026', 2000000000);"
                   "INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, SHTAT_ID, AGENT_ID, FIO, OTDEL, PLAN_DATE, COUNT_DAY) "
                   "VALUES (%13, %1, 3, 3, 'Бесконечная', 'Цех', '01.07.2026', 2147483647)")
                   .arg(schedule)
                   .arg(schedule * 10)
                   .arg(schedule * 10 + 1)
                   .arg(schedule * 10 + 2)
                   .arg(schedule * 10 + 3));
    }
    reopenAs(kClerk);
    struct Case {
        int schedule;
        const char* name;
        QDate first, last;
        int lines;
        int awayOnLastDay;  // of the whole chart
    };
    const Case cases[] = {
        {11, "empty", d(2027, 1, 1), d(2027, 12, 31), 0, 0},
        {12, "no planned dates", d(2026, 1, 1), d(2026, 12, 31), 2, 0},
        {13, "an unknown month: ten years of the bars", d(1900, 3, 1), d(1910, 2, 28), 4, 0},
        {14, "dates and day counts far beyond the year", d(2026, 1, 1), d(2026, 12, 31), 4, 2},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectSchedule(c.schedule);
        inChart([&](ScheduleChartWindow& window, ChartView& view) {
            const ChartModel& model = view.model();
            EXPECT_EQ(model.period.first, c.first);
            EXPECT_EQ(model.period.last, c.last);
            EXPECT_EQ(static_cast<int>(model.lines.size()), c.lines);
            ASSERT_EQ(static_cast<int>(model.awayPerDay.size()), model.period.days());
            EXPECT_EQ(model.awayPerDay.back(), c.awayOnLastDay);
            view.resize(1000, 500);
            for (Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Left,
                                Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Home})
                QTest::keyClick(&view, key);
            for (int line = 0; line < c.lines; ++line) {
                QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.pointOf(line, 3));
                EXPECT_EQ(view.currentLine(), line);
                EXPECT_TRUE(view.toolTipAt(view.pointOf(line, 3)).startsWith(model.lines[size_t(line)].fio));
                view.viewport()->grab();
            }
            QString answer = folder.filePath(QStringLiteral("chart%1.png").arg(c.schedule));
            window.chooseChartFile = [&](QFileDialog&) { return answer; };
            click(&window, "SaveChartButton");
            QImageReader picture(answer);
            EXPECT_EQ(picture.size(), wholeChartSize(view.layout()));
            EXPECT_FALSE(picture.read().isNull());
            answer = folder.filePath(QStringLiteral("chart%1.pdf").arg(c.schedule));
            click(&window, "SaveChartButton");
            const QRect page = chartPageLayout().paintRectPixels(96);
            EXPECT_EQ(pdfPages(answer).size(),
                      static_cast<int>(chartPages(view.layout(), page.width(), page.height()).size()));
        });
    }
}

// The limit last used in "Проверка" (options.ini) is drawn on the counts of
// the current line's department: 50 % of the workshop's two people is one.
// After the chart the workspace keeps its current row.
TEST_F(ChartWindow, TheChecksLimitIsDrawnOnTheCurrentDepartmentsCounts) {
    reopenAs(kClerk, QStringLiteral("check_limit=50%\n"));
    selectSchedule(1);
    ASSERT_TRUE(rowsGrid().selectWhere(QStringLiteral("ID"), 3));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("limit.pdf"));
    inChart([&](ScheduleChartWindow& window, ChartView& view) {
        EXPECT_EQ(view.marks().limit, (DepartmentLimit{DepartmentLimit::Kind::Percent, 50}));
        EXPECT_EQ(view.currentLine(), -1);
        const int line = lineOfRow(view, 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.pointOf(line, 10));
        ASSERT_EQ(view.currentLine(), line);
        window.chooseChartFile = [&](QFileDialog&) { return path; };
        click(&window, "SaveChartButton");
    });
    const QString text = pdfPages(path).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("В отпуске: Цех"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("не более 1"))) << text.toStdString();
    EXPECT_EQ((*rowsGrid().currentRow())[u"ID"].toInt(), 3);
}

}  // namespace
