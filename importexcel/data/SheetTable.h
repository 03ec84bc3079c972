#pragma once

#include "common/handover/Recordset.h"
#include "importexcel/data/Workbook.h"

// A sheet as a table: its first row names the columns, the rows below are the
// data. The table covers the sheet's used range: from its first row and
// column with a value to its last.
namespace vdm::importexcel {

struct SheetTable {
    QString sheetName;
    int headerRow = 1;        // the sheet row (from 1) of the header
    QStringList columns;      // header cells as text; "F" + position for an empty one; repeated names numbered
    QList<QList<Cell>> rows;  // data rows; a row ends with its last value (the cells after it are empty)
};

// Throws WorkbookError (EmptySheet) when the sheet has no cell with a value,
// (Unreadable) when the sheet is damaged.
SheetTable tableOf(const Sheet& sheet);

// A cell as text: dates dd.MM.yyyy (with the time when there is one), numbers
// with a decimal point, booleans 1 and 0.
QString cellText(const Cell& cell);

// Each column typed by its values: numbers (booleans count as 1 and 0) give
// Number, dates DateTime; a column with text or with values of both kinds is
// String, its values as text.
handover::Recordset recordsetOf(const SheetTable& table);

}  // namespace vdm::importexcel
