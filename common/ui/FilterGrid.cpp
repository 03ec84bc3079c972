/*
 * Turns database rows into a read-only table that the user filters by column, searches by typing
 * and picks from. Formatted cell texts are built first; `refilter` then tests them against the
 * conditions and keeps the indexes of the passing rows in `shown`, which the table model reads.
 * Callers deal in indexes into the full rows, while the view counts only the rows shown, so each
 * crossing goes through `shown` or `shownRow`. The view and the header hold no data of their own
 * and call back into the shared private struct. New rows or columns need `rebuildText` before
 * `refilter`.
 */
#include "common/ui/FilterGrid.h"

#include "common/text/DateFormat.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

namespace vdm::ui {
namespace {

// A filter condition split once at its "%" signs, in case-folded form. The
// first piece must begin the text; each further piece must follow somewhere
// after the previous one (the end of the text is always open).
class Condition {
public:
    // Empty pieces are kept: "%ов" gives "" and "ов", and since any text begins with "", the match
    // may start anywhere. An empty condition still gives one empty piece, so `matches` can rely on
    // `first()`.
    explicit Condition(const QString& text) : pieces_(text.toCaseFolded().split(QLatin1Char('%'))) {}

    // The text must already be case-folded, as the pieces are. Taking the earliest place for each
    // piece leaves the most text for the next ones, so no other split needs trying. For "ив%ов"
    // and "иванов": the text begins with "ив", the search goes on from 2, and "ов" is found at 4.
    bool matches(QStringView foldedText) const {
        if (!foldedText.startsWith(pieces_.first())) return false;
        qsizetype from = pieces_.first().size();
        for (qsizetype i = 1; i < pieces_.size(); ++i) {
            const QString& piece = pieces_[i];
            // Comes from a "%" at the end or two in a row, and asks for nothing.
            if (piece.isEmpty()) continue;
            const qsizetype at = foldedText.indexOf(piece, from);
            if (at < 0) return false;
            // Going on behind the piece keeps pieces from overlapping: "а%а" needs two letters
            // "а", so a text of just "а" fails.
            from = at + piece.size();
        }
        return true;
    }

private:
    QStringList pieces_;
};

// A longer pause than this between two typed characters starts a new search text.
constexpr qint64 kSearchResetMs = 1000;

}  // namespace

// Folds both sides on each call. `refilter` does not use it: it keeps one Condition per column and
// reads the cached folded cells.
bool matchesFilter(const QString& cellText, const QString& condition) {
    if (condition.isEmpty()) return true;
    return Condition(condition).matches(cellText.toCaseFolded());
}

// ---------------------------------------------------------------------------

struct FilterGrid::Private {
    class Model;
    class Header;
    class View;

    FilterGrid* q = nullptr;
    QList<Column> columns;
    // All of these, filtered out or not; signals and public methods speak of rows by their index
    // here.
    db::Rows rows;
    std::vector<int> source;                   // per column: index among the rows' columns, -1 absent
    std::vector<std::vector<QString>> text;    // [column][row]: the cell's text
    std::vector<std::vector<QString>> folded;  // [column][row]: case-folded text, filled on demand
    // Kept equal to the texts of the filter edits. A column without an edit can have a condition
    // too, set through `setFilterText`.
    std::vector<QString> conditions;           // per column
    QList<int> shown;                          // ascending indexes into rows
    // Index into `rows` last announced by `currentChanged`, -1 for none; only `report` changes it.
    int current = -1;

    Model* model = nullptr;
    Header* header = nullptr;
    View* view = nullptr;
    QLabel* empty = nullptr;
    QLabel* footer = nullptr;
    std::vector<QLineEdit*> edits;  // per column, nullptr for hidden ones
    bool filterRowVisible = true;
    bool placing = false;       // the grid itself moves the view's current index
    bool columnsSized = false;  // widths fitted to the first rows shown
    // The column whose left edge the footer text lines up with; -1 puts the text at the grid's own
    // left edge.
    int footerColumn = -1;
    bool fillsWidth = false;  // the columns share the grid's width

    // What has been typed so far and did find a row, in the case it was typed in.
    QString search;
    QElapsedTimer searchClock;

