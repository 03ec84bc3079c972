#pragma once

#include <QString>

// Where the import tool leaves its files for the modules that load them:
// the folder `importExcel` beside the programs, and the names of the files
// in it.
namespace vdm::handover {

inline const QString kFolderName = QStringLiteral("importExcel");
// The first sheet of a workbook, as it stands (pass-through mode).
inline const QString kPassThroughFile = QStringLiteral("data.xml");
// The mapping of the objects to their sheets and columns.
inline const QString kMappingFile = QStringLiteral("configData.ini");

// The hand-over folder of the programs in `programFolder`.
QString handOverFolder(const QString& programFolder);
// The pass-through file in that folder.
QString passThroughPath(const QString& programFolder);

}  // namespace vdm::handover
