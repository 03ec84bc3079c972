// The .xls reader: the compound file, FreeXL with the mended copy of the
// workbooks it refuses, and the cells read from the records themselves
// (formula results, errors, dates). The mending runs on every input's
// workbook stream, whether FreeXL needs it or not.

#include "common/xls/FreeXlWorkbook.h"
#include "common/xls/XlsCompound.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/WorkbookTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = vdm::fuzz::bytesOf(data, size);
    if (!vdm::xls::hasCompoundSignature(bytes.left(8))) return -1;
    const QString path = vdm::fuzz::fileOf(data, size);
    vdm::xls::withoutEmptySharedStrings(vdm::xls::readWorkbookStream(path).bytes);
    vdm::fuzz::readWorkbookAsTables(path);
    return 0;
}