    void rebuildText();
    void rebuildEdits();
    const std::vector<QString>& foldedColumn(int column);
    void refilter(int prefer, bool forceSignal);
    int shownRow(int index) const;
    int focusedColumn() const;
    void place(int index, bool forceSignal);
    void report(int index, bool forceSignal);
    void layoutEdits();
    void placeFooter();
    void fitVisibleRows();
    void showColumnMenu(const QPoint& pos);
    void updateEmpty();
    bool viewKey(QKeyEvent* event);
    bool incrementalSearch(const QString& typed);
};

// The rows passing the filter, one table row each; read-only.
class FilterGrid::Private::Model : public QAbstractTableModel {
public:
    explicit Model(Private* d, QObject* parent) : QAbstractTableModel(parent), d_(d) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(d_->shown.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(d_->columns.size());
    }
    // Neither editable nor user-checkable, so a click on a check box changes nothing.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= d_->shown.size()) return {};
        const int c = index.column();
        // From the view's row number to the index into `rows` and the text columns.
        const int r = d_->shown[index.row()];
        const Kind kind = d_->columns[c].kind;
        switch (role) {
            case Qt::DisplayRole:
                return kind == Kind::Check ? QVariant() : QVariant(d_->text[c][r]);
            case Qt::CheckStateRole: {
                // A null value has empty text and so shows no box at all, rather than an unchecked
                // one. The test also stops a column whose field is absent, where `source` is -1
                // and must not be used as an index.
                if (kind != Kind::Check || d_->text[c][r].isEmpty()) return {};
                const int s = d_->source[c];
                return d_->rows[r].at(s).toInt64() == 1 ? Qt::Checked : Qt::Unchecked;
            }
            case Qt::TextAlignmentRole:
                if (kind == Kind::Number) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
                return {};
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < d_->columns.size())
            return d_->columns[section].caption;
        return {};
    }
    // `change` may alter the columns and `shown`, whose sizes are the model's counts, so it runs
    // inside the reset. The view loses its current index by this, and `refilter` sets it anew.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    Private* d_;
};

// Offers each key to the grid before the table sees it, and keeps the empty label and the wrapped
// rows in step with the viewport's size.
class FilterGrid::Private::View : public QTableView {
public:
    View(Private* d, QWidget* parent) : QTableView(parent), d_(d) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!d_->viewKey(event)) QTableView::keyPressEvent(event);
    }
    bool viewportEvent(QEvent* event) override {
        const bool resized = event->type() == QEvent::Resize;
        // The view is created before the label, so the label can still be null here.
        if (resized && d_->empty) d_->empty->setGeometry(viewport()->rect());
        const bool handled = QTableView::viewportEvent(event);
        // Only after the base class has handled the resize, since the rows in view are worked out
        // from the new geometry.
        if (resized) d_->fitVisibleRows();
        return handled;
    }

private:
    Private* d_;
};

// The column header with the filter row drawn into its lower part: the
// captions take the upper part, one line edit per visible column the lower,
// so the edits follow every resize and scroll of the columns.
class FilterGrid::Private::Header : public QHeaderView {
public:
    Header(Private* d, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), d_(d) {}

    int filterHeight = 0;    // 0 while the filter row is hidden
    bool wrapsText = false;  // captions wrap; the header grows to the tallest

    // Caption height plus the filter row. With wrapped captions the tallest visible one counts, so
    // that none is cut off.
    QSize sizeHint() const override {
        QSize size = QHeaderView::sizeHint();
        if (wrapsText) {
            for (int i = 0; i < count(); ++i)
                if (!isSectionHidden(i)) size.setHeight(std::max(size.height(), sectionSizeFromContents(i).height()));
        }
        size.rheight() += filterHeight;
        return size;
    }
    // To be called after a change of `filterHeight`, of wrapping or of which columns are shown.
    // The edits come last because their top edge is computed from the header's new height.
    void relayout() {
        updateGeometry();
        emit geometriesChanged();  // the table view takes the new height
        d_->layoutEdits();
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        if (!wrapsText || !model()) return size;
        const QString caption = model()->headerData(logicalIndex, Qt::Horizontal).toString();
        // The text wraps within the section less 8 pixels of margin, and never in less than 16. A
        // section 100 wide wraps at 92; if that takes 45 pixels of height, the section asks for
        // 53. The width stays what the base class gave.
        const int width = std::max(sectionSize(logicalIndex) - 8, 16);
        const QRect needed = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 16), Qt::TextWordWrap, caption);
        size.setHeight(std::max(size.height(), needed.height() + 8));
        return size;
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The caption is painted as if the section ended above the filter row: with a height of 46
        // and a filter row of 22 it gets the upper 24.
        QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -filterHeight), logicalIndex);
    }
    void updateGeometries() override {
        QHeaderView::updateGeometries();
        d_->layoutEdits();
    }
    void resizeEvent(QResizeEvent* event) override {
        QHeaderView::resizeEvent(event);
        d_->layoutEdits();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter or Down in a filter edit goes on to the rows.
        if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
            // The condition is already in force, because the edits refilter on every change of
            // their text; the key only has to move the focus. Returning true keeps it from the
            // edit itself.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                d_->view->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QHeaderView::eventFilter(watched, event);
    }

