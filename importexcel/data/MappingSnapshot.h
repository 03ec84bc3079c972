#pragma once

#include "importexcel/data/ParameterTables.h"

#include <QByteArray>

// `configData.ini`: the whole `mem` table as the in-memory table's binary
// snapshot ("Ver", version 1.91, field descriptions, then the records).
namespace vdm::importexcel {

QByteArray mappingSnapshot(const std::vector<ParamRow>& mem);

// Writes the snapshot to `path` (under another name first, then renamed).
// Throws vdm::Error, the system's reason as its text, when it cannot
// be written.
void saveMappingSnapshot(const QString& path, const std::vector<ParamRow>& mem);

}  // namespace vdm::importexcel
