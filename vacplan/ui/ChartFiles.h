#pragma once

#include "vacplan/ui/ChartPainter.h"

#include <QPageLayout>
#include <QSize>
#include <QString>

namespace vdm::vacplan {

// The file a chart is saved to: `chosen` when it ends in .png or .pdf (the
// ending decides the format), else `chosen` with the ending of the dialog's
// name filter ("PDF (*.pdf)" gives .pdf, anything else .png).
QString chartFilePath(const QString& chosen, const QString& selectedNameFilter);
bool isPdfPath(const QString& path);

// The size of a picture of the whole chart: the left column and the top
// beside and above the whole body.
QSize wholeChartSize(const ChartLayout& layout);
// A picture larger than this many pixels is not made (it would take more
// memory than a desktop can give); the chart goes to PDF instead.
constexpr qint64 kLargestPicture = 64LL * 1024 * 1024;

// The pages of a chart: A4 landscape with narrow margins.
QPageLayout chartPageLayout();

// Writes the whole chart to a PNG picture or to an A4 landscape PDF (pages
// across and down). An empty string when written, else the message to show.
QString writeChartPicture(const QString& path, const ChartLayout& layout, const ChartMarks& marks);
QString writeChartPdf(const QString& path, const ChartLayout& layout, const ChartMarks& marks);

}  // namespace vdm::vacplan
