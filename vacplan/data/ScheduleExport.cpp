/*
 * Builds a new workbook from schedule rows, shaped by the header of a template. exportSchedule
 * first reads the template, checks the row count and pairs sheet columns with row columns, so
 * these problems surface before a workbook is built. It then copies the header, fills the rows
 * while collecting the widest value per column, sets the widths and saves. Errors of the writer
 * are turned into ExportError.
 */
#include "vacplan/data/ScheduleExport.h"

#include "common/xls/XlsWriter.h"
#include "vacplan/data/ExportTemplate.h"

#include <QDir>

#include <algorithm>
#include <type_traits>
#include <variant>

namespace vdm::vacplan {

QString exportTargetPath(const QString& chosen) {
    static const QString kSuffix = QStringLiteral(".xls");
    return chosen.endsWith(kSuffix, Qt::CaseInsensitive) ? chosen : chosen + kSuffix;
}

namespace {

constexpr int kProgressStep = 256;

// A sheet column to fill: where it is and which value of a row goes there.
struct Target {
    int sheetColumn;
    int rowColumn;
};

// The position is looked up once per export column, so filling the cells needs no search by name.
int rowColumnIndex(const db::Rows& rows, const QString& name) {
    const QStringList& names = rows.columnNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    throw ExportError(QStringLiteral("Для экспорта не хватает столбца %1 в строках графика.").arg(name));
}

// Counts the characters of a whole number, minus sign included: -120 starts at 2 and gains two as
// 120 shrinks to 12 and then 1, giving 4. The magnitude is taken in unsigned arithmetic because
// negating the smallest qint64 would overflow.
int decimalLength(qint64 v) {
    int length = v < 0 ? 2 : 1;
    for (quint64 rest = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v); rest >= 10; rest /= 10) ++length;
    return length;
}

// Puts one value into a cell; returns its width in characters (0 for none).
int putValue(xls::Sheet& sheet, int row, int column, const db::Value& value) {
    return std::visit(
        [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                sheet.setNumber(row, column, static_cast<double>(v));
                return decimalLength(v);
            } else if constexpr (std::is_same_v<T, double>) {
                sheet.setNumber(row, column, v);
                return 12;
            } else if constexpr (std::is_same_v<T, db::Decimal>) {
                sheet.setNumber(row, column, v.toDouble());
                // The extra character is for the decimal separator: 12550 units give 5 + 1 = 6.
                return decimalLength(v.units) + 1;
            } else if constexpr (std::is_same_v<T, QString>) {
                if (v.isEmpty()) return 0;
                sheet.setText(row, column, v);
                return static_cast<int>(v.size());
            } else if constexpr (std::is_same_v<T, QDate>) {
                sheet.setDate(row, column, v);
                return 10;
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                // The time of day is dropped; the width of 10 is that of dd.MM.yyyy.
                sheet.setDate(row, column, v.date());
                return 10;
            } else {
                return 0;  // NULL; a blob has no place in a sheet
            }
        },
        value.storage());
}

void putHeader(xls::Sheet& sheet, const QList<QVariant>& header, std::vector<int>& widths) {
    for (int c = 0; c < header.size(); ++c) {
        const QVariant& cell = header[c];
        switch (cell.typeId()) {
            case QMetaType::QString:
                sheet.setText(0, c, cell.toString());
                break;
            case QMetaType::Int:
            case QMetaType::Double:
                sheet.setNumber(0, c, cell.toDouble());
                break;
            case QMetaType::QDate:
                sheet.setDate(0, c, cell.toDate());
                break;
            default:
                break;
        }
        // `widths` must already have one entry per header cell. An empty cell keeps its 0.
        if (cell.isValid()) widths[static_cast<size_t>(c)] = static_cast<int>(cell.toString().size());
    }
}

}  // namespace

void exportSchedule(const QString& templatePath, const QString& targetPath, const db::Rows& rows,
                    const Progress& progress) {
    const ExportTemplate shape = readExportTemplate(templatePath);
    const int total = rows.size();
    // The header takes one row of the sheet, hence total + 1 here and kMaxRows - 1 in the message.
    if (total + 1 > xls::Sheet::kMaxRows)
        throw ExportError(QStringLiteral("Не удалось записать файл «%1»: на листе Excel 97–2003 помещается не более "
                                         "%2 строк, а в графике их %3.")
                              .arg(QDir::toNativeSeparators(targetPath))
                              .arg(xls::Sheet::kMaxRows - 1)
                              .arg(total));

    // columnOf cannot give -1 here, since readExportTemplate has refused a template that lacks one
    // of these names.
    std::vector<Target> targets;
    for (const ExportColumn& column : exportColumns())
        targets.push_back({shape.columnOf(column.sheetName), rowColumnIndex(rows, column.rowColumn)});

    xls::Workbook workbook;
    try {
        xls::Sheet& sheet = workbook.addSheet(shape.sheetName);
        std::vector<int> widths(static_cast<size_t>(shape.header.size()), 0);
        putHeader(sheet, shape.header, widths);

        reportProgress(progress, 0, total);
        for (int r = 0; r < total; ++r) {
            const db::Row& row = rows[r];
            for (const Target& t : targets) {
                const int width = putValue(sheet, r + 1, t.sheetColumn, row.at(t.rowColumn));
                int& widest = widths[static_cast<size_t>(t.sheetColumn)];
                widest = std::max(widest, width);
            }
            // The last row is not reported here: with 512 rows this line reports 256, and 512
            // follows only after the file is saved.
            if ((r + 1) % kProgressStep == 0 && r + 1 < total) reportProgress(progress, r + 1, total);
        }
        // Two characters are added as margin and the result is kept within 8 to 60: a width of 0
        // gives 8, 10 gives 12, and 100 gives 60.
        for (size_t c = 0; c < widths.size(); ++c)
            sheet.setColumnWidth(static_cast<int>(c), std::clamp(widths[c] + 2, 8, 60));
    } catch (const xls::XlsError& e) {
        throw ExportError(
            QStringLiteral("Не удалось записать файл «%1»: %2").arg(QDir::toNativeSeparators(targetPath), e.message()));
    }
    try {
        workbook.save(targetPath);
    } catch (const xls::XlsError& e) {
        throw ExportError(e.message());  // names the file and the cause
    }
    if (progress) progress(total, total);  // the file is in place: too late to stop
}

}  // namespace vdm::vacplan
