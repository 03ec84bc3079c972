#pragma once

#include "common/db/Rows.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QTableView;

namespace vdm::ui {

// Whether a cell's text satisfies a condition typed into the filter row:
// letter case is ignored, "%" stands for any run of characters and the
// condition matches from the start of the text ("Ива" finds "Иванов"; a
// condition beginning with "%" finds the fragment anywhere). An empty
// condition matches everything.
bool matchesFilter(const QString& cellText, const QString& condition);

// The read-only data grid every window uses: rows of a query, a filter row
// above the data whose conditions apply as they are typed, incremental search
// by typing in the grid, a footer, and "Нет данных для отображения" when no
// row is shown. Whole rows are selected; the current row is the one the
// window's actions work on.
class FilterGrid : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Text, Date, Number, Check };
    struct Column {
        QString field;  // column of the rows (case-insensitive)
        QString caption;
        Kind kind = Kind::Text;  // Date shows dd.MM.yyyy; Check shows 1 as a ticked box
        bool visible = true;
    };

    explicit FilterGrid(QWidget* parent = nullptr);
    ~FilterGrid() override;

    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const;

    // Replaces the rows; the filter conditions stay and apply to the new rows;
    // the first shown row becomes current.
    void setRows(db::Rows rows);
    const db::Rows& rows() const;

    // Index into rows() of the current row, -1 when no row is shown.
    int currentIndex() const;
    const db::Row* currentRow() const;
    // Makes rows()[index] current (clearing the filter when it hides it).
    void setCurrentIndex(int index);
    // Makes current the first row whose field equals value; false when none.
    bool selectWhere(const QString& field, const db::Value& value);

    // Rows passing the filter, in order (indexes into rows()).
    QList<int> shownIndexes() const;
    int shownCount() const;

    // The text a cell shows (for a Check column the value's own text);
    // empty for NULL or when index or column is out of range.
    QString cellText(int index, int column) const;

    void setFilterRowVisible(bool visible);
    void setFilterText(int column, const QString& condition);  // as if typed
    void clearFilter();

    void setFooterText(const QString& text);
    // The footer's text starts under this column (-1: at the grid's left edge).
    void setFooterColumn(int column);

    // How the grid presents its columns (each off until set): captions and
    // cells wrap onto several lines, rows growing to show them; the columns
    // share the grid's width; a menu on the header hides and shows columns
    // (setColumnShown does the same).
    void setWrapsText(bool wraps);
    void setColumnsFillWidth(bool fill);
    void setColumnsHideable(bool hideable);
    void setColumnShown(int column, bool shown);
    bool isColumnShown(int column) const;

    QTableView* view() const;
    QLineEdit* filterEdit(int column) const;  // nullptr for hidden columns
    QLabel* emptyLabel() const;               // "Нет данных для отображения"

signals:
    void currentChanged(int index);  // index into rows(), -1 when none
    void activated(int index);       // double click or Enter on a row
    void contextMenuRequested(const QPoint& globalPos);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vdm::ui