private:
    Private* d_;
};

// ---------------------------------------------------------------------------

namespace {

// Case is ignored and the first match wins. -1 leaves the column empty in `rebuildText` and makes
// `selectWhere` give up.
int fieldIndex(const QStringList& names, const QString& field) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

// The filter, the search and the display all use this text, so a date is matched in the form the
// user reads. A null becomes empty text, which passes a condition such as "%" but none that asks
// for a character.
QString textOf(const db::Value& value, FilterGrid::Kind kind) {
    if (value.isNull()) return {};
    if (kind == FilterGrid::Kind::Date) return formatDate(value.toDate());
    return value.toString();
}

// Equal values, also when one side holds the number in another form (an
// integer column compared with a decimal or floating value).
bool sameValue(const db::Value& a, const db::Value& b) {
    if (a == b) return true;
    // Keeps a null from being converted to a number below, where it might pass for one.
    if (a.isNull() || b.isNull()) return false;
    // Only values stored as numbers count. An integer 5 equals a decimal 5.00, but a string "5"
    // does not get this comparison.
    auto numeric = [](const db::Value& v) {
        return std::holds_alternative<std::int64_t>(v.storage()) || std::holds_alternative<double>(v.storage()) ||
               std::holds_alternative<db::Decimal>(v.storage());
    };
    if (numeric(a) && numeric(b)) return a.toDouble() == b.toDouble();
    return false;
}

}  // namespace

// Afterwards each column has exactly one text per row, and the folded texts are dropped so that
// `foldedColumn` makes them anew. The conditions and `shown` are left alone, so a `refilter` has
// to follow.
void FilterGrid::Private::rebuildText() {
    const QStringList& names = rows.columnNames();
    const size_t n = static_cast<size_t>(columns.size());
    source.assign(n, -1);
    text.assign(n, {});
    folded.assign(n, {});
    for (size_t c = 0; c < n; ++c) {
        // Rows that bring no column names at all leave every column absent without a warning.
        source[c] = fieldIndex(names, columns[static_cast<int>(c)].field);
        // A column without a field (a running number, say) stays empty.
        if (source[c] < 0 && !names.isEmpty() && !columns[static_cast<int>(c)].field.isEmpty())
            qWarning("FilterGrid: no field %s in the rows", qPrintable(columns[static_cast<int>(c)].field));
        std::vector<QString>& column = text[c];
        // Done before the check for an absent field, so that such a column can still be indexed by
        // any row.
        column.resize(static_cast<size_t>(rows.size()));
        if (source[c] < 0) continue;
        const Kind kind = columns[static_cast<int>(c)].kind;
        for (int r = 0; r < rows.size(); ++r) column[static_cast<size_t>(r)] = textOf(rows[r].at(source[c]), kind);
    }
}

// Folds a column the first time a filter or a search needs it; differing sizes mean that it has
// not been done since `rebuildText`. Filling one column does not move the others, so `refilter`
// can hold pointers to several at once.
const std::vector<QString>& FilterGrid::Private::foldedColumn(int column) {
    std::vector<QString>& f = folded[static_cast<size_t>(column)];
    const std::vector<QString>& t = text[static_cast<size_t>(column)];
    if (f.size() != t.size()) {
        f.resize(t.size());
        for (size_t r = 0; r < t.size(); ++r) f[r] = t[r].toCaseFolded();
    }
    return f;
}

