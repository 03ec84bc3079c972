// The import tool's pass-through against the library alone: a schedule sheet
// of 10,000 rows (the fifteen columns the vacation-schedule import reads)
// taken from .xlsx to data.xml (passthrough_xlsx), against liborcus reading
// the same file into its own spreadsheet model (orcus_read_xlsx); and from
// .xls (passthrough_xls), against FreeXL reading every cell of the same file
// (freexl_read_xls).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "common/xls/XlsWriter.h"
#include "importexcel/data/HandOver.h"

#include <freexl.h>

#include <xlsxwriter.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace vdm::bench {
namespace {

// Data rows only. The header takes row 0, so a finished sheet has kRows + 1 = 10001 rows, the
// count freeXlReadXls insists on.
constexpr int kRows = 10000;

// The position of a header here is the column number that scheduleValue switches on, so a
// reordering has to be made in both places.
const char* const kHeaders[] = {"ID",
                                "SHTAT_ID",
                                "AGENT_ID",
                                "Подразделение",
                                "Должность",
                                "ФИО",
                                "Кол-во дней отпуска",
                                "Дней осн",
                                "Дней доп",
                                "План дата",
                                "Фактич дата",
                                "Дата начала доп отпуска",
                                "Перенесение отпуска",
                                "Перенес отп дата",
                                "Примечание"};
// Must match the length of kHeaders: both workbook writers index that array up to this bound, so a
// larger value would read past its end.
constexpr int kColumns = 15;

// Column c of data row i: a double, a QString or a QDate; an invalid
// QVariant leaves the cell empty. The same in both kinds of workbook.
QVariant scheduleValue(int i, int c) {
    // Cycles through 330 days, from 9 January 2025 (i = 0) to 4 December 2025 (i = 329), so every
    // planned date stays within one year.
    const QDate plan = QDate(2025, 1, 9).addDays(i % 330);
    switch (c) {
        case 0:
            // The conversion to double matters: the workbook writers recognise only double,
            // QString and QDate, and a plain int would match no branch and leave the cell empty.
            return double(1000 + i);
        case 1:
            return double(100 + i % 500);
        case 2:
            return double(5000 + i);
        case 3:
            return QStringLiteral("Цех № %1").arg(i % 20 + 1);
        case 4:
            return QStringLiteral("Оператор станков %1 разряда").arg(i % 6 + 1);
        case 5:
            return QStringLiteral("Сотрудникова Мария Ивановна %1").arg(i);
        case 6:
        case 7:
            return 28.0;
        case 8:
            // A zero here is still written as a number cell, unlike the invalid QVariant of the
            // optional columns, which writes nothing.
            return i % 3 == 0 ? 7.0 : 0.0;
        case 9:
            return plan;
        case 10:
            return i % 2 == 0 ? QVariant(plan) : QVariant();
        case 11:
            return i % 3 == 0 ? QVariant(plan) : QVariant();
        case 12:
            return i % 10 == 0 ? QVariant(QStringLiteral("Приказ № 15-к")) : QVariant();
        case 14:
            return i % 7 == 0 ? QVariant(QStringLiteral("По заявлению работника")) : QVariant();
        // Column 13 ends up here for every row, so it has a header but no data.
        default:
            return {};
    }
}

// The .xlsx workbook (libxlsxwriter), written once per run into the scratch folder.
QString scheduleWorkbook(Context& context) {
    const QString path = context.scratchFile(QStringLiteral("schedule.xlsx"));
    if (QFile::exists(path)) return path;
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_format* dateFormat = workbook_add_format(book);
    // A workbook stores a date as a serial number; only the cell's number format marks it as a
    // date for a reader.
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "График");
    for (int c = 0; c < kColumns; ++c) worksheet_write_string(sheet, 0, c, kHeaders[c], nullptr);
    for (int i = 0; i < kRows; ++i) {
        const int r = i + 1;
        for (int c = 0; c < kColumns; ++c) {
            const QVariant value = scheduleValue(i, c);
            // An invalid QVariant matches none of the three types, so no cell is written for it.
            if (value.typeId() == QMetaType::Double) {
                worksheet_write_number(sheet, r, c, value.toDouble(), nullptr);
            } else if (value.typeId() == QMetaType::QString) {
                worksheet_write_string(sheet, r, c, value.toString().toUtf8().constData(), nullptr);
            } else if (value.typeId() == QMetaType::QDate) {
                const QDate d = value.toDate();
                lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, r, c, &when, dateFormat);
            }
        }
    }
    // The library assembles the file on closing, so write failures surface here. The call also
    // frees the workbook with its sheet and format, and none of them may be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("cannot write the benchmark workbook"));
    return path;
}

