// The import tool's pass-through against liborcus alone: a schedule sheet of
// 10,000 rows (the fifteen columns the vacation-schedule import reads) taken
// from .xlsx to data.xml (passthrough_xlsx), against liborcus reading the
// same file into its own spreadsheet model (orcus_read_xlsx).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "importexcel/data/HandOver.h"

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

constexpr int kRows = 10000;

// The workbook, written once per run into the scratch folder.
QString scheduleWorkbook(Context& context) {
    const QString path = context.scratchFile(QStringLiteral("schedule.xlsx"));
    if (QFile::exists(path)) return path;
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "График");
    const char* headers[] = {"ID",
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
    for (int c = 0; c < 15; ++c) worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    for (int i = 0; i < kRows; ++i) {
        const int r = i + 1;
        worksheet_write_number(sheet, r, 0, 1000 + i, nullptr);
        worksheet_write_number(sheet, r, 1, 100 + i % 500, nullptr);
        worksheet_write_number(sheet, r, 2, 5000 + i, nullptr);
        worksheet_write_string(sheet, r, 3, QStringLiteral("Цех № %1").arg(i % 20 + 1).toUtf8().constData(), nullptr);
        worksheet_write_string(
            sheet, r, 4, QStringLiteral("Оператор станков %1 разряда").arg(i % 6 + 1).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, r, 5,
                               QStringLiteral("Сотрудникова Мария Ивановна %1").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, r, 6, 28, nullptr);
        worksheet_write_number(sheet, r, 7, 28, nullptr);
        worksheet_write_number(sheet, r, 8, i % 3 == 0 ? 7 : 0, nullptr);
        const QDate plan = QDate(2025, 1, 9).addDays(i % 330);
        lxw_datetime when = {plan.year(), plan.month(), plan.day(), 0, 0, 0};
        worksheet_write_datetime(sheet, r, 9, &when, dateFormat);
        if (i % 2 == 0) worksheet_write_datetime(sheet, r, 10, &when, dateFormat);
        if (i % 3 == 0) worksheet_write_datetime(sheet, r, 11, &when, dateFormat);
        if (i % 10 == 0) worksheet_write_string(sheet, r, 12, "Приказ № 15-к", nullptr);
        if (i % 7 == 0) worksheet_write_string(sheet, r, 14, "По заявлению работника", nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("cannot write the benchmark workbook"));
    return path;
}

}  // namespace

double orcusReadXlsx(Context& context) {
    const std::string path = scheduleWorkbook(context).toStdString();
    return context.timeWarm(QStringLiteral("orcus_read_xlsx"), [&] {
        QElapsedTimer timer;
        timer.start();
        orcus::spreadsheet::range_size_t size{1048576, 16384};
        orcus::spreadsheet::document document(size);
        orcus::spreadsheet::import_factory factory(document);
        orcus::orcus_xlsx filter(&factory);
        filter.read_file(path);
        return timer.nsecsElapsed() / 1e6;
    });
}

double passThroughXlsx(Context& context) {
    const QString path = scheduleWorkbook(context);
    const QString folder = context.scratchFile(QStringLiteral("importExcel"));
    QDir().mkpath(folder);
    return context.timeWarm(QStringLiteral("passthrough_xlsx"), [&] {
        QElapsedTimer timer;
        timer.start();
        const importexcel::HandOverOutcome outcome = importexcel::passThroughFile(path, folder);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!outcome.complete) throw db::DbError(db::ErrorKind::General, outcome.message);
        return elapsed;
    });
}

}  // namespace vdm::bench
