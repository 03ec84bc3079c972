/*
 * Makes four sample files in a temporary folder and hands each to conthist::storeNewFile with the
 * details of its record. Each file is finished on disk before its path is passed on. The helpers
 * for the text document and the photo throw when they cannot write, which ends the run with the
 * later files not stored.
 */
#include "host/DemoFiles.h"

#include "conthist/data/FileStore.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <stdexcept>

namespace vdm::host {
namespace {

// Shared by all four records. The document texts name the employee literally, so they do not
// follow a change of this number.
constexpr int kEmployee = 5;

// Lays the lines out from top to bottom. No new page is ever started, so the text has to fit on
// one A4 page.
void writePdf(const QString& path, const QString& title, const QStringList& lines) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 150 dots per inch 150 units make one inch, and the positions and widths below count in
    // these units.
    pdf.setResolution(150);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Ведомир"));
    QPainter painter(&pdf);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(12);
    painter.setFont(font);
    // Takes off one inch on the left, where the boxes start, and one on the right.
    const int width = pdf.width() - 300;
    int y = 150;
    for (const QString& line : lines) {
        const QRect box(150, y, width, 2000);
        // The box is far taller than a paragraph needs; the measured rectangle tells how much of
        // it the wrapped text really fills.
        const QRect used = painter.boundingRect(box, Qt::TextWordWrap, line);
        painter.drawText(box, Qt::TextWordWrap, line);
        // An empty line has no height of its own, so it gets the minimum: 40 plus the gap of 20
        // moves y by 60. A paragraph 100 units high moves it by 120.
        y += std::max(used.height(), 40) + 20;
    }
}

void writeTextDocument(const QString& path, const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    // The format is named outright, so it does not depend on the file's suffix.
    QTextDocumentWriter writer(path, "odf");
    if (!writer.write(&document)) throw std::runtime_error("cannot write " + path.toStdString());
}

void writePhoto(const QString& path) {
    QImage photo(360, 480, QImage::Format_RGB32);
    photo.fill(QColor(214, 226, 238));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 80, 100));
    // The ellipse reaches down to y = 300 + 260 = 560, past the image's 480 rows, so its lower
    // part is cut off by the edge.
    painter.drawEllipse(QRect(40, 300, 280, 260));  // shoulders
    painter.setBrush(QColor(232, 196, 170));
    painter.drawEllipse(QRect(110, 110, 140, 175));  // face
    painter.setBrush(QColor(90, 60, 40));
    // Angles count in sixteenths of a degree, so 180 * 16 is a half turn: the upper half of the
    // ellipse, with its flat edge at y = 90 + 75 = 165. Drawn after the face, it covers the top of
    // it.
    painter.drawChord(QRect(100, 90, 160, 150), 0, 180 * 16);  // hair
    // Painting has to be finished before the image is saved.
    painter.end();
    if (!photo.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

void addDemoContactFiles(db::Database& db) {
    // The folder and its files are deleted when this function ends, by return or by exception, so
    // the paths are valid only until then.
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("no temporary folder");

    const QString application = folder.filePath(QStringLiteral("Заявление о переводе.pdf"));
    writePdf(application, QStringLiteral("Заявление о переводе"),
             {QStringLiteral("Генеральному директору ООО «Вектор-Урал» А.В. Соколову"),
              QStringLiteral("от бухгалтера Гусевой Ирины Владимировны"), QString(), QStringLiteral("ЗАЯВЛЕНИЕ"),
              QStringLiteral("Прошу перевести меня с должности бухгалтера на должность ведущего бухгалтера "
                             "бухгалтерии с 1 марта 2025 года."),
              QString(), QStringLiteral("10.02.2025                                        И.В. Гусева")});
    conthist::storeNewFile(db,
                           {6, kEmployee, 3, QDate(2025, 2, 10), QStringLiteral("Заявление о переводе"), application});

    const QString note = folder.filePath(QStringLiteral("Объяснительная.odt"));
    writeTextDocument(
        note, QStringLiteral(
                  "<p align=\"right\">Начальнику отдела кадров Е.С. Мироновой<br>от бухгалтера И.В. Гусевой</p>"
                  "<h2 align=\"center\">Объяснительная записка</h2>"
                  "<p>2 сентября 2025 года я отсутствовала на рабочем месте с 14:00 до 16:00, так как сопровождала "
                  "сына в поликлинику. Справка из поликлиники будет представлена.</p>"
                  "<p>03.09.2025 &nbsp;&nbsp;&nbsp; И.В. Гусева</p>"));
    conthist::storeNewFile(db, {7, kEmployee, 3, QDate(2025, 9, 3), QStringLiteral("Объяснительная работника"), note});

    const QString photo = folder.filePath(QStringLiteral("Фото на пропуск.png"));
    writePhoto(photo);
    conthist::storeNewFile(db, {0, kEmployee, 3, QDate(2025, 1, 15), QStringLiteral("Фотография для пропуска"), photo});

    const QString order = folder.filePath(QStringLiteral("Проект приказа о поощрении.pdf"));
    writePdf(order, QStringLiteral("Проект приказа о поощрении"),
             {QStringLiteral("ООО «Вектор-Урал»"), QString(), QStringLiteral("ПРИКАЗ (проект)"),
              QStringLiteral("О поощрении работника"),
              QStringLiteral("За добросовестный труд и высокие результаты по итогам 2025 года объявить "
                             "благодарность ведущему бухгалтеру Гусевой Ирине Владимировне.")});
    conthist::storeNewFile(db, {9, kEmployee, 1, QDate(2026, 1, 20), QStringLiteral("Проект приказа"), order});
}

}  // namespace vdm::host
