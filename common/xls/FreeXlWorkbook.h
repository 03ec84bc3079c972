#pragma once

// Opening an .xls file in FreeXL. FreeXL 1.0.6 never reads the file itself:
// it gets a copy, the workbook stream as libgsf reads it in a compound file
// of our making, because
// - its own reader of compound files crashes on some damaged ones (and
//   misses the small streams of some programs' files: FREEXL_INVALID_MINI_STREAM);
// - a shared-string table holding an empty string makes it answer FREEXL_OK
//   with no workbook (a null handle): in the copy such strings are empty cells;
// - a LABEL record with an empty text (as SheetJS writes an empty text cell)
//   is refused: in the copy it is an empty cell;
// - a sheet that declares more cells than it takes (16,777,216) after a
//   smaller size brings it down: such a workbook is refused with
//   FREEXL_INSUFFICIENT_MEMORY, FreeXL's own answer for that size, before
//   FreeXL sees it;
// - a second shared-string table makes it read far outside its buffers: such
//   a workbook is refused with FREEXL_BIFF_INVALID_SST before FreeXL sees it.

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

// A workbook open in FreeXL, closed with this object.
class FreeXlWorkbook {
public:
    explicit FreeXlWorkbook(const QString& path);
    ~FreeXlWorkbook();
    FreeXlWorkbook(const FreeXlWorkbook&) = delete;
    FreeXlWorkbook& operator=(const FreeXlWorkbook&) = delete;

    // Null when the workbook could not be opened.
    const void* handle() const { return handle_; }
    // FreeXL's answer for the copy: FREEXL_OK when it is open;
    // FREEXL_FILE_NOT_FOUND when the file cannot be read; FREEXL_NULL_HANDLE
    // for "opened nothing" (also when the file holds no workbook stream that
    // libgsf reads); FREEXL_INSUFFICIENT_MEMORY and FREEXL_BIFF_INVALID_SST as above.
    int fileError() const { return fileError_; }

private:
    const void* handle_ = nullptr;
    int fileError_ = 0;
    std::unique_ptr<QTemporaryFile> copy_;
};

}  // namespace vdm::xls