// Expects `conditions` to be sized for the new columns already, as the edits' handlers index into
// it. The edits start empty, which agrees with the conditions `setColumns` has just cleared.
void FilterGrid::Private::rebuildEdits() {
    for (QLineEdit* edit : edits) delete edit;
    edits.assign(static_cast<size_t>(columns.size()), nullptr);
    // As children of the header's viewport the edits can be placed by section positions directly.
    QWidget* holder = header->viewport();
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns[c].visible) continue;
        auto* edit = new QLineEdit(holder);
        edit->setObjectName(QStringLiteral("filter_") + columns[c].field);
        edit->setToolTip(QStringLiteral("Фильтр: «%» — любые символы"));
        edit->installEventFilter(header);
        // Filters at each keystroke and stays on the current row as long as that row still passes.
        QObject::connect(edit, &QLineEdit::textChanged, q, [this, c](const QString& condition) {
            conditions[static_cast<size_t>(c)] = condition;
            refilter(current, false);
        });
        edits[static_cast<size_t>(c)] = edit;
    }
    // The height comes from the first edit there is, and only if none has been set yet.
    if (!edits.empty() && header->filterHeight == 0 && filterRowVisible) {
        for (QLineEdit* edit : edits)
            if (edit) {
                header->filterHeight = edit->sizeHint().height();
                break;
            }
    }
    header->relayout();
}

// Puts each edit under its caption. The section position already takes the horizontal scrolling
// into account, so this has to run again after every scroll, resize or change of shown columns.
void FilterGrid::Private::layoutEdits() {
    const int top = std::max(0, header->height() - header->filterHeight);
    for (size_t c = 0; c < edits.size(); ++c) {
        QLineEdit* edit = edits[c];
        if (!edit) continue;
        const int section = static_cast<int>(c);
        // The header's section count may lag behind the list of edits while the columns are being
        // replaced.
        if (!filterRowVisible || section >= header->count() || header->isSectionHidden(section)) {
            edit->hide();
            continue;
        }
        edit->setGeometry(header->sectionViewportPosition(section), top, header->sectionSize(section),
                          header->filterHeight);
        edit->show();
    }
    placeFooter();
}

void FilterGrid::Private::placeFooter() {
    if (!footer) return;  // the header lays out while the grid is being built
    const bool underColumn = footerColumn >= 0 && footerColumn < header->count();
    // The section position is relative to the header, so the viewport's offset within the table is
    // added. It turns negative once the column is scrolled off to the left; the margin then stops
    // at 0.
    const int left = underColumn ? view->viewport()->x() + header->sectionViewportPosition(footerColumn) : 0;
    footer->setContentsMargins(std::max(0, left), 0, 0, 0);
}

void FilterGrid::Private::fitVisibleRows() {
    // With wrapped text the rows in view grow to show their cells; the others
    // keep the standard height until they come into view (measuring every
    // row would take seconds for thousands of them).
    if (!header || !header->wrapsText || shown.isEmpty()) return;
    const int first = view->rowAt(0);
    if (first < 0) return;
    const int last = view->rowAt(view->viewport()->height() - 1);
    // `last` is -1 when the rows end above the bottom edge. With five rows filling half of the
    // view, `first` is 0 and the loop runs to row 4, the last one shown.
    for (int r = first; r <= (last < 0 ? static_cast<int>(shown.size()) - 1 : last); ++r) view->resizeRowToContents(r);
}

// Lists the columns declared visible, with a tick on those now shown. Each toggle goes through
// `setColumnShown`, which also drops the condition of a column being hidden.
void FilterGrid::Private::showColumnMenu(const QPoint& pos) {
    QMenu menu(header);
    menu.setObjectName(QStringLiteral("columnMenu"));
    int shownColumns = 0;
    for (int c = 0; c < columns.size(); ++c) shownColumns += columns[c].visible && !header->isSectionHidden(c);
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns[c].visible) continue;
        QAction* action = menu.addAction(columns[c].caption);
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(c));
        action->setEnabled(!(action->isChecked() && shownColumns == 1));  // one column always stays
        QObject::connect(action, &QAction::toggled, q, [this, c](bool shown) { q->setColumnShown(c, shown); });
    }
    menu.exec(header->mapToGlobal(pos));
}

// The table row of an index into `rows`, or -1 when the filter hides it. The binary search depends
// on `shown` being ascending: with 2, 5, 9 shown, index 5 is row 1, while 6 lands on the 9 and
// gives -1.
int FilterGrid::Private::shownRow(int index) const {
    const auto it = std::lower_bound(shown.begin(), shown.end(), index);
    return it != shown.end() && *it == index ? static_cast<int>(it - shown.begin()) : -1;
}

