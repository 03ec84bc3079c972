#pragma once

#include "common/handover/Recordset.h"
#include "common/ui/ModuleWindow.h"

class QLabel;
class QTimer;
class QToolButton;
class QWidget;

namespace vdm::ui {
class FilterGrid;
}  // namespace vdm::ui

namespace vdm::vacplan {

struct VacplanWindows;
struct ImportCounts;

// "Импорт данных из MS Excel": starts the import tool VDMImportExcel, waits
// for the sheet it hands over (importExcel/data.xml), shows its rows and
// loads them into the current schedule.
class ScheduleImportWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleImportWindow(VacplanWindows& windows);

    int ScheduleID = 0;  // the schedule the rows go to; set by the caller

    // The folder of the tool started by "Выбрать файл", in which it hands
    // its file over (common/handover/HandOverFolder.h): the host's unless a
    // caller says otherwise.
    QString programFolder;
    QString toolProgram() const;

    bool isWaiting() const;
    const handover::Recordset& loadedSheet() const { return sheet_; }

    QToolButton* openButton;  // "Выбрать файл"
    QToolButton* loadButton;  // "Загрузить"
    ui::FilterGrid* rowsGrid;
    QWidget* waitPanel;  // shown while the watch runs
    QLabel* waitLabel;
    QToolButton* stopWaitingButton;  // "Не ждать"
    QTimer* watchTimer;

protected:
    void FormShow() override;

private:
    void startTool();
    void watchForHandOver();
    void startWatch();
    void stopWatch();
    void showSheet(handover::Recordset sheet);
    void loadIntoSchedule();
    bool confirmLoad(const ImportCounts& plan);
    void showMessage(const QString& text);

    VacplanWindows& windows_;
    handover::Recordset sheet_;
};

}  // namespace vdm::vacplan
