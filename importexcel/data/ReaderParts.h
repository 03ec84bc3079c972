#pragma once

#include "importexcel/data/Workbook.h"

// The readers behind readWorkbook, one per kind of file.
namespace vdm::importexcel::detail {

enum class SpreadsheetKind { Xlsx, Ods, Xls };

// liborcus: the sheets in tab order. For .xlsx, tells whether cells may
// have been passed over (see addCellsOrcusSkips).
QList<Sheet> readWithOrcus(const QString& path, SpreadsheetKind kind, const ProgressCallback& progress,
                           bool* mayHaveSkippedCells = nullptr);

// The .xlsx cells liborcus passes over (text kept in the cell, `t="str"` and
// `t="inlineStr"`, and ISO dates, `t="d"`), read from the sheets' XML and put
// into the cells that are still empty.
void addCellsOrcusSkips(const QString& path, QList<Sheet>& sheets);

// FreeXL: an Excel 97-2003 workbook.
QList<Sheet> readWithFreeXl(const QString& path, const ProgressCallback& progress);

}  // namespace vdm::importexcel::detail
