#pragma once

#include <QString>

// Names of the ADO recordset XML layout shared by its writer and reader.
namespace vdm::handover::xml {

inline const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
inline const QString kDataTypeNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
inline const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");
inline const QString kRowNs = QStringLiteral("#RowsetSchema");

// Our own addition, which ADO passes over: the sheet row of the header.
inline const QString kSheetNs = QStringLiteral("urn:vedomir:sheet");

inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss");

}  // namespace vdm::handover::xml
