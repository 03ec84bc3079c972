// Excel 97-2003 workbooks through FreeXL. FreeXL refuses some files other
// programs write: a small workbook kept in the compound file's mini stream,
// and a shared-strings table with an empty string (it then sees no sheet).
// Such a file is read again from a mended copy: the workbook stream taken out
// of the compound file, empty strings marked, put into a new compound file.

#include "importexcel/data/ReaderParts.h"

#include "importexcel/data/BiffRepair.h"
#include "importexcel/data/CompoundFile.h"
#include "importexcel/data/SheetGrid.h"

#include <freexl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vdm::importexcel::detail {
namespace {

// Stands for an empty shared string in a mended copy (private-use characters).
const QString kEmptyMarker = QStringLiteral("\uE000\uF8FF");

class FreeXlHandle {
public:
    ~FreeXlHandle() {
        if (handle_) freexl_close(handle_);
    }
    int open(const QString& path) { return freexl_open(QFile::encodeName(path).constData(), &handle_); }
    const void* get() const { return handle_; }
    unsigned int info(unsigned short what) const {
        unsigned int value = 0;
        return freexl_get_info(handle_, what, &value) == FREEXL_OK ? value : 0;
    }

private:
    const void* handle_ = nullptr;
};

QString fileName(const QString& path) { return QFileInfo(path).fileName(); }

WorkbookError unreadable(const QString& path, const QString& detail) {
    return WorkbookError(WorkbookError::Kind::Unreadable,
                         QStringLiteral("Не удалось прочитать книгу «%1»: файл повреждён или записан в неизвестном "
                                        "формате (%2).")
                             .arg(fileName(path), detail));
}

WorkbookError protectedBook(const QString& path) {
    return WorkbookError(WorkbookError::Kind::Protected,
                         QStringLiteral("Книга «%1» защищена паролем. Снимите пароль в программе, в которой она "
                                        "создана, сохраните книгу и выберите её снова.")
                             .arg(fileName(path)));
}

Cell cellValue(const FreeXL_CellValue& value, bool mended) {
    switch (value.type) {
    case FREEXL_CELL_INT: return double(value.value.int_value);
    case FREEXL_CELL_DOUBLE: return value.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(value.value.text_value);
        if (mended && text == kEmptyMarker) return Cell();
        return text;
    }
    case FREEXL_CELL_DATE:
        return QDateTime(QDate::fromString(QString::fromLatin1(value.value.text_value), QStringLiteral("yyyy-MM-dd")),
                         QTime(0, 0), Qt::UTC);
    case FREEXL_CELL_DATETIME: {
        QDateTime moment =
            QDateTime::fromString(QString::fromLatin1(value.value.text_value), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        moment.setTimeSpec(Qt::UTC);
        return moment;
    }
    case FREEXL_CELL_TIME:
        return QDateTime(QDate(1899, 12, 30),
                         QTime::fromString(QString::fromLatin1(value.value.text_value), QStringLiteral("hh:mm:ss")),
                         Qt::UTC);
    default: return Cell();
    }
}

QList<Sheet> readSheets(const FreeXlHandle& book, const QString& path, bool mended, const ProgressCallback& progress) {
    if (book.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED) throw protectedBook(path);
    const unsigned int count = book.info(FREEXL_BIFF_SHEET_COUNT);
    ProgressTicker ticker(progress, static_cast<int>(count));
    QList<Sheet> sheets;
    for (unsigned int index = 0; index < count; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.get(), static_cast<unsigned short>(index), &name) != FREEXL_OK)
            throw unreadable(path, QStringLiteral("лист %1").arg(index + 1));
        Sheet sheet{QString::fromUtf8(name), {}};
        ticker.startSheet(static_cast<int>(index), sheet.name);
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(book.get(), static_cast<unsigned short>(index)) != FREEXL_OK ||
            freexl_worksheet_dimensions(book.get(), &rows, &columns) != FREEXL_OK)
            throw unreadable(path, QStringLiteral("лист «%1»").arg(sheet.name));
        SheetGrid grid;
        for (unsigned int row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(book.get(), row, column, &value) != FREEXL_OK) continue;
                grid.set(static_cast<int>(row), column, cellValue(value, mended));
            }
            ticker.row(row);
        }
        ticker.finish();
        sheet.rows = std::move(grid.rows());
        sheets << sheet;
    }
    return sheets;
}

}  // namespace

QList<Sheet> readWithFreeXl(const QString& path, const ProgressCallback& progress) {
    {
        FreeXlHandle book;
        const int status = book.open(path);
        if (status == FREEXL_OK && book.info(FREEXL_BIFF_SHEET_COUNT) > 0) return readSheets(book, path, false, progress);
    }
    // The mended copy.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(WorkbookError::Kind::Unreadable,
                            QStringLiteral("Не удалось открыть файл «%1»: %2").arg(fileName(path), file.errorString()));
    QByteArray stream;
    QString streamName = QStringLiteral("Workbook");
    try {
        const CompoundFile container(file.readAll());
        if (container.hasStream(QStringLiteral("EncryptedPackage"))) throw protectedBook(path);
        if (!container.hasStream(streamName)) streamName = QStringLiteral("Book");
        if (!container.hasStream(streamName))
            throw WorkbookError(WorkbookError::Kind::NotSpreadsheet,
                                QStringLiteral("Файл «%1» не является книгой MS Excel.").arg(fileName(path)));
        stream = container.stream(streamName);
        if (biffHasFilePass(stream)) throw protectedBook(path);
        if (biffHasEmptySharedString(stream)) stream = biffWithMarkedEmptyStrings(stream, kEmptyMarker);
    } catch (const std::runtime_error& e) {
        if (const auto* known = dynamic_cast<const WorkbookError*>(&e)) throw *known;
        throw unreadable(path, QString::fromUtf8(e.what()));
    }
    QTemporaryFile copy;
    if (!copy.open() || copy.write(CompoundFile::withSingleStream(streamName, stream)) < 0 || !copy.flush())
        throw unreadable(path, QStringLiteral("нет места для временного файла"));
    FreeXlHandle book;
    const int status = book.open(copy.fileName());
    if (status != FREEXL_OK) throw unreadable(path, QStringLiteral("код FreeXL %1").arg(status));
    if (book.info(FREEXL_BIFF_SHEET_COUNT) == 0) throw unreadable(path, QStringLiteral("в книге нет листов"));
    return readSheets(book, path, true, progress);
}

}  // namespace vdm::importexcel::detail
