// The shared data grid: filter row matching, shown rows and the current row,
// incremental search, activation, the empty text and the filter row's layout.

#include "common/ui/FilterGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace vdm;
using ui::FilterGrid;
using ui::matchesFilter;
using Kind = FilterGrid::Kind;

namespace {

// Drives the grid with typed keys, clicks and setter calls, and checks which rows stay shown,
// which one is current and what the signals report. Two numberings are in play: an index into the
// rows given to setRows, used by currentIndex, shownIndexes and the signals, and a position in the
// view, which counts shown rows only. viewCurrent turns the second into the first. The Col values
// serve as column numbers, so their order must match gridColumns and the names in makeRows. Layout
// tests run processEvents before they measure, so that pending layout work is done.
enum Col { ID, FIO, OTDEL, PLAN_DATE, COUNT_DAY, IS_MAIN };

// The last flag is false for ID alone, which makes it a column the user does not see but code can
// still read.
QList<FilterGrid::Column> gridColumns() {
    return {
        {"ID", "ID", Kind::Number, false},
        {"fio", "ФИО", Kind::Text, true},  // field names are found without regard to case
        {"OTDEL", "Подразделение", Kind::Text, true},
        {"PLAN_DATE", "План дата", Kind::Date, true},
        {"COUNT_DAY", "Кол-во дней", Kind::Number, true},
        {"IS_MAIN", "Осн", Kind::Check, true},
    };
}

// Each inner list needs six values in the order of the names here. All rows share one Columns
// object, so names are kept once and not per row.
db::Rows makeRows(const std::vector<std::vector<db::Value>>& values) {
    auto columns =
        std::make_shared<const db::Columns>(QStringList{"ID", "FIO", "OTDEL", "PLAN_DATE", "COUNT_DAY", "IS_MAIN"});
    std::vector<db::Row> rows;
    for (const auto& v : values) rows.emplace_back(columns, v);
    return db::Rows(columns, std::move(rows));
}

// The index of a row is its ID less 10. The values are chosen to tell near matches apart: "Иванов"
// alone, as the start of longer names and in capitals; a timestamp among dates; 28 beside 28.00;
// and NULLs in the date, number and check columns.
db::Rows sampleRows() {
    return makeRows({
        {10, "Иванов Иван", "Бухгалтерия", QDate(2024, 3, 5), 28, 1},
        {11, "Петров Пётр", "Отдел кадров", QDate(2024, 7, 15), 14, 0},
        {12, "ИВАНОВА Мария", "Бухгалтерия", QDateTime(QDate(2024, 3, 20), QTime(0, 0)), db::Decimal{2800, 2}, {}},
        {13, "Сидоров Иван", "Склад", {}, {}, 1},
        {14, "Иванов", "Склад", QDate(2025, 1, 9), 7, 0},
        {15, "Кузнецова Анна", "Отдел кадров", QDate(2024, 12, 31), 21, 1},
    });
}

// Types text the way a keyboard does (QTest::keyClicks drops non-Latin-1 letters).
void type(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // The key code is the capital letter's Unicode value; the letter as typed, with its case,
        // travels in the event's text.
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Index into rows() of the row the view shows as current, -1 when none.
int viewCurrent(const FilterGrid& grid) {
    const QModelIndex at = grid.view()->currentIndex();
    // A view row outside the shown list gives -2, which cannot be mistaken for the -1 of no
    // current row.
    return at.isValid() ? grid.shownIndexes().value(at.row(), -2) : -1;
}

struct Grid {
    FilterGrid grid;
    // Checks every change of the grid's model against the model rules of
    // Qt's views (row counts, indexes, signals); a violation ends the test
    // program with the rule that was broken.
    QAbstractItemModelTester modelTester{grid.view()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    // The model tester is a member initialised before this body runs, so it already watches when
    // the columns and rows are set. It is declared after the grid because it needs the grid's
    // model, and it is therefore destroyed first. The wait is needed because later checks of
    // visibility and positions mean nothing until the window is really on screen.
    Grid() {
        grid.setColumns(gridColumns());
        grid.setRows(sampleRows());
        grid.resize(700, 320);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
};

}  // namespace

TEST(MatchesFilter, PercentCaseAndLeadingText) {
    struct Case {
        const char* cell;
        const char* condition;
        bool match;
    };
    // The text before the first "%" must begin the cell, each later piece must be found after the
    // one before it, and whatever follows the last piece is free. With "%тр%ов", "тр" is found
    // inside "Петров" and "ов" right after it. With "%ётр%ов", "ётр" is the end of the cell, so
    // nothing is left for "ов".
    const Case cases[] = {
        {"Иванов", "Иванов", true},        // exact
        {"Иванов", "Ива", true},           // leading text
        {"Иванов", "ванов", false},        // not from the start
        {"Иванов", "Иванов Иван", false},  // longer than the text
        {"Иванов", "%ван", true},          // fragment anywhere
        {"Иванов", "%ова", false},
        {"Иванов", "%нов", true},       // fragment at the end
        {"Петров Пётр", "П%тр", true},  // "%" in the middle
        {"Петров Пётр", "П%Пё%р", true},
        {"Петров Пётр", "П%х", false},
        {"Петров Пётр", "%ётр%ов", false},  // pieces must come in order
        {"Петров Пётр", "%тр%ов", true},
        {"abXabY", "%ab%Y", true},
        {"Иванов", "иванов", true},  // Cyrillic case, both ways
        {"иванов", "ИВАНОВ", true},
        {"ЁЛКИН", "ёл", true},
        {"Ivanov", "iVAN", true},
        {"Иванов", "", true},  // empty condition
        {"", "", true},
        {"", "%", true},
        {"", "а", false},
        {"Иванов", "%", true},
        {"Иванов", "%%ов", true},
        {"05.03.2024", "05.03", true},  // dates as dd.MM.yyyy text
        {"05.03.2024", "03.2024", false},
        {"05.03.2024", "%03.2024", true},
        {"05.03.2024", "%.03.%24", true},
        {"05.03.2024", "2024", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesFilter(QString::fromUtf8(c.cell), QString::fromUtf8(c.condition)), c.match)
            << c.cell << " / " << c.condition;
}

TEST(FilterGrid, ShowsCellsByKind) {
    Grid g;
    const QAbstractItemModel* model = g.grid.view()->model();
    auto cell = [&](int row, int column, int role) { return model->index(row, column).data(role); };
    EXPECT_EQ(cell(0, FIO, Qt::DisplayRole).toString(), "Иванов Иван");
    EXPECT_EQ(cell(0, PLAN_DATE, Qt::DisplayRole).toString(), "05.03.2024");
    EXPECT_EQ(cell(2, PLAN_DATE, Qt::DisplayRole).toString(), "20.03.2024");  // a timestamp shows its date
    EXPECT_EQ(cell(3, PLAN_DATE, Qt::DisplayRole).toString(), "");            // NULL
    EXPECT_EQ(cell(0, COUNT_DAY, Qt::DisplayRole).toString(), "28");
    // The row holds Decimal{2800, 2}, and the cell keeps both decimal places. A filter on this
    // column therefore sees "28.00" here and "28" in the first row.
    EXPECT_EQ(cell(2, COUNT_DAY, Qt::DisplayRole).toString(), "28.00");
    EXPECT_EQ(cell(3, COUNT_DAY, Qt::DisplayRole).toString(), "");
    EXPECT_TRUE(cell(0, COUNT_DAY, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_FALSE(cell(0, FIO, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_EQ(cell(0, IS_MAIN, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(cell(1, IS_MAIN, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_FALSE(cell(2, IS_MAIN, Qt::CheckStateRole).isValid());  // NULL: no box
    // The box only displays the value; a click must not be able to change it.
    EXPECT_FALSE(model->flags(model->index(0, IS_MAIN)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    EXPECT_EQ(model->headerData(PLAN_DATE, Qt::Horizontal).toString(), "План дата");
    // A check column has a text as well, though the view draws a box. It is what the condition "1"
    // on this column is compared with in the next test.
    EXPECT_EQ(g.grid.cellText(0, IS_MAIN), "1");

    // The hidden column stays hidden, has no filter edit, and its values are readable.
    EXPECT_TRUE(g.grid.view()->isColumnHidden(ID));
    EXPECT_EQ(g.grid.filterEdit(ID), nullptr);
    for (int c = FIO; c <= IS_MAIN; ++c) EXPECT_NE(g.grid.filterEdit(c), nullptr) << c;
    g.grid.setCurrentIndex(3);
    ASSERT_NE(g.grid.currentRow(), nullptr);
    // Asked for as "id" while the rows call it ID; the next line reads the same value by its
    // column number.
    EXPECT_EQ((*g.grid.currentRow())[u"id"].toInt(), 13);
    EXPECT_EQ(g.grid.currentRow()->at(ID).toInt(), 13);

    // The footer shows only while it has text.
    EXPECT_FALSE(g.grid.findChild<QLabel*>("footer")->isVisible());
    g.grid.setFooterText("Всего: 6");
    EXPECT_TRUE(g.grid.findChild<QLabel*>("footer")->isVisible());
    g.grid.setFooterText({});
    EXPECT_FALSE(g.grid.findChild<QLabel*>("footer")->isVisible());
}

TEST(FilterGrid, TypedConditionsNarrowRowsAndMoveTheCurrentRow) {
    struct Case {
        // An index into the rows, like current and the numbers in shown, not a position in the
        // view.
        int start;  // current row before typing
        std::vector<std::pair<int, const char*>> typed;
        QList<int> shown;
        int current;
    };
    // The conditions are applied key by key, so the current row can move in the middle. In the
    // last case row 3 survives "%иван" and "Склад" and stays current; only the "0" in IS_MAIN
    // hides it, and row 4 takes over. In the fifth, row 4 survives "ива" and is hidden by the
    // first letter of "бух", so the current row falls back to 0.
    const std::vector<Case> cases = {
        {2, {{FIO, "ива"}}, {0, 2, 4}, 2},               // current still shown: stays
        {1, {{FIO, "ива"}}, {0, 2, 4}, 0},               // current hidden: first shown
        {5, {{FIO, "Иванов"}}, {0, 2, 4}, 0},            // leading text, any case
        {0, {{FIO, "%иван"}}, {0, 2, 3, 4}, 0},          // fragment anywhere
        {4, {{FIO, "ива"}, {OTDEL, "бух"}}, {0, 2}, 0},  // two conditions: AND
        {5, {{OTDEL, "%кадр"}}, {1, 5}, 5},
        {0, {{PLAN_DATE, "%.03.2024"}}, {0, 2}, 0},  // dates by their text
        {0, {{COUNT_DAY, "2"}}, {0, 2, 5}, 0},       // "28", "28.00", "21"
        {0, {{IS_MAIN, "1"}}, {0, 3, 5}, 0},
        {3, {{FIO, "Смирнов"}}, {}, -1},  // nothing left
        {3, {{FIO, "%иван"}, {OTDEL, "Склад"}, {IS_MAIN, "0"}}, {4}, 4},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // A new grid for every case, so no condition or current row is carried over.
        Grid g;
        g.grid.setCurrentIndex(c.start);
        ASSERT_EQ(g.grid.currentIndex(), c.start);
        // Created after the start row is set, so it records only the moves that the typing causes.
        QSignalSpy changed(&g.grid, &FilterGrid::currentChanged);
        for (const auto& [column, text] : c.typed) type(g.grid.filterEdit(column), QString::fromUtf8(text));
        EXPECT_EQ(g.grid.shownIndexes(), c.shown);
        EXPECT_EQ(g.grid.shownCount(), g.grid.shownIndexes().size());
        EXPECT_EQ(g.grid.view()->model()->rowCount(), g.grid.shownCount());
        EXPECT_EQ(g.grid.currentIndex(), c.current);
        EXPECT_EQ(viewCurrent(g.grid), c.current);
        // The last signal is checked and not their number, because typing several letters may move
        // the current row more than once.
        if (c.current != c.start) {
            ASSERT_FALSE(changed.isEmpty());
            EXPECT_EQ(changed.last().at(0).toInt(), c.current);
        }
        EXPECT_EQ(g.grid.emptyLabel()->isVisible(), c.shown.isEmpty());
        EXPECT_EQ(g.grid.emptyLabel()->text(), "Нет данных для отображения");
        EXPECT_EQ(g.grid.currentRow() == nullptr, c.current < 0);

        // Clearing brings every row back; the current row stays where it was.
        g.grid.clearFilter();
        EXPECT_EQ(g.grid.shownIndexes(), (QList<int>{0, 1, 2, 3, 4, 5}));
        for (int col = FIO; col <= IS_MAIN; ++col) EXPECT_TRUE(g.grid.filterEdit(col)->text().isEmpty());
        EXPECT_FALSE(g.grid.emptyLabel()->isVisible());
        // If the filter had hidden everything there is no row to stay on, and clearing makes the
        // first row current; otherwise the row from before the clearing is kept.
        EXPECT_EQ(g.grid.currentIndex(), c.current < 0 ? 0 : c.current);
        EXPECT_EQ(viewCurrent(g.grid), g.grid.currentIndex());
    }
}

TEST(FilterGrid, NewRowsKeepTheFilterAndCurrentFollowsSelection) {
    Grid g;
    g.grid.setFilterText(OTDEL, "склад");
    EXPECT_EQ(g.grid.filterEdit(OTDEL)->text(), "склад");
    EXPECT_EQ(g.grid.shownIndexes(), (QList<int>{3, 4}));

    // New rows: the condition stays and applies; the first shown row is current and announced.
    QSignalSpy changed(&g.grid, &FilterGrid::currentChanged);
    // Row 3 was current or at least shown before, but indexes start afresh with new rows: "склад"
    // now leaves rows 0 and 2, and 0 is announced.
    g.grid.setRows(makeRows(
        {{1, "Орлов", "Склад", {}, {}, {}}, {2, "Белов", "Гараж", {}, {}, {}}, {3, "Жуков", "Склад", {}, {}, {}}}));
    EXPECT_EQ(g.grid.shownIndexes(), (QList<int>{0, 2}));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toInt(), 0);
    EXPECT_EQ(g.grid.currentIndex(), 0);

    // Rows that all fail the filter, then no rows at all.
    g.grid.setRows(makeRows({{1, "Белов", "Гараж", {}, {}, {}}}));
    EXPECT_EQ(g.grid.currentIndex(), -1);
    // Losing the last shown row is announced as well, with -1, so a listener learns that there is
    // no current row any more.
    EXPECT_EQ(changed.last().at(0).toInt(), -1);
    EXPECT_TRUE(g.grid.emptyLabel()->isVisible());
    g.grid.clearFilter();
    EXPECT_EQ(g.grid.currentIndex(), 0);
    g.grid.setRows(db::Rows());
    EXPECT_EQ(g.grid.currentIndex(), -1);
    EXPECT_TRUE(g.grid.emptyLabel()->isVisible());

    // A row hidden by the filter: making it current clears the filter.
    g.grid.setRows(sampleRows());
    type(g.grid.filterEdit(FIO), "Петров");
    EXPECT_EQ(g.grid.shownIndexes(), (QList<int>{1}));
    g.grid.setCurrentIndex(4);
    EXPECT_EQ(g.grid.shownCount(), 6);
    EXPECT_TRUE(g.grid.filterEdit(FIO)->text().isEmpty());
    EXPECT_EQ(g.grid.currentIndex(), 4);
    EXPECT_EQ(viewCurrent(g.grid), 4);
    EXPECT_EQ(changed.last().at(0).toInt(), 4);

    struct Where {
        const char* field;
        db::Value value;
        bool found;
        int current;
    };
    // These run one after another on the same grid, so each expected row also depends on the one
    // before. Decimal{1200, 2} is 12.00 and finds ID 12 at index 2. "Иванов" passes over row 0,
    // "Иванов Иван", and finds row 4, where the two failed searches then leave it. An unknown
    // field gives false and does not throw.
    const Where wheres[] = {
        {"id", 15, true, 5},        {"ID", db::Decimal{1200, 2}, true, 2},  // an integer column found by a decimal
        {"FIO", "Иванов", true, 4},                                         // the whole value, not leading text
        {"ID", 99, false, 4},                                               // nothing: current stays
        {"NO_SUCH", 1, false, 4},   {"PLAN_DATE", QDate(2025, 1, 9), true, 4},
    };
    for (const Where& w : wheres) {
        EXPECT_EQ(g.grid.selectWhere(w.field, w.value), w.found) << w.field;
        EXPECT_EQ(g.grid.currentIndex(), w.current) << w.field;
    }

    // Clicking a row makes it current.
    QTableView* view = g.grid.view();
    // visualRect is in the viewport's coordinates, so the click goes to the viewport and not to
    // the view. No filter is set at this point, so position 1 in the view is also index 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, FIO)).center());
    EXPECT_EQ(g.grid.currentIndex(), 1);
    EXPECT_EQ(changed.last().at(0).toInt(), 1);
}

TEST(FilterGrid, IncrementalSearchMovesTheCurrentRow) {
    struct Step {
        // "\b" stands for Backspace and "\x1b" for Escape; other characters are typed as they are.
        QString keys;
        int current;
        // Waited before the keys of the step are sent, not after them.
        int pauseMs = 0;
    };
    struct Case {
        const char* otdelFilter;
        int column;
        std::vector<Step> steps;
    };
    // In the first case "и" finds row 0 and "ивановА" only row 2; one Backspace leaves "иванов"
    // and returns to row 0, six more empty the search, and "к" starts anew at row 5. In the second
    // "x" is dropped, so the "е" after it makes "Пе" and row 1 stays. Literals are broken after
    // "\x1b" because a hex escape swallows following hex digits: "\x1b1" would be one character,
    // not Escape and 1.
    const std::vector<Case> cases = {
        {"", FIO, {{"и", 0}, {"вановА", 2}, {"\b", 0}, {"\b\b\b\b\b\b", 0}, {"к", 5}}},
        {"",
         FIO,
         {{"П", 1},
          {"x", 1},
          {"е", 1},
          {"\x1b"
           "С",
           3}}},                                  // no match drops the key; Escape restarts
        {"", FIO, {{"сид", 3}, {"к", 5, 1100}}},  // a pause restarts the search
        {"",
         FIO,
         {{"иванов иван", 0},
          {"\x1b"
           "иванова",
           2}}},
        {"",
         OTDEL,
         {{"с", 3},
          {"о", 3},
          {"\x1b"
           "о",
           1}}},                   // the focused column is searched
        {"скл", FIO, {{"и", 4}}},  // first shown row, not first row
        {"%кадр",
         PLAN_DATE,
         {{"31", 5},
          {"\x1b"
           "1",
           1}}},  // dates by their text
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        Grid g;
        g.grid.setFilterText(OTDEL, QString::fromUtf8(c.otdelFilter));
        QTableView* view = g.grid.view();
        view->setFocus();
        // The current cell's column decides which column is searched, so it is set even where the
        // row would be current anyway. Row 0 is a position among the shown rows: with "скл" it is
        // index 3.
        view->setCurrentIndex(view->model()->index(0, c.column));
        for (const Step& s : c.steps) {
            if (s.pauseMs) QTest::qWait(s.pauseMs);
            for (const QChar ch : s.keys) {
                if (ch == QLatin1Char('\b'))
                    QTest::keyClick(view, Qt::Key_Backspace);
                else if (ch == QLatin1Char('\x1b'))
                    QTest::keyClick(view, Qt::Key_Escape);
                else
                    type(view, QString(ch));
            }
            EXPECT_EQ(g.grid.currentIndex(), s.current) << s.keys.toStdString();
            EXPECT_EQ(viewCurrent(g.grid), s.current) << s.keys.toStdString();
        }
    }
}

TEST(FilterGrid, EnterDoubleClickAndRightClickReportTheRow) {
    enum Action { Enter, KeypadEnter, DoubleClick, RightClick };
    struct Case {
        const char* fioFilter;
        int current;
        Action action;
        // A position among the shown rows, unlike the two indexes beside it. With "%иван" rows 0,
        // 2, 3 and 4 are shown, so position 1 is index 2.
        int shownRow;
        // Empty when the action must not activate a row.
        std::optional<int> activated;
    };
    const Case cases[] = {
        {"%иван", 3, Enter, 0, 3},  // rows 0, 2, 3, 4 shown; the current row is reported
        {"", 5, KeypadEnter, 0, 5},
        {"%иван", 0, DoubleClick, 1, 2},  // second shown row is rows()[2]
        {"", 0, DoubleClick, 4, 4},
        {"Смирнов", -1, Enter, 0, std::nullopt},  // nothing shown: nothing activated
        {"%иван", 0, RightClick, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fioFilter << " action " << c.action);
        Grid g;
        QTableView* view = g.grid.view();
        type(g.grid.filterEdit(FIO), QString::fromUtf8(c.fioFilter));
        if (c.current >= 0) g.grid.setCurrentIndex(c.current);
        QSignalSpy activated(&g.grid, &FilterGrid::activated);
        QSignalSpy menu(&g.grid, &FilterGrid::contextMenuRequested);
        // Worked out for every action but used only by the mouse ones. When nothing is shown there
        // is no cell to point at, and that case only presses Enter.
        const QPoint at = view->visualRect(view->model()->index(c.shownRow, FIO)).center();
        switch (c.action) {
            case Enter:
                QTest::keyClick(view, Qt::Key_Return);
                break;
            case KeypadEnter:
                QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
                break;
            case DoubleClick:  // a widget's double click arrives after a press and release
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                break;
            case RightClick: {
                QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
                QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
                // Simulated mouse buttons do not bring a context menu event with them, so it is
                // made and sent by hand. The grid must pass the point on in screen coordinates,
                // ready for opening a menu there.
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
                QApplication::sendEvent(view->viewport(), &event);
                ASSERT_FALSE(menu.isEmpty());
                EXPECT_EQ(menu.last().at(0).toPoint(), view->viewport()->mapToGlobal(at));
                EXPECT_EQ(g.grid.currentIndex(), g.grid.shownIndexes()[c.shownRow]);  // the clicked row
                break;
            }
        }
        if (c.activated) {
            ASSERT_FALSE(activated.isEmpty());
            EXPECT_EQ(activated.last().at(0).toInt(), *c.activated);
        } else {
            EXPECT_TRUE(activated.isEmpty());
        }
    }
}

TEST(FilterGrid, FilterEditsLineUpWithTheirColumns) {
    Grid g;
    g.grid.resize(520, 300);  // narrower than the columns: a horizontal scroll bar
    QTableView* view = g.grid.view();
    QHeaderView* header = view->horizontalHeader();
    header->resizeSection(FIO, 180);
    QApplication::processEvents();

    // The edits and the cells have different parents, so both corners are converted to the grid's
    // coordinates before they are compared. The check is run again after every change that could
    // shift one without the other.
    auto checkAligned = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int c = FIO; c <= IS_MAIN; ++c) {
            const QLineEdit* edit = g.grid.filterEdit(c);
            const QRect cell = view->visualRect(view->model()->index(0, c));
            const QPoint cellLeft = view->viewport()->mapTo(&g.grid, cell.topLeft());
            const QPoint editLeft = edit->mapTo(&g.grid, QPoint(0, 0));
            EXPECT_TRUE(edit->isVisible()) << c;
            EXPECT_EQ(editLeft.x(), cellLeft.x()) << c;
            EXPECT_EQ(edit->width(), header->sectionSize(c)) << c;
            // The edit may reach at most one pixel into the first data row.
            EXPECT_LT(editLeft.y() + edit->height(), cellLeft.y() + 2) << c;  // above the data
            EXPECT_GE(editLeft.y(), header->mapTo(&g.grid, QPoint(0, 0)).y()) << c;
        }
    };
    checkAligned("shown");
    // Pictures of the grid are saved only when this variable names a path. The filter and the
    // footer are emptied again at the end, so the checks that follow run the same with or without
    // it.
    if (const QString path = qEnvironmentVariable("VDM_GRID_GRAB"); !path.isEmpty()) {
        g.grid.filterEdit(FIO)->setText("%иван");
        g.grid.grab().save(path + ".png");
        g.grid.filterEdit(FIO)->setText("Смирнов");
        g.grid.setFooterText("Итого: 0");
        g.grid.grab().save(path + "-empty.png");
        g.grid.setFooterText({});
        g.grid.clearFilter();
    }
    header->resizeSection(OTDEL, 240);
    QApplication::processEvents();
    checkAligned("resized");
    // If everything fitted there would be nothing to scroll, and the "scrolled" check would only
    // repeat the one before.
    ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    checkAligned("scrolled");

    // The filter row takes its room inside the header, so hiding it must make the header lower and
    // showing it must restore the very same height.
    const int withFilterRow = header->height();
    g.grid.setFilterRowVisible(false);
    QApplication::processEvents();
    EXPECT_LT(header->height(), withFilterRow);
    EXPECT_FALSE(g.grid.filterEdit(FIO)->isVisible());
    g.grid.setFilterRowVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(header->height(), withFilterRow);
    checkAligned("shown again");
}

TEST(FilterGrid, WrappedTextFilledWidthHiddenColumnsAndTheFooterUnderAColumn) {
    Grid g;
    QTableView* view = g.grid.view();
    QHeaderView* header = view->horizontalHeader();
    // Both heights are taken before wrapping is switched on, as the measure for the comparisons
    // below.
    const int oneLineHeader = header->height();
    const int oneLineRow = view->rowHeight(0);

    // Wrapped: a narrow column's caption and cells take several lines.
    g.grid.setWrapsText(true);
    header->resizeSection(OTDEL, 40);
    QApplication::processEvents();
    EXPECT_GT(header->height(), oneLineHeader);
    EXPECT_GT(view->rowHeight(1), oneLineRow);  // "Отдел кадров" on two lines
    for (int c = FIO; c <= IS_MAIN; ++c) {      // the filter row still lines up
        EXPECT_EQ(g.grid.filterEdit(c)->width(), header->sectionSize(c)) << c;
    }

    // The columns share the grid's width.
    g.grid.setColumnsFillWidth(true);
    QApplication::processEvents();
    // Hidden sections count as zero, so the sum is what the user sees. It must equal the
    // viewport's width exactly, with no gap at the right and nothing to scroll.
    auto columnsWidth = [](QHeaderView* h) {
        int total = 0;
        for (int c = 0; c < h->count(); ++c) total += h->isSectionHidden(c) ? 0 : h->sectionSize(c);
        return total;
    };
    EXPECT_EQ(columnsWidth(header), view->viewport()->width());
    {
        // Chosen before the columns and rows come, as windows do.
        FilterGrid filled;
        filled.setColumnsFillWidth(true);
        filled.setColumns(gridColumns());
        filled.setRows(sampleRows());
        filled.resize(700, 320);
        filled.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&filled));
        EXPECT_EQ(columnsWidth(filled.view()->horizontalHeader()), filled.view()->viewport()->width());
    }

    // Columns hidden and shown again from the header's menu; a column the
    // window never shows is not offered, and the last shown one stays.
    g.grid.setColumnsHideable(true);
    g.grid.setFilterText(OTDEL, "Склад");
    ASSERT_EQ(g.grid.shownCount(), 2);
    QStringList offered;
    // The menu holds up the emit below until it closes, so the step that uses it has to be queued
    // beforehand. It runs while the menu is open, notes the captions, switches the second one off
    // and closes the menu, which lets the test go on.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) offered << a->text();
        menu->actions().at(1)->trigger();  // "Подразделение" off
        menu->close();
    });
    emit header->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(offered, (QStringList{"ФИО", "Подразделение", "План дата", "Кол-во дней", "Осн"}));
    EXPECT_FALSE(g.grid.isColumnShown(OTDEL));
    EXPECT_FALSE(g.grid.filterEdit(OTDEL)->isVisible());
    // "Склад" had left 2 rows. If the condition stayed in force after its column was hidden, the
    // user would miss four rows with no edit in sight to explain it.
    EXPECT_EQ(g.grid.shownCount(), 6);  // its condition went with it
    EXPECT_FALSE(g.grid.isColumnShown(ID));
    g.grid.setColumnShown(ID, true);  // never shown
    EXPECT_FALSE(g.grid.isColumnShown(ID));
    g.grid.setColumnShown(OTDEL, true);
    EXPECT_TRUE(g.grid.isColumnShown(OTDEL));

    // The footer's text starts under its column.
    g.grid.setFooterText("6");
    g.grid.setFooterColumn(PLAN_DATE);
    QApplication::processEvents();
    QLabel* footer = g.grid.findChild<QLabel*>("footer");
    const QPoint columnLeft = view->viewport()->mapTo(&g.grid, QPoint(header->sectionViewportPosition(PLAN_DATE), 0));
    // The label's contents rectangle is compared and not its edge, so the text lines up even if
    // the shift is made with a margin.
    EXPECT_EQ(footer->mapTo(&g.grid, footer->contentsRect().topLeft()).x(), columnLeft.x());
}

TEST(FilterGrid, TenThousandRowsFilterAsTyped) {
    std::vector<std::vector<db::Value>> values;
    const QStringList names = {"Иванов", "Петров", "Сидоров", "Кузнецова", "Смирнов", "Попова", "Волков"};
    // The number at the end of each name is the row's index, which is what makes the expected
    // matches countable.
    for (int i = 0; i < 10000; ++i)
        values.push_back({i, names[i % names.size()] + QStringLiteral(" Сотрудник %1").arg(i),
                          QStringLiteral("Отдел %1").arg(i % 37), QDate(2024, 1, 1).addDays(i % 365), i % 40, i % 2});
    Grid g;
    g.grid.setRows(makeRows(values));
    EXPECT_EQ(g.grid.shownCount(), 10000);

    // Every letter filters all the rows again, as it does for a user, and does not wait for the
    // whole text.
    for (const QChar ch : QStringLiteral("%сотрудник 12")) type(g.grid.filterEdit(FIO), QString(ch));
    // "сотрудник 12" anywhere: 12, 120..129, 1200..1299 → 1 + 10 + 100 rows.
    EXPECT_EQ(g.grid.shownCount(), 111);
    // Row 0 stays current until "1" is typed, which hides "Сотрудник 0" and moves to row 1. The
    // "2" then hides row 1, and 12 is the first row left.
    EXPECT_EQ(g.grid.currentIndex(), 12);
    g.grid.clearFilter();
    EXPECT_EQ(g.grid.shownCount(), 10000);
}
