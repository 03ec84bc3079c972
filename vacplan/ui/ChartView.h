#pragma once

#include "vacplan/ui/ChartLayout.h"
#include "vacplan/ui/ChartPainter.h"

#include <QAbstractScrollArea>

#include <optional>

namespace vdm::vacplan {

// The chart on screen: the left column and the top stay, the body scrolls.
// Only what is in view is drawn. A click makes a line current (its
// department's counts show); a double-click on a line asks to edit it.
// Arrows, PageUp/PageDown, Home/End scroll; + and - zoom.
class ChartView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // Shows `model`, keeping the scroll position and the current line when
    // the line is still there (by its row).
    void setModel(ChartModel model);
    const ChartModel& model() const { return model_; }
    const ChartLayout& layout() const { return *layout_; }

    void setZoom(ChartZoom zoom);
    ChartZoom zoom() const { return zoom_; }

    // -1 when none is current.
    void setCurrentLine(int line);
    int currentLine() const { return marks_.currentLine; }
    void setLimit(const DepartmentLimit& limit);
    // The day marked as today (the system's date unless a caller sets one).
    void setToday(const QDate& today);
    const ChartMarks& marks() const { return marks_; }

    // The part of the body in view (ChartLayout coordinates).
    QRectF bodyInView() const;
    // The viewport point over the middle of a line's day, for a pointer.
    QPoint pointOf(int line, int day) const;
    // The line under a viewport point (in the left column or the body); -1 when none.
    int lineAt(const QPoint& viewportPoint) const;
    // What hovering over a viewport point shows (empty off the lines).
    QString toolTipAt(const QPoint& viewportPoint) const;

signals:
    void zoomChanged(ChartZoom zoom);
    void lineActivated(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollBars();
    QPointF bodyPoint(const QPoint& viewportPoint) const;

    ChartModel model_;
    ChartZoom zoom_ = ChartZoom::Year;
    std::optional<ChartLayout> layout_;
    ChartMarks marks_;
};

}  // namespace vdm::vacplan