// The column that typing searches in: that of the view's current cell, otherwise the first one
// shown, and -1 if there is none.
int FilterGrid::Private::focusedColumn() const {
    const QModelIndex at = view->currentIndex();
    if (at.isValid() && q->isColumnShown(at.column())) return at.column();
    for (int c = 0; c < columns.size(); ++c)
        if (q->isColumnShown(c)) return c;
    return -1;
}

// Applies all conditions together, a row having to pass each, then rebuilds the table and picks
// the current row. `prefer` is the index to stay on if it passes; -1 asks for the first row.
// `forceSignal` announces the result even when the index is unchanged, which is needed for new
// rows: index 0 may now be another record.
void FilterGrid::Private::refilter(int prefer, bool forceSignal) {
    std::vector<std::pair<const std::vector<QString>*, Condition>> active;
    for (size_t c = 0; c < conditions.size() && c < text.size(); ++c)
        if (!conditions[c].isEmpty()) active.emplace_back(&foldedColumn(static_cast<int>(c)), Condition(conditions[c]));

    QList<int> passing;
    passing.reserve(rows.size());
    // Going through the rows in order leaves the indexes ascending, as `shownRow` requires.
    for (int r = 0; r < rows.size(); ++r) {
        bool ok = true;
        for (const auto& [cells, condition] : active)
            if (!condition.matches((*cells)[static_cast<size_t>(r)])) {
                ok = false;
                break;
            }
        if (ok) passing.append(r);
    }

    // Read before the reset, which takes away the view's current index and with it the column.
    const int column = focusedColumn();
    // Without the flag, changes the reset or the new selection makes to the current index would be
    // reported as the user's own, before the final row is known.
    placing = true;
    model->reset([&] { shown = std::move(passing); });
    placing = false;
    search.clear();
    // With 2, 5, 9 passing, a preferred 5 stays, a preferred 6 falls back to 2, and an empty list
    // gives -1.
    const int target = prefer >= 0 && shownRow(prefer) >= 0 ? prefer : (shown.isEmpty() ? -1 : shown.first());
    if (target >= 0 && column >= 0) {
        placing = true;
        view->selectionModel()->setCurrentIndex(model->index(shownRow(target), column),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        placing = false;
    }
    // Comes after the model, the selection and `shown` agree, so a listener that asks the grid for
    // its state gets the new one.
    report(target, forceSignal);
    if (target >= 0) view->scrollTo(view->currentIndex());
    fitVisibleRows();
    updateEmpty();
}

// Moves to a row without filtering anew, so the search text survives, which `incrementalSearch`
// depends on. An index that is not shown leaves the selection as it is and reports -1.
void FilterGrid::Private::place(int index, bool forceSignal) {
    const int row = shownRow(index);
    const int column = focusedColumn();
    if (row >= 0 && column >= 0) {
        placing = true;
        const QModelIndex at = model->index(row, column);
        view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(at);
        placing = false;
    }
    report(row >= 0 ? index : -1, forceSignal);
}

void FilterGrid::Private::report(int index, bool forceSignal) {
    if (!forceSignal && index == current) return;
    // Set before the signal, so that `currentIndex` and `currentRow` already give the new row
    // inside a listener.
    current = index;
    emit q->currentChanged(index);
}

void FilterGrid::Private::updateEmpty() {
    empty->setGeometry(view->viewport()->rect());
    // Shown both when there are no rows and when the filter lets none through.
    empty->setVisible(shown.isEmpty());
}

// True means the table must not handle the key itself. The event may still have been ignored, as
// with Escape, and then goes on to the parent widget.
bool FilterGrid::Private::viewKey(QKeyEvent* event) {
    // Shift and the keypad do not count as modifiers, so capital letters and keypad digits are
    // typed into the search; a combination with Ctrl or Alt is not.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            search.clear();
            if (current >= 0) emit q->activated(current);
            event->accept();
            return true;
        case Qt::Key_Escape:
            // The first Escape only ends a search; with no search under way it is left to the
            // window.
            if (search.isEmpty()) {
                event->ignore();  // the window's own Escape
            } else {
                search.clear();
                event->accept();
            }
            return true;
        case Qt::Key_Backspace:
            if (!search.isEmpty()) {
                const QString shorter = search.chopped(1);
                // Cleared first, because `incrementalSearch` sets the text only when it finds a
                // row. After "ива" this looks for "ив", again from the top of the rows shown.
                search.clear();
                if (!shorter.isEmpty()) incrementalSearch(shorter);
                searchClock.restart();
            }
            event->accept();
            return true;
        default:
            break;
    }
    const QString typed = event->text();
    if (modifiers == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint()) {
        // "и" and then "в" within a second look for "ив"; if the "в" comes 1200 ms later, it
        // starts a search of its own.
        if (!searchClock.isValid() || searchClock.elapsed() > kSearchResetMs) search.clear();
        searchClock.restart();
        incrementalSearch(search + typed);
        event->accept();
        return true;
    }
    // Any other key, such as an arrow, ends the search and goes on to the table. A modifier
    // pressed alone does not, or Shift for a capital letter would lose what was typed before it.
    if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt &&
        event->key() != Qt::Key_Meta)
        search.clear();
    return false;
}

