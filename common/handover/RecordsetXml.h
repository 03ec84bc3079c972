#pragma once

#include "common/handover/Recordset.h"

class QIODevice;

// The XML persistence layout of ADO recordsets: the rowset schema with one
// column definition per column, then one z:row element per row. A column
// whose name is not an XML name is written under an alias ("c" + its index)
// with the real name in rs:name; an empty value is left out of its row.
namespace vdm::handover {

void writeRecordset(QIODevice& device, const Recordset& recordset);

// Writes `path` so that a program watching for it never sees half a file: an
// earlier file of that name is deleted first, the new one is written under
// another name in the same folder and then renamed to `path`.
void saveRecordset(const QString& path, const Recordset& recordset);

Recordset readRecordset(QIODevice& device);
Recordset loadRecordset(const QString& path);

}  // namespace vdm::handover
