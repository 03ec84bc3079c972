#pragma once

// The BIFF8 encoding of a workbook (the records of the Workbook stream),
// kept apart from the cell model and the compound file around it.

#include <QByteArray>
#include <QString>

#include <vector>

namespace vdm::xls {

class Sheet;
class SharedStrings;

// The Workbook stream: the globals (fonts, formats, cell styles, sheet list,
// shared strings) followed by one substream per sheet.
QByteArray encodeWorkbookStream(const std::vector<const Sheet*>& sheets, const SharedStrings& strings);

// Appends the shared-string table for `texts` (SST, CONTINUE as needed, and
// its index EXTSST) to `stream`, which holds the Workbook stream from its
// start. `references` is the number of text cells that use the table.
void appendSharedStrings(QByteArray& stream, const std::vector<QString>& texts, quint32 references);

}  // namespace vdm::xls
