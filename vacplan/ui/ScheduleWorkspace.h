#pragma once

#include "common/ui/ModuleWindow.h"

#include <QList>

#include <functional>
#include <memory>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QUrl;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class EmployeePicker;
class FilterGrid;
class LookupTree;
}  // namespace vdm::ui

namespace vdm::vacplan {

class AddDepartmentWindow;
class AddEmployeeWindow;
class OrdersFillWindow;
class PrintSelectionWindow;
class ScheduleChartWindow;
class ScheduleHeaderEditor;
class ScheduleImportWindow;
class VacationCheckWindow;
class VacationEntryEditor;
struct RowFilter;

// The main window "График отпусков": the schedule list on the left, the rows
// of the current schedule on the right. It creates the windows it opens.
class ScheduleWorkspace : public ui::ModuleWindow {
    Q_OBJECT
public:
    // The create step: connects to the database of options.ini.
    ScheduleWorkspace(RunContext& context, ui::EmployeePicker& employeePicker);
    ~ScheduleWorkspace() override;

    // The current schedule (0 when the list is empty).
    int currentScheduleId() const;
    // The positions the position filter holds: the branch last chosen in its tree.
    const QList<int>& positionFilterIds() const { return positionFilterIds_; }
    // Shows the current schedule's rows again, under the filters.
    void reloadRows();

    // Opens an exported file with the desktop's spreadsheet program
    // (QDesktopServices::openUrl); tests put their own here.
    std::function<bool(const QUrl&)> openDocument;
    // Runs the export's save dialog ("SaveDialog1", set up with its filter
    // and proposed name) and gives the file chosen, empty when none; tests
    // answer the dialog here instead of through its window.
    std::function<QString(QFileDialog&)> chooseExportFile;
    // The folder of the import tool "Выбрать файл" starts: the host's unless
    // a caller says otherwise.
    void setImportToolFolder(const QString& folder);

private:
    void createChildWindows(ui::EmployeePicker& employeePicker);
    void buildLeftPane(QWidget* pane);
    void buildRightPane();
    QToolBar* buildToolBarFirstRow();
    QToolBar* buildToolBarSecondRow();
    void buildRowsGrid();
    QLabel* buildFilterHint();
    QGroupBox* buildFilterBox();
    void connectToDatabase();
    void prepareToShow() override;
    void lockForViewOnly();
    void connectHandlers();
    void reloadSchedules();
    void showHelp();
    void exitModule();
    void createSchedule();
    void editCurrentSchedule();
    void scheduleDoubleClicked();
    void confirmAndDeleteSchedule();
    void pickFilterEmployee();
    void positionFilterChosen(int id);
    void editRow();
    void deleteRow();
    void deleteAllRows();
    void addOneEmployee();
    void addEveryEmployee();
    void addDepartmentBranch();
    void requestNotification();
    void requestOrder();
    void openEmployeeCard();
    void printSchedule();
    void checkSchedule();
    void showChart();
    // The employee and position filters that are ticked.
    RowFilter rowFilter() const;
    void fillFromOrders();
    void importFromExcel();
    void exportRows();
    void editSchedule(bool reselect);

    RunContext& context_;
    ui::EmployeePicker& employeePicker_;
    int orgNameMode_ = 0;           // LIC.IS_FULL_NAME_ORG, read when the window shows
    int shownScheduleId_ = 0;       // the schedule whose title and rows the pane shows
    int filterEmployeeId_ = 0;      // the employee of the employee filter
    QList<int> positionFilterIds_;  // the branch of the position filter

    std::unique_ptr<ScheduleHeaderEditor> headerEditor_;
    std::unique_ptr<AddEmployeeWindow> addEmployeeWindow_;
    std::unique_ptr<VacationEntryEditor> entryEditor_;
    std::unique_ptr<AddDepartmentWindow> addDepartmentWindow_;
    std::unique_ptr<VacationCheckWindow> checkWindow_;
    std::unique_ptr<PrintSelectionWindow> printWindow_;
    std::unique_ptr<ScheduleImportWindow> importWindow_;
    std::unique_ptr<OrdersFillWindow> ordersWindow_;
    std::unique_ptr<ScheduleChartWindow> chartWindow_;

    // Left pane: the schedule list.
    QToolButton* newScheduleButton_;     // "Новый"
    QToolButton* editScheduleButton_;    // "Редактировать"
    QToolButton* deleteScheduleButton_;  // "Удалить"
    QToolButton* helpButton_;            // "Помощь"
    ui::FilterGrid* scheduleGrid_;

    // Right pane: the rows of the current schedule.
    QGroupBox* rowsPane_;
    QToolButton* printButton_;  // "Печать"
    QToolButton* addButton_;    // "Добавить" with N3, N4, N5
    QAction* addOneAction_;
    QAction* addAllAction_;
    QAction* addDepartmentAction_;
    QToolButton* editRowButton_;         // "Редактировать"
    QToolButton* fillFromOrdersButton_;  // "Заполнить на основании приказов"
    QToolButton* notificationButton_;    // "Уведомления"
    QToolButton* employeeCardButton_;    // "Карточка сотрудника"
    QToolButton* createOrderButton_;     // "Создать приказ об отпуске"
    QToolButton* deleteRowButton_;       // "Удалить" with N10
    QAction* deleteAllRowsAction_;
    QToolButton* exportImportButton_;  // "Экспорт/Импорт" with N1, N2
    QAction* exportAction_;
    QAction* importAction_;
    QToolButton* chartButton_;  // "Диаграмма"
    ui::FilterGrid* rowsGrid_;
    QMenu* rowsMenu_;
    QAction* editRowAction_;
    QAction* notificationAction_;
    QAction* createOrderAction_;
    QAction* deleteRowAction_;
    QAction* chartAction_;  // "Диаграмма"
    QLabel* filterHintLabel_;
    QCheckBox* employeeFilterBox_;  // "Сотрудник"
    QLineEdit* employeeFilterEdit_;
    QToolButton* employeeFilterPickButton_;
    QCheckBox* positionFilterBox_;  // "Позиция ШР"
    ui::LookupTree* positionFilterTree_;
    QPushButton* checkButton_;  // "Проверка"
    QPushButton* exitButton_;   // "Выход"
};

}  // namespace vdm::vacplan
