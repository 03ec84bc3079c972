#pragma once

#include "common/core/Error.h"

// The template "Export.xls" of the schedule export: which sheet columns it
// must have, reading its header through FreeXL, and making our own copy.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <string>
#include <vector>

namespace vdm::vacplan {

// An export that cannot be done; message() names the file and the cause and
// is shown to the user as it stands.
class ExportError : public Error {
public:
    using Error::Error;
};

// A sheet column of the export and the schedule row column it is filled from.
struct ExportColumn {
    QString sheetName;  // "ФИО"
    QString rowColumn;  // FIO
};

// The fifteen columns, in the order of the shipped template.
const std::vector<ExportColumn>& exportColumns();

inline const QString kExportSheet = QStringLiteral("Лист1");
inline const QString kExportTemplateFile = QStringLiteral("Export.xls");

// The sheet names of a workbook and the first row of one of its sheets.
struct ExportTemplate {
    QString path;
    QStringList sheetNames;
    QString sheetName;  // the sheet read, as the file spells it (sheet names ignore letter case)
    // Its first row up to the last cell that is not empty: QString, int or
    // double, QDate, or an invalid QVariant for an empty cell.
    QList<QVariant> header;

    // The column whose header is `name` (trimmed, any letter case); -1 if none.
    int columnOf(const QString& name) const;
};

// Reads the sheet names of an Excel 97–2003 workbook and the first row of the
// sheet `sheetName`. Throws ExportError when the file is missing or
// unreadable, is no such workbook or has no such sheet.
ExportTemplate readWorkbookHeader(const QString& path, const QString& sheetName);

// Reads the template's sheet names and the header of "Лист1". Throws
// ExportError when the file is missing or unreadable, is no Excel 97–2003
// workbook, has no sheet "Лист1" or lacks any of the fifteen column names
// (the message lists those missing).
ExportTemplate readExportTemplate(const QString& path);

// Writes our template: sheet "Лист1" with the fifteen names in the first row.
// Throws ExportError when the file cannot be written.
void writeExportTemplate(const QString& path);

}  // namespace vdm::vacplan
