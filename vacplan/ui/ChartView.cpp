/*
 * Shows the chart in a scroll area and turns mouse and keyboard input into scrolling, zooming and
 * a current line. The scroll bars' values are the body's top left corner in layout pixels;
 * painting and hit testing both use them, so a click finds what is drawn under it. The layout is
 * built from the model and the zoom, so a change to either rebuilds it, then resets the scroll
 * bars from it, then repaints.
 */
#include "vacplan/ui/ChartView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace vdm::vacplan {

ChartView::ChartView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Qt does not clear the viewport before painting, so paintEvent has to cover every pixel
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    marks_.today = QDate::currentDate();
    // Built even for the empty model, because the other methods use the layout without checking
    // that it exists.
    layout_.emplace(model_, zoom_);
}

void ChartView::setModel(ChartModel model) {
    // Taken before the model is replaced, since line indexes may shift between models. 0 stands
    // for no row, so a current line whose row is 0 is not found again.
    const int currentRow = marks_.currentLine >= 0 && marks_.currentLine < static_cast<int>(model_.lines.size())
                               ? model_.lines[static_cast<size_t>(marks_.currentLine)].rowId
                               : 0;
    model_ = std::move(model);
    layout_.emplace(model_, zoom_);
    marks_.currentLine = -1;
    for (size_t i = 0; i < model_.lines.size() && currentRow != 0; ++i) {
        if (model_.lines[i].rowId == currentRow) marks_.currentLine = static_cast<int>(i);
    }
    updateScrollBars();
    viewport()->update();
}

void ChartView::setZoom(ChartZoom zoom) {
    // Stops here so that zoomChanged is sent only for a real change.
    if (zoom == zoom_) return;
    // The day in the middle of the view stays there.
    const QRectF inView = bodyInView();
    // Scrolled to 1000 in a view 800 wide at 10 pixels a day, the middle is day 140. At 30 pixels
    // a day the new position is 140 * 30 - 400 = 3800.
    const double middleDay = (inView.left() + inView.width() / 2) / layout_->pixelsPerDay();
    zoom_ = zoom;
    layout_.emplace(model_, zoom_);
    // The new range has to be in place first: setValue is held to the range, and the old one may
    // be too short after zooming in.
    updateScrollBars();
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(middleDay * layout_->pixelsPerDay() - inView.width() / 2)));
    viewport()->update();
    emit zoomChanged(zoom_);
}

// `line` must be -1 or an index into the present model, since painting looks up its department.
void ChartView::setCurrentLine(int line) {
    marks_.currentLine = line;
    viewport()->update();
}

void ChartView::setLimit(const DepartmentLimit& limit) {
    marks_.limit = limit;
    viewport()->update();
}

void ChartView::setToday(const QDate& today) {
    marks_.today = today;
    viewport()->update();
}

// A viewport smaller than the left column or the top gives an empty size, never a negative one.
QRectF ChartView::bodyInView() const {
    const ChartMetrics& m = layout_->metrics();
    return QRectF(horizontalScrollBar()->value(), verticalScrollBar()->value(),
                  std::max(0, viewport()->width() - m.leftColumnWidth),
                  std::max(0, viewport()->height() - m.topHeight()));
}

// Undoes the shift used in painting: with a left column of 300 and the scroll at 1000, viewport x
// 350 is body x 1050.
QPointF ChartView::bodyPoint(const QPoint& viewportPoint) const {
    const ChartMetrics& m = layout_->metrics();
    return QPointF(viewportPoint.x() - m.leftColumnWidth + horizontalScrollBar()->value(),
                   viewportPoint.y() - m.topHeight() + verticalScrollBar()->value());
}

// The reverse of bodyPoint. The result lies outside the viewport when that day or line is scrolled
// away.
QPoint ChartView::pointOf(int line, int day) const {
    const ChartMetrics& m = layout_->metrics();
    const double x = layout_->dayX(day) + layout_->pixelsPerDay() / 2;
    const double y = layout_->lineY(line) + m.lineHeight / 2.0;
    return QPoint(static_cast<int>(x) + m.leftColumnWidth - horizontalScrollBar()->value(),
                  static_cast<int>(y) + m.topHeight() - verticalScrollBar()->value());
}

int ChartView::lineAt(const QPoint& viewportPoint) const {
    // Without this, a point over the top would find a line that has scrolled up behind it. x is
    // not tested, so the left column counts as part of the line.
    if (viewportPoint.y() < layout_->metrics().topHeight()) return -1;
    return layout_->lineAtY(bodyPoint(viewportPoint).y());
}

void ChartView::updateScrollBars() {
    const QRectF inView = bodyInView();
    // A body 3650 wide with 800 in view scrolls from 0 to 2850; one that fits gets 0. Narrowing
    // the range also pulls in a position that is now too far.
    horizontalScrollBar()->setRange(0, std::max(0, layout_->bodyWidth() - static_cast<int>(inView.width())));
    horizontalScrollBar()->setPageStep(static_cast<int>(inView.width()));
    // One step is a week, rounded up: at 2.5 pixels a day, 17.5 becomes 18.
    horizontalScrollBar()->setSingleStep(static_cast<int>(std::ceil(layout_->pixelsPerDay() * 7)));
    verticalScrollBar()->setRange(0, std::max(0, layout_->bodyHeight() - static_cast<int>(inView.height())));
    verticalScrollBar()->setPageStep(static_cast<int>(inView.height()));
    verticalScrollBar()->setSingleStep(layout_->metrics().lineHeight);
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    paintChart(painter, *layout_, marks_, bodyInView());
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Ranges and page steps depend on the viewport's size.
    updateScrollBars();
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_Left:
            across->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Up:
            down->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            down->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            down->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            down->setValue(down->minimum());
            across->setValue(across->minimum());
            break;
        case Qt::Key_End:
            down->setValue(down->maximum());
            break;
        case Qt::Key_Plus:
        // On many keyboards plus shares a key with the equals sign, so it zooms in without Shift.
        case Qt::Key_Equal:
            setZoom(zoomStep(zoom_, 1));
            break;
        case Qt::Key_Minus:
            setZoom(zoomStep(zoom_, -1));
            break;
        default:
            // Other keys go to the base class and skip the accept below.
            QAbstractScrollArea::keyPressEvent(event);
            return;
    }
    event->accept();
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    const int line = lineAt(event->position().toPoint());
    // A click off the lines leaves the current line as it was.
    if (line >= 0) setCurrentLine(line);
    QAbstractScrollArea::mousePressEvent(event);
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int line = lineAt(event->position().toPoint());
    if (line < 0) return;
    // Set before the signal, so receivers already see this line as current.
    setCurrentLine(line);
    emit lineActivated(line);
}

QString ChartView::toolTipAt(const QPoint& viewportPoint) const {
    const int line = lineAt(viewportPoint);
    if (line < 0) return {};
    const QPointF at = bodyPoint(viewportPoint);
    const bool inBody = viewportPoint.x() >= layout_->metrics().leftColumnWidth;
    // Over the left column no bars are passed, so the text is made from the line alone.
    return chartToolTip(model_.lines[static_cast<size_t>(line)],
                        inBody ? layout_->barsAt(line, at.x(), at.y()) : std::vector<int>{});
}

bool ChartView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    // The base class passes paint, resize and mouse events on to the handlers above, so everything
    // but tooltips has to reach it.
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace vdm::vacplan