// Moves to the first shown row whose focused column begins with `wanted`;
// a character that finds nothing is dropped from the search text.
bool FilterGrid::Private::incrementalSearch(const QString& wanted) {
    const int column = focusedColumn();
    if (column < 0) return false;
    // Plain beginning-of-text comparison: a "%" typed here is an ordinary character, unlike in the
    // filter.
    const QString key = wanted.toCaseFolded();
    const std::vector<QString>& cells = foldedColumn(column);
    for (const int r : std::as_const(shown)) {
        if (cells[static_cast<size_t>(r)].startsWith(key)) {
            // Assigned only on success, so a character that leads nowhere leaves the former text
            // to build on.
            search = wanted;
            place(r, false);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------

FilterGrid::FilterGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    // The order below matters: the view, the header and the model all work through `d`, and the
    // signals of the selection model can be connected only once `setModel` has created it.
    d->q = this;
    d->view = new Private::View(d.get(), this);
    d->view->setObjectName(QStringLiteral("grid"));
    d->header = new Private::Header(d.get(), d->view);
    d->header->setSectionsClickable(false);
    d->header->setSectionsMovable(false);
    d->header->setHighlightSections(false);
    d->view->setHorizontalHeader(d->header);
    d->model = new Private::Model(d.get(), this);
    d->view->setModel(d->model);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of going from cell to cell.
    d->view->setTabKeyNavigation(false);
    d->view->setWordWrap(false);
    d->view->verticalHeader()->hide();
    // Keeps the user from dragging row heights; `fitVisibleRows` can still set them.
    d->view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->view->verticalHeader()->setDefaultSectionSize(d->view->fontMetrics().height() + 8);
    d->view->setContextMenuPolicy(Qt::CustomContextMenu);

    d->empty = new QLabel(QStringLiteral("Нет данных для отображения"), d->view->viewport());
    d->empty->setObjectName(QStringLiteral("emptyLabel"));
    d->empty->setAlignment(Qt::AlignCenter);
    d->empty->setForegroundRole(QPalette::PlaceholderText);
    // The label covers the viewport, so clicks have to pass through it for the context menu to
    // work on an empty grid.
    d->empty->setAttribute(Qt::WA_TransparentForMouseEvents);

    d->footer = new QLabel(this);
    d->footer->setObjectName(QStringLiteral("footer"));
    d->footer->setWordWrap(true);
    d->footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(d->view, 1);
    layout->addWidget(d->footer);
    // Giving the grid the focus puts it in the table, where the keys are handled.
    setFocusProxy(d->view);

    connect(d->view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        // Moves made by the grid are reported by `refilter` and `place` themselves; only the
        // user's own moves are reported from here.
        if (d->placing) return;
        d->report(at.isValid() && at.row() < d->shown.size() ? d->shown[at.row()] : -1, false);
    });
    connect(d->view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        // Gives the row that was clicked, whereas Enter in `viewKey` gives the current one.
        if (at.isValid() && at.row() < d->shown.size()) emit activated(d->shown[at.row()]);
    });
    connect(d->view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit contextMenuRequested(d->view->viewport()->mapToGlobal(pos)); });
    connect(d->header, &QHeaderView::sectionResized, this, [this] {
        if (d->header->wrapsText) {
            d->header->relayout();  // the tallest caption may have changed
            d->fitVisibleRows();    // and the rows' wrapped cells
        } else {
            d->layoutEdits();
        }
    });
    connect(d->header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { d->showColumnMenu(pos); });
    // The edits are not part of the table's scrolled content and have to be moved along by hand.
    connect(d->view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { d->layoutEdits(); });
    connect(d->view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { d->fitVisibleRows(); });

    d->updateEmpty();
}

