/*
 * Writes the sheets of a read workbook as XML data files into a given folder, either the first
 * sheet alone or one per mapped object, with the mapping saved last. Both ways go through
 * writeSheet, where an empty text means success and any other text is the reason shown to the
 * user. Files are written one by one without rollback, so a failed outcome still lists the paths
 * finished before it.
 */
#include "importexcel/data/HandOver.h"
#include "common/core/Error.h"

#include "common/handover/HandOverFolder.h"
#include "common/handover/RecordsetXml.h"
#include "importexcel/data/MappingSnapshot.h"
#include "importexcel/data/SheetTable.h"

#include <QDir>

namespace vdm::importexcel {
namespace {

HandOverOutcome failed(QString message, QStringList written = {}) {
    return HandOverOutcome{false, std::move(message), std::move(written)};
}

// One sheet to one data file; the reason when it cannot be.
QString writeSheet(const Workbook& workbook, const QString& sheetName, const QString& path) {
    const Sheet* sheet = workbook.sheet(sheetName);
    if (!sheet) return QStringLiteral("В книге нет листа «%1».").arg(sheetName);
    // Errors of these two types become the returned reason; anything else thrown here passes
    // through to the caller.
    try {
        handover::saveRecordset(path, recordsetOf(tableOf(*sheet)));
    } catch (const WorkbookError& e) {
        return e.message();
    } catch (const handover::FormatError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

// mkpath also succeeds when the folder already exists, so this can be called on each start.
bool createHandOverFolder(const QString& programFolder) {
    return QDir().mkpath(handover::handOverFolder(programFolder));
}

HandOverOutcome writePassThrough(const Workbook& workbook, const QString& folder) {
    // Must come before front() below, which is undefined on an empty list.
    if (workbook.sheets.isEmpty()) return failed(QStringLiteral("Сначала выберите файл MS Excel."));
    const QString path = QDir(folder).filePath(handover::kPassThroughFile);
    const QString problem = writeSheet(workbook, workbook.sheets.front().name, path);
    if (!problem.isEmpty()) return failed(problem);
    return HandOverOutcome{true, {}, {path}};
}

HandOverOutcome passThroughFile(const QString& workbookPath, const QString& folder, const ProgressCallback& progress) {
    try {
        return writePassThrough(readWorkbook(workbookPath, progress), folder);
    } catch (const WorkbookError& e) {
        return failed(e.message());
    }
}

HandOverOutcome writeMapping(const ParameterTables& tables, const Workbook& workbook, const QString& folder) {
    const QDir target(folder);
    QStringList written;
    for (const GroupRow& object : tables.memGroup()) {
        // An object without a sheet is passed over before its parameters are checked, so gaps in
        // it do not stop the export.
        if (object.paramExcel.isEmpty()) continue;
        const QString missing = tables.checkDefParam(object.listName);
        if (!missing.isEmpty()) return failed(missing, written);
        const QString path = target.filePath(object.listName + QStringLiteral(".xml"));
        const QString problem = writeSheet(workbook, object.paramExcel, path);
        if (!problem.isEmpty()) return failed(problem, written);
        written << path;
    }
    const QString mapping = target.filePath(handover::kMappingFile);
    try {
        // Takes the whole table, so rows of objects passed over above are in the mapping too.
        saveMappingSnapshot(mapping, tables.mem());
    } catch (const Error& e) {
        return failed(QStringLiteral("Не удалось записать файл %1: %2").arg(mapping, e.message()), written);
    }
    written << mapping;
    return HandOverOutcome{true, {}, written};
}

}  // namespace vdm::importexcel
