#pragma once

// Opening an .xls file in FreeXL, with a way round the files of other
// programs that FreeXL 1.0.6 refuses:
// - compound files whose small streams it does not find (FREEXL_INVALID_MINI_STREAM);
// - a shared-string table holding an empty string: FreeXL then answers
//   FREEXL_OK but gives no workbook (a null handle);
// - a LABEL record with an empty text (as SheetJS writes an empty text cell).
// Such a file is read from a copy: its workbook stream in a compound file of
// our making, empty shared strings turned into empty cells.

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace vdm::xls {

// The workbook stream of `stream` (a whole BIFF8 Workbook stream) with the
// empty strings taken out of its shared-string table and the cells that used
// them, or that hold an empty LABEL, left empty; `stream` itself when it has
// none or is no BIFF8 stream.
QByteArray withoutEmptySharedStrings(const QByteArray& stream);

// A copy of the workbook in the .xls file at `path` that FreeXL reads; empty
// when the file holds no workbook stream.
QByteArray freeXlReadableCopy(const QString& path);

// A workbook open in FreeXL, closed with this object.
class FreeXlWorkbook {
public:
    explicit FreeXlWorkbook(const QString& path);
    ~FreeXlWorkbook();
    FreeXlWorkbook(const FreeXlWorkbook&) = delete;
    FreeXlWorkbook& operator=(const FreeXlWorkbook&) = delete;

    // Null when neither the file nor its copy could be opened.
    const void* handle() const { return handle_; }
    // FreeXL's answer for the file itself (FREEXL_NULL_HANDLE for "opened
    // nothing"); FREEXL_OK when it was read at once.
    int fileError() const { return fileError_; }

private:
    const void* handle_ = nullptr;
    int fileError_ = 0;
    std::unique_ptr<QTemporaryFile> copy_;
};

}  // namespace vdm::xls