// Deleting the view takes the header, the filter edits and the empty label with it while `d` still
// exists. The model and the footer are children of the grid and go later, with the base class.
FilterGrid::~FilterGrid() {
    // The view's parts call back into d while they go; let them go first,
    // and tell nobody about it (the window around may be half gone).
    blockSignals(true);
    delete d->view;
    d->view = nullptr;
}

// Keeps the rows but drops every condition, since conditions belong to column positions. The texts
// are rebuilt and `shown` emptied within one reset, so the view never pairs the new columns with
// the old list; the final `refilter` fills it again.
void FilterGrid::setColumns(const QList<Column>& columns) {
    const QFontMetrics metrics = d->header->fontMetrics();
    d->model->reset([&] {
        d->columns = columns;
        d->conditions.assign(static_cast<size_t>(columns.size()), QString());
        d->rebuildText();
        d->shown.clear();
    });
    for (int c = 0; c < columns.size(); ++c) {
        d->view->setColumnHidden(c, !columns[c].visible);
        // At least the default width, and wide enough for the caption plus 16 pixels.
        d->header->resizeSection(
            c, std::max(d->header->defaultSectionSize(), metrics.horizontalAdvance(columns[c].caption) + 16));
    }
    if (d->fillsWidth) d->header->setSectionResizeMode(QHeaderView::Stretch);
    d->rebuildEdits();
    d->refilter(-1, true);
}

const QList<FilterGrid::Column>& FilterGrid::columns() const { return d->columns; }

// The conditions stay, so new rows are filtered at once by what stands in the filter row. The
// first row that passes becomes current and is always announced, with -1 if there is none.
// Pointers obtained from `rows` or `currentRow` must not be used after this.
void FilterGrid::setRows(db::Rows rows) {
    d->rows = std::move(rows);
    d->rebuildText();
    d->refilter(-1, true);
    // An empty result does not count as the one fitting, so the widths wait for the first rows
    // that have something to measure.
    if (!d->columnsSized && !d->fillsWidth && !d->rows.empty()) {
        // Fit the columns once to their captions and the first rows; the
        // user's own widths stay from then on.
        constexpr int kWidest = 360;
        d->columnsSized = true;
        // Limits the measuring to 200 rows, so that a long list does not hold up the window.
        d->header->setResizeContentsPrecision(200);
        d->view->resizeColumnsToContents();
        for (int c = 0; c < d->header->count(); ++c) {
            // One very long text must not push the other columns out of view.
            if (d->header->sectionSize(c) > kWidest) d->header->resizeSection(c, kWidest);
        }
    }
}

const db::Rows& FilterGrid::rows() const { return d->rows; }

int FilterGrid::currentIndex() const { return d->current; }

// Points into the grid's own rows: valid until `setRows` replaces them, and null when no row is
// current.
const db::Row* FilterGrid::currentRow() const { return d->current >= 0 ? &d->rows[d->current] : nullptr; }

// An index outside the rows is ignored. If the filter hides the row, the conditions of all columns
// are dropped to bring it into view, not just the one that excluded it.
void FilterGrid::setCurrentIndex(int index) {
    if (index < 0 || index >= d->rows.size()) return;
    if (d->shownRow(index) < 0) {
        for (size_t c = 0; c < d->conditions.size(); ++c) {
            d->conditions[c].clear();
            if (QLineEdit* edit = d->edits[c]) {
                // Otherwise every cleared edit would filter on its own, with part of the old
                // conditions still in force; the single `refilter` below replaces that.
                const QSignalBlocker block(edit);
                edit->clear();
            }
        }
        d->refilter(index, false);
        return;
    }
    d->place(index, false);
}

// Looks among the columns of the rows, not of the grid, so an undisplayed key field works too. The
// first equal row is taken, even if the filter must be cleared for it. When nothing is found, the
// current row and the filter stay as they were.
bool FilterGrid::selectWhere(const QString& field, const db::Value& value) {
    const int column = fieldIndex(d->rows.columnNames(), field);
    if (column < 0) return false;
    for (int r = 0; r < d->rows.size(); ++r)
        if (sameValue(d->rows[r].at(column), value)) {
            setCurrentIndex(r);
            return true;
        }
    return false;
}

QList<int> FilterGrid::shownIndexes() const { return d->shown; }

int FilterGrid::shownCount() const { return static_cast<int>(d->shown.size()); }

