#pragma once

#include "importexcel/data/Workbook.h"

// Collects the cells of one sheet in whatever order a reader meets them.
namespace vdm::importexcel {

class SheetGrid {
public:
    SheetGrid() = default;
    explicit SheetGrid(QList<QList<Cell>> rows) : rows_(std::move(rows)) {}
    // Stores a value; an empty text is an empty cell.
    void set(int row, int column, Cell value);
    bool isEmpty(int row, int column) const;
    const Cell& at(int row, int column) const;  // an empty cell outside the grid
    QList<QList<Cell>>& rows() { return rows_; }

private:
    QList<QList<Cell>> rows_;
};

// Tells the progress callback every so many rows; throws Cancelled when it
// says stop.
class ProgressTicker {
public:
    ProgressTicker(const ProgressCallback& callback, int sheetCount);
    void setSheetCount(int count) { progress_.sheetCount = count; }
    int sheet() const { return progress_.sheet; }
    void startSheet(int sheet, const QString& name);
    void row(qint64 rowIndex);
    void finish();  // the last figure of the sheet

private:
    void tell();
    const ProgressCallback& callback_;
    ReadProgress progress_;
    qint64 lastTold_ = -1;
};

}  // namespace vdm::importexcel
