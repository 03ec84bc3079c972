#pragma once

#include <QByteArray>
#include <QString>

// Mends what FreeXL cannot read in Excel 97-2003 workbook streams written by
// other programs: a shared-strings table with an empty string makes FreeXL
// see no sheets at all.
namespace vdm::importexcel {

// Whether the workbook stream is encrypted (a FILEPASS record before the first sheet).
bool biffHasFilePass(const QByteArray& stream);

// Whether its shared-strings table holds an empty string.
bool biffHasEmptySharedString(const QByteArray& stream);

// The stream with every empty shared string replaced by `marker`, the table
// re-split into records, its index (EXTSST) dropped and the sheets' positions
// in BOUNDSHEET moved accordingly. Throws std::runtime_error when the stream
// is broken.
QByteArray biffWithMarkedEmptyStrings(const QByteArray& stream, const QString& marker);

}  // namespace vdm::importexcel
