/*
 * Turns plain Qt values into an .xlsx workbook: each sheet becomes a tab, and the QVariant type of
 * each value picks the kind of cell. The two date formats are created once and shared by the tabs.
 * Cells are only handed to the library in the loops; closing the workbook writes the file, so a
 * failure can show at the start or at the very end, and both throw std::runtime_error.
 */
#include "tests/importexcel/XlsxFixture.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

namespace vdm::test {

void writeXlsx(const QString& path, const QList<FixtureSheet>& sheets, bool inlineStrings) {
    // Declared before the workbook and removed on return, so the library's temporary files have a
    // folder until workbook_close is done.
    QTemporaryDir scratch;
    const QByteArray scratchPath = scratch.path().toUtf8();
    lxw_workbook_options options = {};
    // In constant-memory mode libxlsxwriter writes strings into the cells and flushes each row
    // when the next begins, so cells must come in row order, as the loops below deliver them.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = const_cast<char*>(scratchPath.constData());
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    if (!book) throw std::runtime_error("libxlsxwriter cannot create the workbook");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
    for (const FixtureSheet& sheet : sheets) {
        lxw_worksheet* page = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
        for (int r = 0; r < sheet.rows.size(); ++r) {
            for (int c = 0; c < sheet.rows[r].size(); ++c) {
                const QVariant& v = sheet.rows[r][c];
                switch (v.typeId()) {
                    case QMetaType::QString:
                        worksheet_write_string(page, r, c, v.toString().toUtf8().constData(), nullptr);
                        break;
                    case QMetaType::Double:
                    case QMetaType::Int:
                        worksheet_write_number(page, r, c, v.toDouble(), nullptr);
                        break;
                    case QMetaType::Bool:
                        worksheet_write_boolean(page, r, c, v.toBool(), nullptr);
                        break;
                    // A date cell is a serial number; only its number format marks it as a date.
                    case QMetaType::QDate: {
                        const QDate d = v.toDate();
                        lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
                        worksheet_write_datetime(page, r, c, &when, dateFormat);
                        break;
                    }
                    case QMetaType::QDateTime: {
                        const QDateTime t = v.toDateTime();
                        lxw_datetime when = {t.date().year(), t.date().month(),  t.date().day(),
                                             t.time().hour(), t.time().minute(), double(t.time().second())};
                        worksheet_write_datetime(page, r, c, &when, dateTimeFormat);
                        break;
                    }
                    // Types without a case, such as qint64, also leave the cell empty.
                    default:
                        break;
                }
            }
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter cannot write the workbook");
}

QString fixturePath(const QString& name) { return QDir(QStringLiteral(VDM_IMPORT_FIXTURES)).filePath(name); }

}  // namespace vdm::test
