#pragma once

#include "common/ui/ModuleWindow.h"
#include "vacplan/data/ScheduleRows.h"

#include <functional>
#include <memory>

class QComboBox;
class QFileDialog;
class QPrintDialog;
class QPushButton;

namespace vdm {
struct RunContext;
}

namespace vdm::vacplan {

class ChartView;
class VacationEntryEditor;

// "Диаграмма": the rows of a schedule as bars over its days, with how many
// are away each day. A double-click on a line opens that row's entry editor;
// the chart follows a saved change. The whole chart goes to a PNG or PDF
// file or to a printer.
class ScheduleChartWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleChartWindow(RunContext& context);
    ~ScheduleChartWindow() override;

    // Shows schedule `scheduleId` with the rows `filter` lets through until
    // the window is closed.
    void show(int scheduleId, const RowFilter& filter);

    // Runs the save dialog ("SaveChartDialog") and gives the file chosen,
    // empty when none; tests answer here instead of through the dialog.
    std::function<QString(QFileDialog&)> chooseChartFile;
    // Runs the print dialog; true to print. Tests answer here.
    std::function<bool(QPrintDialog&)> confirmPrint;

private:
    void prepareToShow() override;
    void reload();
    void editLine(int line);
    void saveChart();
    void printChart();

    RunContext& context_;
    int scheduleId_ = 0;
    RowFilter filter_;
    std::unique_ptr<VacationEntryEditor> entryEditor_;

    QComboBox* zoomBox_;        // "Год", "Квартал", "Месяц"
    QPushButton* saveButton_;   // "Сохранить как PNG/PDF"
    QPushButton* printButton_;  // "Печать"
    QPushButton* closeButton_;  // "Закрыть"
    ChartView* view_;
};

}  // namespace vdm::vacplan
