#pragma once

#include "common/handover/Recordset.h"
#include "common/ui/ModuleWindow.h"

#include <functional>

class QLabel;
class QTimer;
class QToolButton;
class QWidget;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class FilterGrid;
}  // namespace vdm::ui

namespace vdm::vacplan {

struct ImportCounts;

// "Импорт данных из MS Excel": starts the import tool VDMImportExcel, waits
// for the sheet it hands over (importExcel/data.xml), shows its rows and
// loads them into a schedule.
class ScheduleImportWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleImportWindow(RunContext& context);
    ~ScheduleImportWindow() override;

    // Shows the window for schedule `scheduleId`; `loaded` runs after each
    // load into it (the window stays open). True when something was loaded.
    bool importInto(int scheduleId, std::function<void()> loaded);

    // The folder of the tool started by "Выбрать файл", in which it hands
    // its file over (common/handover/HandOverFolder.h): the host's unless a
    // caller says otherwise.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

protected:
    void prepareToShow() override;

private:
    QString toolProgram() const;
    bool isWaiting() const;
    void startTool();
    void watchForHandOver();
    void startWatch();
    void stopWatch();
    void showSheet(handover::Recordset sheet);
    void loadIntoSchedule();
    bool confirmLoad(const ImportCounts& plan);
    void showMessage(const QString& text);

    RunContext& context_;
    QString programFolder_;
    int scheduleId_ = 0;
    std::function<void()> loaded_;
    bool anyLoaded_ = false;
    handover::Recordset sheet_;

    QToolButton* openButton_;  // "Выбрать файл"
    QToolButton* loadButton_;  // "Загрузить"
    ui::FilterGrid* rowsGrid_;
    QWidget* waitPanel_;  // shown while the watch runs
    QLabel* waitLabel_;
    QToolButton* stopWaitingButton_;  // "Не ждать"
    QTimer* watchTimer_;
};

}  // namespace vdm::vacplan
