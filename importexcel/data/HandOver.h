#pragma once

#include "importexcel/data/ParameterTables.h"
#include "importexcel/data/Workbook.h"

#include <QString>
#include <QStringList>

// The hand-over files in the folder `importExcel` beside the program
// (common/handover/HandOverFolder.h): the data files (`data.xml` in
// pass-through mode, `<listName>.xml` per mapped object) and
// `configData.ini`, the mapping.
namespace vdm::importexcel {

// Creates the hand-over folder (and missing parents); false when it cannot.
bool createHandOverFolder(const QString& programFolder);

struct HandOverOutcome {
    bool complete = false;  // every file written
    QString message;        // why not, for the user
    QStringList written;    // paths of the files written, in order
};

// The workbook's first sheet (in tab order) as `data.xml`.
HandOverOutcome writePassThrough(const Workbook& workbook, const QString& folder);

// Reads the workbook and writes `data.xml` from its first sheet; a workbook
// that cannot be read writes nothing.
HandOverOutcome passThroughFile(const QString& workbookPath, const QString& folder,
                                const ProgressCallback& progress = {});

// Each object with a sheet, in idRow order: its required parameters checked,
// then its sheet written to `<listName>.xml`; the first failure stops (the
// files before it stay). When all are written, `configData.ini`.
HandOverOutcome writeMapping(const ParameterTables& tables, const Workbook& workbook, const QString& folder);

}  // namespace vdm::importexcel
