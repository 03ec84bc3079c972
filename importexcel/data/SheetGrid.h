#pragma once

#include "importexcel/data/Workbook.h"

// Collects the cells of one sheet in whatever order a reader meets them.
namespace vdm::importexcel {

// Cells past the sheet's edge, or more cells than a workbook may hold, stop
// the reading with WorkbookError (TooLarge) naming the limit; the cells
// counted are shared by the grids of one workbook (rows handed to the
// constructor were counted when they were set).
class SheetGrid {
public:
    explicit SheetGrid(QString sheetName, qint64* workbookCells = nullptr, QList<QList<Cell>> rows = {});
    // Stores a value; an empty text is an empty cell.
    void set(int row, int column, Cell value);
    // Throws when (row, column) lies outside the sheet (0-based).
    void checkPlace(qint64 row, qint64 column) const;
    bool isEmpty(int row, int column) const;
    const Cell& at(int row, int column) const;  // an empty cell outside the grid
    QList<QList<Cell>>& rows() { return rows_; }

private:
    QString sheetName_;
    qint64 ownCells_ = 0;
    qint64* cells_;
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
