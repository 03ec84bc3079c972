// Form 7 of a schedule of 10,000 rows to PDF (print_schedule) against the
// same cell strings drawn at fixed positions on as many QPdfWriter pages,
// without any layout (pdf_text_only).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "print/data/PdfFile.h"
#include "print/data/ScheduleForm.h"
#include "tests/support/LargeOrganisation.h"
#include "vacplan/data/AddEmployees.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace vdm::bench {
namespace {

// Organisation 1 of 10,000 employees and schedule 1 with a row for each,
// their days and planned dates set.
db::ConnectionSettings printDatabase(Context& context) {
    return context.sharedDatabase(QStringLiteral("print"), [](const db::ConnectionSettings& settings) {
        db::Database database(settings);
        test::fillLargeOrganisation(database, kScheduleRows);
        database.execute(
            QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, DOC_DATE, UTVERJD_DATE, "
                           "ORG_NAME, RUK_DOLJN, RUK_FIO, KADR_DOLJN, KADR_FIO, PROF_NUM, PROF_DATE) VALUES "
                           "(1, 1, 0, '2026', '15', ?, ?, 'ООО «Завод»', 'Генеральный директор', 'Иванов И.И.', "
                           "'Начальник отдела кадров', 'Петрова П.П.', '3', ?)"),
            {QDate(2025, 12, 1), QDate(2025, 12, 5), QDate(2025, 12, 2)});
        if (vacplan::addAllEmployees(database, 1, 1) != kScheduleRows)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
        database.execute(
            QStringLiteral("UPDATE OTP_GRAF_STR SET COUNT_DAY = 28, PLAN_DATE = DATEADD(MOD(ID, 300) DAY "
                           "TO DATE '2026-01-12'), COMMENT = 'по заявлению'"));
    });
}

// The reference: the table's cell strings, ten to a line at fixed columns,
// as many lines to a page as spread them over `pages` pages.
void drawTextOnly(const QList<QStringList>& rows, int pages, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPointSizeF(8);
    painter.setFont(font);
    const double line = painter.fontMetrics().lineSpacing();
    const double column = writer.width() / 10.0;
    const qsizetype perPage = (rows.size() + pages - 1) / pages;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (r > 0 && r % perPage == 0) writer.newPage();
        const double y = static_cast<double>(r % perPage + 1) * line;
        const QStringList& cells = rows[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (!cells[c].isEmpty()) painter.drawText(QPointF(static_cast<double>(c) * column, y), cells[c]);
        }
    }
}

struct PrintTimes {
    double textOnly = 0;
    double schedule = 0;
};

// Both taken in turns, the order alternating, after a warm-up of each; the
// best of each.
PrintTimes measurePrint(Context& context) {
    static std::optional<PrintTimes> measured;
    if (measured) return *measured;
    db::Database database(printDatabase(context));
    const QString ours = context.scratchFile(QStringLiteral("schedule.pdf"));
    const QString reference = context.scratchFile(QStringLiteral("text-only.pdf"));

    auto printSchedule = [&] {
        QElapsedTimer timer;
        timer.start();
        const int pages = print::writePdf(print::loadScheduleForm(database, 1, 0), ours);
        const double ms = timer.nsecsElapsed() / 1e6;
        return std::pair{ms, pages};
    };
    const int pages = printSchedule().second;
    const print::Document document = print::loadScheduleForm(database, 1, 0);
    // The schedule's table: the one table with header rows.
    QList<QStringList> rows;
    for (const print::Block& block : document.blocks) {
        if (const auto* table = std::get_if<print::Table>(&block); table && !table->header.isEmpty())
            rows = table->rows;
    }
    if (rows.size() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
    auto textOnly = [&] {
        QElapsedTimer timer;
        timer.start();
        drawTextOnly(rows, pages, reference);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (QFileInfo(reference).size() == 0)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("nothing written"));
        return ms;
    };
    textOnly();

    PrintTimes best;
    for (int run = 0; run < kRuns; ++run) {
        double text = 0;
        double schedule = 0;
        if (run % 2 == 0) {
            text = textOnly();
            schedule = printSchedule().first;
        } else {
            schedule = printSchedule().first;
            text = textOnly();
        }
        best.textOnly = run == 0 ? text : std::min(best.textOnly, text);
        best.schedule = run == 0 ? schedule : std::min(best.schedule, schedule);
    }
    measured = best;
    return best;
}

}  // namespace

double pdfTextOnly(Context& context) { return measurePrint(context).textOnly; }

double printSchedule(Context& context) { return measurePrint(context).schedule; }

}  // namespace vdm::bench
