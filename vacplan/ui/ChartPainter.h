#pragma once

#include "vacplan/ui/ChartLayout.h"

#include <QColor>
#include <QDate>
#include <QRectF>

class QPainter;
class QPagedPaintDevice;

namespace vdm::vacplan {

// What a drawing of the chart shows besides the model.
struct ChartMarks {
    int currentLine = -1;   // highlighted; its department's counts are shown (-1: the whole schedule's)
    DepartmentLimit limit;  // drawn on the counts of a department
    QDate today;            // marked when inside the period
};

// The colour of each kind of bar, as the legend shows it.
QColor absenceKindColour(AbsenceKind kind);

// Draws the part `body` of the chart's body (ChartLayout coordinates) with
// the left column beside it and the top above it: the painter's (0, 0) is
// the top left corner of the left column, and the drawing takes
// leftColumnWidth + body.width() by topHeight() + body.height(). Only the
// days and items inside `body` are drawn, so a screen of a huge chart costs
// what a screen of a small one does. The view, the pictures and the pages
// all draw through here.
void paintChart(QPainter& painter, const ChartLayout& layout, const ChartMarks& marks, const QRectF& body);

// Draws the whole chart onto the pages of `device` (a PDF writer or a
// printer), pages across and then down, each with the left column and the
// top; one chart pixel is 1/96 inch. Returns the number of pages.
int paintChartPages(QPagedPaintDevice& device, const ChartLayout& layout, const ChartMarks& marks);

}  // namespace vdm::vacplan
