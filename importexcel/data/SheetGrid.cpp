/*
 * Gathers one sheet's cells into rows that grow only as far as needed, and reports reading
 * progress. Cells may be set in any order; each growth of a row is added to a counter that grids
 * can share, which is how one limit can hold for a whole workbook. The ticker works apart from the
 * grid: startSheet comes first for a sheet, row follows as rows are read, and finish reports what
 * the last step left untold.
 */
#include "importexcel/data/SheetGrid.h"

namespace vdm::importexcel {

SheetGrid::SheetGrid(QString sheetName, qint64* workbookCells, QList<QList<Cell>> rows)
    : sheetName_(std::move(sheetName)), cells_(workbookCells ? workbookCells : &ownCells_), rows_(std::move(rows)) {}

void SheetGrid::checkPlace(qint64 row, qint64 column) const {
    if (row >= 0 && row < kMaxSheetRows && column >= 0 && column < kMaxSheetColumns) return;
    throw WorkbookError(WorkbookError::Kind::TooLarge,
                        QStringLiteral("Лист «%1» не прочитан: в нём есть ячейка за пределами листа (в листе не "
                                       "больше %2 строк и %3 столбцов).")
                            .arg(sheetName_)
                            .arg(kMaxSheetRows)
                            .arg(kMaxSheetColumns));
}

void SheetGrid::set(int row, int column, Cell value) {
    checkPlace(row, column);
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) value = Cell();
    // An empty value for an empty place must not grow the grid or the count; for a filled place it
    // goes on and clears the value.
    if (!value.isValid() && isEmpty(row, column)) return;
    if (rows_.size() <= row) rows_.resize(row + 1);
    QList<Cell>& cells = rows_[row];
    // Only the growth is counted: a row of 3 cells that gets a value at column 9 adds 7. The limit
    // is checked before the row is resized.
    if (cells.size() <= column) {
        *cells_ += column + 1 - cells.size();
        if (*cells_ > kMaxWorkbookCells)
            throw WorkbookError(WorkbookError::Kind::TooLarge,
                                QStringLiteral("Книга не прочитана: в ней больше %1 ячеек (каждая строка листа "
                                               "считается от столбца A до её последнего значения); лист «%2».")
                                    .arg(kMaxWorkbookCells)
                                    .arg(sheetName_));
        cells.resize(column + 1);
    }
    cells[column] = std::move(value);
}

bool SheetGrid::isEmpty(int row, int column) const { return !at(row, column).isValid(); }

const Cell& SheetGrid::at(int row, int column) const {
    static const Cell empty;
    if (row < 0 || row >= rows_.size() || column < 0 || column >= rows_[row].size()) return empty;
    return rows_[row][column];
}

ProgressTicker::ProgressTicker(const ProgressCallback& callback, int sheetCount) : callback_(callback) {
    progress_.sheetCount = sheetCount;
    progress_.sheet = -1;
}

void ProgressTicker::startSheet(int sheet, const QString& name) {
    progress_.sheet = sheet;
    progress_.sheetName = name;
    progress_.rows = 0;
    lastTold_ = -1;
    tell();
}

void ProgressTicker::row(qint64 rowIndex) {
    if (rowIndex + 1 > progress_.rows) progress_.rows = rowIndex + 1;
    // startSheet has already told 0 rows, so the next call comes when row index 499 is reached,
    // then at least 500 rows later.
    if (progress_.rows - lastTold_ >= 500) tell();
}

void ProgressTicker::finish() {
    if (progress_.rows != lastTold_) tell();
}

void ProgressTicker::tell() {
    lastTold_ = progress_.rows;
    if (callback_ && !callback_(progress_))
        throw WorkbookError(WorkbookError::Kind::Cancelled, QStringLiteral("Чтение книги прервано"));
}

}  // namespace vdm::importexcel
