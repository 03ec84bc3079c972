/*
 * Checks that an Excel template has the columns the schedule export fills, and can write such a
 * template itself. Reading goes from plain file checks through FreeXL's open, password and sheet
 * list steps to the first row, whose cells become the header. readExportTemplate then looks up the
 * required names in that header. The same column list drives the check and the writing, so the two
 * agree on the names. Failures found here leave as ExportError with a Russian message meant for
 * the user.
 */
#include "vacplan/data/ExportTemplate.h"

#include "common/xls/FreeXlWorkbook.h"
#include "common/xls/XlsWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <freexl.h>

namespace vdm::vacplan {

const std::vector<ExportColumn>& exportColumns() {
    static const std::vector<ExportColumn> columns = {
        {QStringLiteral("ID"), QStringLiteral("ID")},
        {QStringLiteral("SHTAT_ID"), QStringLiteral("SHTAT_ID")},
        {QStringLiteral("AGENT_ID"), QStringLiteral("AGENT_ID")},
        {QStringLiteral("Должность"), QStringLiteral("DOLJN")},
        {QStringLiteral("Подразделение"), QStringLiteral("OTDEL")},
        {QStringLiteral("ФИО"), QStringLiteral("FIO")},
        {QStringLiteral("Кол-во дней отпуска"), QStringLiteral("COUNT_DAY")},
        {QStringLiteral("План дата"), QStringLiteral("PLAN_DATE")},
        {QStringLiteral("Фактич дата"), QStringLiteral("FAKT_DATE")},
        {QStringLiteral("Перенесение отпуска"), QStringLiteral("PERENOS_DOC")},
        {QStringLiteral("Перенес отп дата"), QStringLiteral("PERENOS_DATE")},
        {QStringLiteral("Примечание"), QStringLiteral("COMMENT")},
        {QStringLiteral("Дней осн"), QStringLiteral("DAY_OSN")},
        {QStringLiteral("Дней доп"), QStringLiteral("DAY_DOP")},
        {QStringLiteral("Дата начала доп отпуска"), QStringLiteral("DOP_DATE")},
    };
    return columns;
}

// Numbers, dates and empty cells cannot match, since only text cells are compared. When two
// columns carry the same name, the leftmost wins.
int ExportTemplate::columnOf(const QString& name) const {
    for (int i = 0; i < header.size(); ++i) {
        const QVariant& cell = header[i];
        if (cell.typeId() == QMetaType::QString && cell.toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// It does not return, so callers may go on as if the refused condition could not hold.
[[noreturn]] void refuse(const QString& path, const QString& cause) {
    throw ExportError(QStringLiteral("Шаблон экспорта «%1»: %2.").arg(shown(path), cause));
}

// FreeXL hands dates over as text, and a plain date is parsed here from its ISO form. Date-times
// and times stay text. A null or unknown cell type gives an invalid QVariant, which the trimming
// of the header in readWorkbookHeader relies on.
QVariant cellValue(const FreeXL_CellValue& v) {
    switch (v.type) {
        case FREEXL_CELL_INT:
            return v.value.int_value;
        case FREEXL_CELL_DOUBLE:
            return v.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
            return QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate);
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        default:
            return QVariant();
    }
}

}  // namespace

ExportTemplate readWorkbookHeader(const QString& path, const QString& sheetName) {
    const QFileInfo info(path);
    if (!info.exists()) refuse(path, QStringLiteral("файл не найден"));
    if (info.isDir()) refuse(path, QStringLiteral("это папка, а не файл"));
    if (!info.isReadable()) refuse(path, QStringLiteral("нет прав на чтение файла"));

    const xls::FreeXlWorkbook file(path);
    const void* h = file.handle();
    if (!h) {
        // Every branch ends in refuse(), which does not return, so no break is needed and the
        // handle is not null below.
        switch (file.fileError()) {
            case FREEXL_FILE_NOT_FOUND:
                refuse(path, QStringLiteral("файл не удаётся открыть для чтения"));
            case FREEXL_INSUFFICIENT_MEMORY:
                refuse(path, QStringLiteral("недостаточно памяти, чтобы прочитать файл"));
            default:
                refuse(path, QStringLiteral("файл не является книгой Excel 97–2003 (.xls) или повреждён (FreeXL: %1)")
                                 .arg(file.fileError()));
        }
    }
    ExportTemplate result;
    result.path = path;

    unsigned int password = 0;
    // The refusal needs both a successful query and the password flag; a failed query alone does
    // not stop the reading.
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        refuse(path, QStringLiteral("книга защищена паролем"));

    unsigned int sheetCount = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        refuse(path, QStringLiteral("не удаётся прочитать список листов"));
    int exportSheet = -1;
    for (unsigned int i = 0; i < sheetCount; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            refuse(path, QStringLiteral("не удаётся прочитать имя листа %1").arg(i + 1));
        result.sheetNames << QString::fromUtf8(name);
        // The first sheet that matches is kept, but the loop runs on so that sheetNames is
        // complete.
        if (exportSheet < 0 && result.sheetNames.back().compare(sheetName, Qt::CaseInsensitive) == 0) {
            exportSheet = static_cast<int>(i);
            result.sheetName = result.sheetNames.back();
        }
    }
    if (exportSheet < 0) refuse(path, QStringLiteral("нет листа «%1»").arg(sheetName));

    unsigned int rows = 0;
    unsigned short columns = 0;
    // FreeXL takes dimensions and cells from the active worksheet, so the sheet must be selected
    // first; the || keeps that order.
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(exportSheet)) != FREEXL_OK ||
        freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
        refuse(path, QStringLiteral("не удаётся прочитать лист «%1»").arg(sheetName));
    // A sheet without rows leaves the header empty, and readExportTemplate then reports all the
    // required names as missing.
    if (rows > 0) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(h, 0, c, &value) != FREEXL_OK)
                refuse(path, QStringLiteral("не удаётся прочитать первую строку листа «%1»").arg(sheetName));
            result.header << cellValue(value);
        }
    }
    // Trailing empty cells are no columns.
    while (!result.header.isEmpty() && !result.header.back().isValid()) result.header.removeLast();
    return result;
}

ExportTemplate readExportTemplate(const QString& path) {
    ExportTemplate result = readWorkbookHeader(path, kExportSheet);

    // All missing names are gathered before refusing, so the user can mend the template in one go.
    QStringList missing;
    for (const ExportColumn& column : exportColumns()) {
        if (result.columnOf(column.sheetName) < 0) missing << QStringLiteral("«%1»").arg(column.sheetName);
    }
    if (!missing.isEmpty())
        refuse(path,
               QStringLiteral("в первой строке листа «%1» нет %2 %3")
                   .arg(result.sheetName, missing.size() == 1 ? QStringLiteral("столбца") : QStringLiteral("столбцов"),
                        missing.join(QStringLiteral(", "))));
    return result;
}

void writeExportTemplate(const QString& path) {
    xls::Workbook workbook;
    xls::Sheet& sheet = workbook.addSheet(kExportSheet);
    int column = 0;
    for (const ExportColumn& c : exportColumns()) {
        sheet.setText(0, column, c.sheetName);
        // The width is the name's length plus 2, but at least 10: "ID" gives 10, and the last
        // name, with 23 characters, gives 25.
        sheet.setColumnWidth(column, std::max(10, static_cast<int>(c.sheetName.size()) + 2));
        ++column;
    }
    try {
        workbook.save(path);
    } catch (const xls::XlsError& e) {
        // The writer's error is passed on as ExportError, so callers have one type to catch.
        throw ExportError(e.message());
    }
}

}  // namespace vdm::vacplan
