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

// The schedule's table as form 7 lays it out (the one table with header
// rows) and the pages form 7 takes: what the reference draws. Taken once.
struct ScheduleTable {
    QList<QStringList> rows;
    int pages = 0;
};

const ScheduleTable& scheduleTable(Context& context) {
    static std::optional<ScheduleTable> taken;
    if (taken) return *taken;
    db::Database database(printDatabase(context));
    const print::Document document = print::loadScheduleForm(database, 1, 0);
    ScheduleTable table;
    table.pages = print::writePdf(document, context.scratchFile(QStringLiteral("pages.pdf")));
    for (const print::Block& block : document.blocks) {
        if (const auto* cells = std::get_if<print::Table>(&block); cells && !cells->header.isEmpty())
            table.rows = cells->rows;
    }
    if (table.rows.size() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
    return *(taken = std::move(table));
}

}  // namespace

double pdfTextOnly(Context& context) {
    const ScheduleTable& table = scheduleTable(context);
    const QString path = context.scratchFile(QStringLiteral("text-only.pdf"));
    return context.timeWarm(QStringLiteral("pdf_text_only"), [&] {
        QElapsedTimer timer;
        timer.start();
        drawTextOnly(table.rows, table.pages, path);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (QFileInfo(path).size() == 0) throw db::DbError(db::ErrorKind::General, QStringLiteral("nothing written"));
        return ms;
    });
}

double printSchedule(Context& context) {
    db::Database database(printDatabase(context));
    const QString path = context.scratchFile(QStringLiteral("schedule.pdf"));
    return context.timeWarm(QStringLiteral("print_schedule"), [&] {
        QElapsedTimer timer;
        timer.start();
        print::writePdf(print::loadScheduleForm(database, 1, 0), path);
        return timer.nsecsElapsed() / 1e6;
    });
}

}  // namespace vdm::bench
