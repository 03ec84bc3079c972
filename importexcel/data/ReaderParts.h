#pragma once

#include <functional>

#include "importexcel/data/Workbook.h"

// The readers behind readWorkbook, one per kind of file.
namespace vdm::importexcel::detail {

enum class SpreadsheetKind { Xlsx, Ods, Xls };

class XlsxPackage;

// liborcus: the sheets of an .xlsx in tab order, with the shared strings and
// the date system of `package`; counts the cells into `workbookCells`. Tells
// whether cells may have been passed over (see addCellsOrcusSkips).
// `beforeSheets` is called before liborcus parses each sheet; it may throw
// to stop the reading there.
QList<Sheet> readXlsxWithOrcus(const QString& path, XlsxPackage& package, const ProgressCallback& progress,
                               qint64* workbookCells, bool* mayHaveSkippedCells,
                               const std::function<void()>& beforeSheets);

// The .xlsx cells liborcus passes over (text kept in the cell, `t="str"` and
// `t="inlineStr"`, and ISO dates, `t="d"`, when `mayHaveSkipped`; every cell
// of a sheet named by an absolute target), read from the sheets' XML and put
// into the cells that are still empty. A sheet whose part is missing gets its damage.
void addCellsOrcusSkips(XlsxPackage& package, QList<Sheet>& sheets, qint64* workbookCells, bool mayHaveSkipped);

// An OpenDocument spreadsheet (.ods): the sheets of its content.xml.
QList<Sheet> readOds(const QString& path, const ProgressCallback& progress);

// FreeXL: an Excel 97-2003 workbook.
QList<Sheet> readWithFreeXl(const QString& path, const ProgressCallback& progress);

}  // namespace vdm::importexcel::detail
