// Tells the kind of a workbook by its content and hands it to its reader.

#include "importexcel/data/ReaderParts.h"

#include "common/xls/XlsCompound.h"
#include "importexcel/data/XlsxPackage.h"
#include "importexcel/data/ZipDirectory.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QFile>

#include <functional>
#include <future>

#include <vector>

namespace vdm::importexcel {
namespace {

using detail::SpreadsheetKind;

// Gives the error back instead of throwing it, so every place that uses it reads `throw
// notSpreadsheet(path)` and the compiler sees the path end there.
WorkbookError notSpreadsheet(const QString& path) {
    return WorkbookError(WorkbookError::Kind::NotSpreadsheet,
                         QStringLiteral("Файл «%1» не является книгой MS Excel (.xlsx, .xls) или OpenDocument "
                                        "(.ods).")
                             .arg(bookFileName(path)));
}

// What a library's exception says, or a word when it says nothing.
QString reasonOf(const std::exception& e) {
    const QString reason = QString::fromUtf8(e.what()).trimmed();
    return reason.isEmpty() ? QStringLiteral("содержимое не читается") : reason;
}

// A zip package: .xlsx or .ods by its parts.
SpreadsheetKind packageKind(const QString& path) {
    // Runs before the archive is opened, and outside the try, so whatever it throws leaves this
    // function as it is.
    detail::checkPackageLimits(path);
    try {
        orcus::zip_archive_stream_fd stream(QFile::encodeName(path).constData());
        orcus::zip_archive archive(&stream);
        archive.load();
        std::vector<unsigned char> buffer;
        // An OpenDocument package states its type in an entry named `mimetype`. Once that entry
        // exists it decides alone: a text document's `mimetype` is refused here and never reaches
        // the .xlsx test below.
        if (archive.read_file_entry("mimetype", buffer)) {
            const std::string mime(buffer.begin(), buffer.end());
            if (mime.find("opendocument.spreadsheet") == std::string::npos) throw notSpreadsheet(path);
            buffer.clear();
            if (archive.read_file_entry("META-INF/manifest.xml", buffer)) {
                const std::string manifest(buffer.begin(), buffer.end());
                // The manifest of an encrypted OpenDocument file carries `encryption-data`
                // elements for its parts. Finding them here gives the user the password message
                // instead of a parse failure in the content later.
                if (manifest.find("encryption-data") != std::string::npos) throw WorkbookError::passwordProtected(path);
            }
            return SpreadsheetKind::Ods;
        }
        for (std::size_t i = 0; i < archive.get_file_entry_count(); ++i) {
            const std::string_view name = archive.get_file_entry_name(i);
            // Either name is enough: a workbook stored elsewhere than in xl/workbook.xml is still
            // accepted by its content types, and XlsxPackage then finds it through the
            // relationships.
            if (name == "xl/workbook.xml" || name == "[Content_Types].xml") return SpreadsheetKind::Xlsx;
        }
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::exception& e) {
        throw WorkbookError::unreadable(path, reasonOf(e));
    }
    throw notSpreadsheet(path);
}

QList<Sheet> readXlsx(const QString& path, const ProgressCallback& progress) {
    detail::XlsxPackage package(path);
    auto refuseOpenMarkup = [&](const QString& part) {
        if (!part.isEmpty())
            throw WorkbookError::unreadable(path,
                                            QStringLiteral("часть %1 повреждена: разметка XML не закрыта").arg(part));
    };
    // liborcus must see no part whose markup is left open. The sheets' parts,
    // the large ones, are checked on another thread while liborcus reads the
    // rest, and liborcus waits for that before it parses the first sheet.
    refuseOpenMarkup(detail::firstPartWithOpenMarkup(path, package.xmlParts(false)));
    // The check gets copies of the path and the part list and opens the archive anew, so it shares
    // nothing with `package`, which this thread goes on using. When an exception leaves the
    // function early, the future's destructor still waits for the thread to end.
    std::future<QString> sheetsChecked =
        std::async(std::launch::async, detail::firstPartWithOpenMarkup, path, package.xmlParts(true));
    bool sheetsCleared = false;
    const std::function<void()> beforeSheets = [&] {
        if (sheetsCleared) return;
        // Set before `get()`, because a future gives its result only once: a second call, for the
        // second sheet or after a throw, must return above. `get()` also rethrows here what the
        // check itself threw.
        sheetsCleared = true;
        refuseOpenMarkup(sheetsChecked.get());
    };
    // One running count for both readers below, so that the cells added afterwards count towards
    // the same workbook limit as those liborcus delivered.
    qint64 cells = 0;
    bool skipped = false;
    QList<Sheet> sheets = detail::readXlsxWithOrcus(path, package, progress, &cells, &skipped, beforeSheets);
    // Covers a workbook in which liborcus came to no sheet and never made the call; otherwise it
    // does nothing. The result must be known before the sheets' XML is read again below.
    beforeSheets();
    detail::addCellsOrcusSkips(package, sheets, &cells, skipped);
    return sheets;
}

SpreadsheetKind kindOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(
            WorkbookError::Kind::Unreadable,
            QStringLiteral("Не удалось открыть файл «%1»: %2").arg(bookFileName(path), file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    // The content decides, so an .xlsx renamed to .xls still goes to the zip branch.
    if (head.startsWith("PK\x03\x04")) return packageKind(path);
    if (xls::hasCompoundSignature(head)) return SpreadsheetKind::Xls;
    throw notSpreadsheet(path);
}

}  // namespace

Workbook readWorkbook(const QString& path, const ProgressCallback& progress) {
    const SpreadsheetKind kind = kindOf(path);
    Workbook workbook;
    workbook.path = path;
    try {
        if (kind == SpreadsheetKind::Xls)
            workbook.sheets = detail::readWithFreeXl(path, progress);
        else if (kind == SpreadsheetKind::Ods)
            workbook.sheets = detail::readOds(path, progress);
        else
            workbook.sheets = readXlsx(path, progress);
    } catch (const WorkbookError&) {
        // Cancelled, TooLarge and the other kinds reach the caller unchanged; other standard
        // exceptions become Unreadable with the library's own words.
        throw;
    } catch (const std::exception& e) {
        throw WorkbookError::unreadable(path, reasonOf(e));
    }
    // A returned workbook therefore has at least one sheet.
    if (workbook.sheets.isEmpty()) throw WorkbookError::unreadable(path, QStringLiteral("в книге нет листов"));
    return workbook;
}

}  // namespace vdm::importexcel