// The same sheet as an Excel 97-2003 workbook (our own writer).
QString scheduleWorkbookXls(Context& context) {
    const QString path = context.scratchFile(QStringLiteral("schedule.xls"));
    if (QFile::exists(path)) return path;
    // Turned into DbError below because that is the type main catches: the figure is then reported
    // as failed and the next ones still run.
    try {
        xls::Workbook book;
        xls::Sheet& sheet = book.addSheet(QStringLiteral("График"));
        for (int c = 0; c < kColumns; ++c) sheet.setText(0, c, QString::fromUtf8(kHeaders[c]));
        for (int i = 0; i < kRows; ++i) {
            for (int c = 0; c < kColumns; ++c) {
                const QVariant value = scheduleValue(i, c);
                if (value.typeId() == QMetaType::Double)
                    sheet.setNumber(i + 1, c, value.toDouble());
                else if (value.typeId() == QMetaType::QString)
                    sheet.setText(i + 1, c, value.toString());
                else if (value.typeId() == QMetaType::QDate)
                    sheet.setDate(i + 1, c, value.toDate());
            }
        }
        book.save(path);
    } catch (const xls::XlsError& e) {
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("cannot write the benchmark workbook: ") + e.message());
    }
    return path;
}

// Shared by both pass-through figures. The caller's workbook and the target folder exist before
// the timing starts, so a run's time covers only passThroughFile; the outcome is checked after the
// clock is read.
double passThrough(Context& context, const QString& name, const QString& path) {
    const QString folder = context.scratchFile(QStringLiteral("importExcel"));
    QDir().mkpath(folder);
    return context.timeWarm(name, [&] {
        QElapsedTimer timer;
        timer.start();
        const importexcel::HandOverOutcome outcome = importexcel::passThroughFile(path, folder);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!outcome.complete) throw db::DbError(db::ErrorKind::General, outcome.message);
        return elapsed;
    });
}

}  // namespace

// Building the document model counts towards the time, but tearing it down does not: the return
// value is computed before the locals are destroyed.
double orcusReadXlsx(Context& context) {
    const std::string path = scheduleWorkbook(context).toStdString();
    return context.timeWarm(QStringLiteral("orcus_read_xlsx"), [&] {
        QElapsedTimer timer;
        timer.start();
        // The full size of an .xlsx sheet, 1048576 rows by 16384 columns.
        orcus::spreadsheet::range_size_t size{1048576, 16384};
        orcus::spreadsheet::document document(size);
        // The factory refers to the document and the filter to the factory, so this order of
        // declaration lets each be destroyed before what it uses.
        orcus::spreadsheet::import_factory factory(document);
        orcus::orcus_xlsx filter(&factory);
        filter.read_file(path);
        return timer.nsecsElapsed() / 1e6;
    });
}

double passThroughXlsx(Context& context) {
    return passThrough(context, QStringLiteral("passthrough_xlsx"), scheduleWorkbook(context));
}

// The time runs from opening the workbook to closing it, with each cell fetched by its own call,
// as FreeXL offers no bulk read.
double freeXlReadXls(Context& context) {
    const QByteArray path = QFile::encodeName(scheduleWorkbookXls(context));
    return context.timeWarm(QStringLiteral("freexl_read_xls"), [&] {
        QElapsedTimer timer;
        timer.start();
        const void* book = nullptr;
        if (freexl_open(path.constData(), &book) != FREEXL_OK || !book)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("FreeXL cannot open the benchmark workbook"));
        // Starting from zero makes a failed sheet selection show up: the loops are skipped and the
        // row check after closing throws.
        unsigned int rows = 0;
        unsigned short columns = 0;
        std::size_t cells = 0;
        if (freexl_select_active_worksheet(book, 0) == FREEXL_OK &&
            freexl_worksheet_dimensions(book, &rows, &columns) == FREEXL_OK) {
            for (unsigned int r = 0; r < rows; ++r) {
                for (unsigned short c = 0; c < columns; ++c) {
                    FreeXL_CellValue value;
                    if (freexl_get_cell_value(book, r, c, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                        ++cells;
                }
            }
        }
        // Closed before the result is checked, so that the exception below cannot leave the
        // workbook open.
        freexl_close(book);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        // Expects the header and all data rows, 10001 in total, and at least one cell that is not
        // empty.
        if (rows != kRows + 1 || cells == 0)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("FreeXL read too little"));
        return elapsed;
    });
}

// Takes the same schedule.xls as freeXlReadXls; whichever figure runs first writes it, outside its
// own timing.
double passThroughXls(Context& context) {
    return passThrough(context, QStringLiteral("passthrough_xls"), scheduleWorkbookXls(context));
}

}  // namespace vdm::bench