// Takes an index into `rows`, so it also answers for rows the filter hides. For a check column it
// returns the value's text, which the table itself does not display.
QString FilterGrid::cellText(int index, int column) const {
    if (column < 0 || static_cast<size_t>(column) >= d->text.size() || index < 0 || index >= d->rows.size()) return {};
    return d->text[static_cast<size_t>(column)][static_cast<size_t>(index)];
}

// Hiding the row does not lift its conditions; they go on filtering until cleared.
void FilterGrid::setFilterRowVisible(bool visible) {
    d->filterRowVisible = visible;
    int height = 0;
    if (visible)
        for (QLineEdit* edit : d->edits)
            if (edit) {
                height = edit->sizeHint().height();
                break;
            }
    d->header->filterHeight = height;
    d->header->relayout();
}

// Going through the edit keeps the visible text and the condition the same. A column declared
// hidden has no edit, so its condition is stored and applied directly.
void FilterGrid::setFilterText(int column, const QString& condition) {
    if (column < 0 || static_cast<size_t>(column) >= d->conditions.size()) return;
    if (QLineEdit* edit = d->edits[static_cast<size_t>(column)]) {
        edit->setText(condition);  // textChanged applies it
        return;
    }
    d->conditions[static_cast<size_t>(column)] = condition;
    d->refilter(d->current, false);
}

// Clears hidden columns' conditions as well, and filters once at the end, or not at all if no
// condition was set. The current row is kept when there is one.
void FilterGrid::clearFilter() {
    bool any = false;
    for (size_t c = 0; c < d->conditions.size(); ++c) {
        any = any || !d->conditions[c].isEmpty();
        d->conditions[c].clear();
        if (QLineEdit* edit = d->edits[c]) {
            const QSignalBlocker block(edit);
            edit->clear();
        }
    }
    if (any) d->refilter(d->current, false);
}

void FilterGrid::setFooterText(const QString& text) {
    d->footer->setText(text);
    d->footer->setVisible(!text.isEmpty());
}

void FilterGrid::setFooterColumn(int column) {
    d->footerColumn = column;
    d->placeFooter();
}

// Switches captions and cells together. The header is laid out first, because its height decides
// how many rows are in view to be fitted.
void FilterGrid::setWrapsText(bool wraps) {
    d->header->wrapsText = wraps;
    d->header->setDefaultAlignment(wraps ? Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap)
                                         : Qt::Alignment(Qt::AlignCenter));
    d->header->setTextElideMode(wraps ? Qt::ElideNone : Qt::ElideRight);
    d->view->setWordWrap(wraps);
    d->view->setTextElideMode(wraps ? Qt::ElideNone : Qt::ElideRight);
    d->header->relayout();
    if (wraps)
        d->fitVisibleRows();
    else
        d->view->verticalHeader()->reset();  // every row back to the standard height
}

// Stretched columns cannot be dragged by the user, and `setRows` then leaves out its fitting of
// widths.
void FilterGrid::setColumnsFillWidth(bool fill) {
    d->fillsWidth = fill;
    d->header->setSectionResizeMode(fill ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void FilterGrid::setColumnsHideable(bool hideable) {
    d->header->setContextMenuPolicy(hideable ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

// Works only on columns declared visible, which are also the only ones the column menu offers.
void FilterGrid::setColumnShown(int column, bool shown) {
    if (column < 0 || column >= d->columns.size() || !d->columns[column].visible) return;
    // A hidden column's condition would go on hiding rows for no visible reason.
    if (!shown && !d->conditions[static_cast<size_t>(column)].isEmpty()) setFilterText(column, QString());
    d->header->setSectionHidden(column, !shown);
    // The edits have to move to the remaining columns, and the tallest caption may be another one
    // now.
    d->header->relayout();
}

bool FilterGrid::isColumnShown(int column) const {
    return column >= 0 && column < d->columns.size() && d->columns[column].visible &&
           !d->header->isSectionHidden(column);
}

QTableView* FilterGrid::view() const { return d->view; }

// Null for a column declared hidden or out of range; `setColumns` deletes the edits and makes new
// ones, so the pointer should not be kept across it.
QLineEdit* FilterGrid::filterEdit(int column) const {
    return column >= 0 && static_cast<size_t>(column) < d->edits.size() ? d->edits[static_cast<size_t>(column)]
                                                                        : nullptr;
}

QLabel* FilterGrid::emptyLabel() const { return d->empty; }

}  // namespace vdm::ui
