#pragma once

// "Экспорт" of the rows workspace: the schedule rows written into a new
// Excel 97–2003 workbook made from the template "Export.xls".

#include "common/core/Progress.h"
#include "common/db/Rows.h"

#include <QString>

#include <functional>

namespace vdm::vacplan {

// The file written for the name chosen in the save dialog: the name with
// ".xls" appended, unless it already ends in ".xls" (any letter case).
QString exportTargetPath(const QString& chosen);

// Writes a workbook with one sheet "Лист1": the template's first row as it
// stands (all its columns, in its order), then one row per schedule row, each
// of the fifteen export columns under the template column of that name.
// Numbers become number cells, dates date cells shown dd.MM.yyyy, texts text
// cells; NULL (and empty text) leaves the cell empty, as do the template's
// other columns. `rows` holds the schedule row columns (ID, SHTAT_ID, FIO, ...)
// as loadScheduleRows() returns them.
//
// The file is written beside the target under a temporary name and moved into
// place when complete; on any failure the target is left as it was. Throws
// ExportError (ExportTemplate.h) naming the file and the cause.
void exportSchedule(const QString& templatePath, const QString& targetPath, const db::Rows& rows,
                    const Progress& progress = {});

}  // namespace vdm::vacplan
