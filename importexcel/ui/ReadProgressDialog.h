#pragma once

#include "importexcel/data/Workbook.h"

class QWidget;

namespace vdm::importexcel {

// Reads a workbook while a progress window (shown when the reading takes a
// while) tells the sheet and the rows read, with "Отмена" to stop.
// Throws WorkbookError, Kind::Cancelled when stopped.
Workbook readWorkbookShowingProgress(QWidget* parent, const QString& path);

}  // namespace vdm::importexcel
