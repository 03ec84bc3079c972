#pragma once

#include <QString>

namespace vdm::fuzz {

// Reads the workbook at `path` as the import tool does, and every sheet as a
// table and a recordset; a workbook or sheet refused with a WorkbookError is
// an answer, anything else escapes.
void readWorkbookAsTables(const QString& path);

}  // namespace vdm::fuzz
