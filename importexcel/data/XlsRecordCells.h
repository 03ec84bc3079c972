#pragma once

#include "importexcel/data/Workbook.h"

#include <QHash>

#include <vector>

// The cells of an Excel 97-2003 workbook that FreeXL reads wrong, read from
// the workbook's own records (see XlsRecordCells.cpp).
namespace vdm::importexcel::detail {

struct CellFix {
    int row;
    int column;
    Cell value;  // an invalid Cell: the cell is empty
};

// Sheet name → the cells to put over what FreeXL read: formula results, error
// cells (empty), dates. Empty for a file that is no BIFF8 workbook.
QHash<QString, std::vector<CellFix>> xlsCellFixes(const QString& path);

}  // namespace vdm::importexcel::detail
