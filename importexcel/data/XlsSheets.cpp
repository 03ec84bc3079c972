// Excel 97-2003 workbooks through FreeXL, opened by the shared FreeXlWorkbook,
// which reads a mended copy of the files of other programs that FreeXL
// refuses as they are (a workbook in the compound file's mini stream, empty
// strings in the shared-strings table).

#include "importexcel/data/ReaderParts.h"

#include "common/xls/FreeXlWorkbook.h"
#include "common/xls/XlsCompound.h"
#include "importexcel/data/SheetGrid.h"
#include "importexcel/data/XlsRecordCells.h"

#include <freexl.h>

#include <QDateTime>

namespace vdm::importexcel::detail {
namespace {

// A failed query counts as 0. For the password that means "not protected"; for the sheet count it
// gives an empty list, which readWorkbook reports as a workbook without sheets.
unsigned int infoOf(const void* book, unsigned short what) {
    unsigned int value = 0;
    return freexl_get_info(book, what, &value) == FREEXL_OK ? value : 0;
}

Cell cellValue(const FreeXL_CellValue& value) {
    switch (value.type) {
        case FREEXL_CELL_INT:
            // Cell knows only double for numbers, so integers are widened here.
            return double(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return value.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(value.value.text_value);
        case FREEXL_CELL_DATE:
            // FreeXL hands dates over as text. They are labelled UTC so that no time zone or
            // summer time of the machine can move them.
            return QDateTime(
                QDate::fromString(QString::fromLatin1(value.value.text_value), QStringLiteral("yyyy-MM-dd")),
                QTime(0, 0), Qt::UTC);
        case FREEXL_CELL_DATETIME: {
            QDateTime moment = QDateTime::fromString(QString::fromLatin1(value.value.text_value),
                                                     QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            // Only relabels the parsed clock time: "2024-05-01 08:30:00" stays 08:30. A conversion
            // with toUTC() would shift it by the machine's offset.
            moment.setTimeSpec(Qt::UTC);
            return moment;
        }
        case FREEXL_CELL_TIME:
            // A time without a date is put on 30 December 1899, day 0 of Excel's 1900 date system:
            // "06:00:00" becomes 1899-12-30 06:00.
            return QDateTime(QDate(1899, 12, 30),
                             QTime::fromString(QString::fromLatin1(value.value.text_value), QStringLiteral("hh:mm:ss")),
                             Qt::UTC);
        default:
            return Cell();
    }
}

QList<Sheet> readSheets(const void* book, const QString& path, const ProgressCallback& progress) {
    if (infoOf(book, FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED) throw WorkbookError::passwordProtected(path);
    const unsigned int count = infoOf(book, FREEXL_BIFF_SHEET_COUNT);
    ProgressTicker ticker(progress, static_cast<int>(count));
    // Read once for the whole workbook and looked up by sheet name below. It goes to the file at
    // `path` itself, even when `book` stands for a mended copy.
    const QHash<QString, std::vector<CellFix>> fixes = xlsCellFixes(path);
    // Shared by the grids of all sheets, so the cell limit applies to the workbook and not to each
    // sheet.
    qint64 cells = 0;
    QList<Sheet> sheets;
    for (unsigned int index = 0; index < count; ++index) {
        const char* name = nullptr;
        // Messages count sheets from 1: a failure at index 0 is reported as «лист 1».
        if (freexl_get_worksheet_name(book, static_cast<unsigned short>(index), &name) != FREEXL_OK)
            throw WorkbookError::unreadable(path, QStringLiteral("лист %1").arg(index + 1));
        Sheet sheet{QString::fromUtf8(name), {}};
        ticker.startSheet(static_cast<int>(index), sheet.name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        // The sheet must be made active first: the dimensions here and the cell values below are
        // those of the active sheet.
        if (freexl_select_active_worksheet(book, static_cast<unsigned short>(index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK)
            throw WorkbookError::unreadable(path, QStringLiteral("лист «%1»").arg(sheet.name));
        SheetGrid grid(sheet.name, &cells);
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                // One cell that FreeXL cannot give stays empty and the reading goes on, whereas a
                // failure of the name or the dimensions above ends it.
                if (freexl_get_cell_value(book, row, column, &value) != FREEXL_OK) continue;
                grid.set(static_cast<int>(row), column, cellValue(value));
            }
            ticker.row(row);
        }
        // Has to follow the loop over FreeXL's cells, since the fixes replace what it stored. An
        // invalid value empties the cell, as for a formula that ended in an error.
        for (const CellFix& fix : fixes.value(sheet.name)) grid.set(fix.row, fix.column, fix.value);
        ticker.finish();
        sheet.rows = std::move(grid.rows());
        sheets << sheet;
    }
    return sheets;
}

// Why FreeXL opened neither the file nor its mended copy.
WorkbookError refusal(const QString& path, int freeXlError) {
    // The codes that explain themselves come first. For the rest the entries of the compound file
    // are examined, which tells a damaged container, an encrypted workbook and a file of another
    // program apart.
    if (freeXlError == FREEXL_FILE_NOT_FOUND)
        return WorkbookError(WorkbookError::Kind::Unreadable,
                             QStringLiteral("Не удалось открыть файл «%1».").arg(bookFileName(path)));
    if (freeXlError == FREEXL_INSUFFICIENT_MEMORY)
        return WorkbookError::unreadable(path, QStringLiteral("лист объявляет больше 16 777 216 ячеек"));
    if (freeXlError == FREEXL_BIFF_INVALID_SST)
        return WorkbookError::unreadable(path, QStringLiteral("таблица общих строк (SST) повреждена"));
    const std::optional<QStringList> entries = xls::compoundEntryNames(path);
    if (!entries) return WorkbookError::unreadable(path, QStringLiteral("составной файл OLE2 повреждён"));
    // A password-protected .xlsx is stored inside an OLE2 container, so by its first bytes it
    // arrives here as an .xls. This entry gives it away, and it must be tested before the missing
    // `Workbook` stream is taken for a foreign file.
    if (entries->contains(QStringLiteral("EncryptedPackage"))) return WorkbookError::passwordProtected(path);
    // Excel 97-2003 names its stream `Workbook`, Excel 5 and 95 name it `Book`; a Word document
    // has neither.
    if (!entries->contains(QStringLiteral("Workbook")) && !entries->contains(QStringLiteral("Book")))
        return WorkbookError(WorkbookError::Kind::NotSpreadsheet,
                             QStringLiteral("Файл «%1» не является книгой MS Excel.").arg(bookFileName(path)));
    return WorkbookError::unreadable(path, QStringLiteral("код FreeXL %1").arg(freeXlError));
}

}  // namespace

QList<Sheet> readWithFreeXl(const QString& path, const ProgressCallback& progress) {
    // Owns the handle, so it has to live until readSheets returns; the sheets hold copies and do
    // not depend on it.
    const xls::FreeXlWorkbook book(path);
    if (!book.handle()) throw refusal(path, book.fileError());
    return readSheets(book.handle(), path, progress);
}

}  // namespace vdm::importexcel::detail
