/*
 * Writes a whole vacation chart to a PNG picture or to a PDF and works out the file name, picture
 * size and page layout for that. Both writers paint from the same ChartLayout and ChartMarks. The
 * picture is built in memory in one piece and is therefore limited in size, while the PDF is
 * painted page by page into an opened file.
 */
#include "vacplan/ui/ChartFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace vdm::vacplan {

bool isPdfPath(const QString& path) { return QFileInfo(path).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0; }

QString chartFilePath(const QString& chosen, const QString& selectedNameFilter) {
    const QString suffix = QFileInfo(chosen).suffix();
    // Any other suffix counts as part of the name: "plan.2024" with the PDF filter becomes
    // "plan.2024.pdf".
    if (suffix.compare(u"png", Qt::CaseInsensitive) == 0 || suffix.compare(u"pdf", Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + (selectedNameFilter.contains(u"*.pdf") ? QStringLiteral(".pdf") : QStringLiteral(".png"));
}

QSize wholeChartSize(const ChartLayout& layout) {
    const ChartMetrics& m = layout.metrics();
    return QSize(m.leftColumnWidth + layout.bodyWidth(), m.topHeight() + layout.bodyHeight());
}

QPageLayout chartPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(8, 8, 8, 8),
                       QPageLayout::Millimeter);
}

namespace {

QString notWritten(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить диаграмму в файл ") + path + QStringLiteral("\n") + reason;
}

}  // namespace

QString writeChartPicture(const QString& path, const ChartLayout& layout, const ChartMarks& marks) {
    const QSize size = wholeChartSize(layout);
    // Widened to 64 bits before multiplying, as the product of two int sides can overflow int.
    // With the default metrics a 365-day period at month zoom is 17,840 pixels wide, so 184 items
    // (3,760 high) still fit the limit and 185 do not.
    if (qint64(size.width()) * size.height() > kLargestPicture)
        return QStringLiteral("Диаграмма слишком велика для картинки (%1 × %2 точек). Сохраните её в PDF.")
            .arg(size.width())
            .arg(size.height());
    QImage image(size, QImage::Format_RGB32);
    // QImage does not throw when its buffer cannot be allocated; it stays null.
    if (image.isNull()) return notWritten(path, QStringLiteral("Недостаточно памяти."));
    // A new QImage has undefined pixels, so whatever the painter leaves out would otherwise show
    // garbage.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is written.
        QPainter painter(&image);
        paintChart(painter, layout, marks, QRectF(0, 0, layout.bodyWidth(), layout.bodyHeight()));
    }
    QImageWriter writer(path, "png");
    if (!writer.write(image)) return notWritten(path, writer.errorString());
    return {};
}

QString writeChartPdf(const QString& path, const ChartLayout& layout, const ChartMarks& marks) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return notWritten(path, file.errorString());
    {
        // The block destroys the writer, which refers to the file, before the file's error state
        // is read and the file is closed.
        QPdfWriter writer(&file);
        // Sets the painting units of the page: the 281 mm between the side margins become about
        // 1,062 units, instead of many times that at the writer's default resolution.
        writer.setResolution(96);
        writer.setPageLayout(chartPageLayout());
        writer.setTitle(QStringLiteral("Диаграмма отпусков"));
        paintChartPages(writer, layout, marks);
    }
    if (file.error() != QFileDevice::NoError) return notWritten(path, file.errorString());
    file.close();
    return {};
}

}  // namespace vdm::vacplan
