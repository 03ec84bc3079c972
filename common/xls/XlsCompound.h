#pragma once

// The OLE2 compound file around a workbook stream, written and read through
// libgsf.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vdm::xls {

// A compound file holding `stream` under the name `streamName`. Throws XlsError.
QByteArray compoundFile(const QByteArray& stream, const char* streamName = "Workbook");

// The workbook stream of an .xls file ("Workbook", or "Book" of Excel 5/95
// files) and its name; an empty stream when the file is no compound file or
// has neither.
struct WorkbookStream {
    QByteArray bytes;
    QString name;
};
WorkbookStream readWorkbookStream(const QString& path);

// Whether `head` (the first bytes of a file) begins like a compound file.
bool hasCompoundSignature(const QByteArray& head);

// The names of the streams and storages at the top of the compound file at
// `path`; nullopt when it is no compound file libgsf can read.
std::optional<QStringList> compoundEntryNames(const QString& path);

}  // namespace vdm::xls
