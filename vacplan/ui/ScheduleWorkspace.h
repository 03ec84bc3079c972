#pragma once

#include "common/frame/ModuleConnection.h"
#include "common/ui/ModuleWindow.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;
class QToolButton;
class QUrl;

namespace vdm::ui {
class FilterGrid;
class LookupTree;
}  // namespace vdm::ui

namespace vdm::vacplan {

struct VacplanWindows;

// The main window "График отпусков": the schedule list on the left, the rows
// of the current schedule on the right.
class ScheduleWorkspace : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleWorkspace(VacplanWindows& windows);  // the create step: connects to the database

    std::int32_t CurrentUserID = 0;
    std::int32_t CurrentOrgID = 0;
    std::int32_t FullOrgNameMode = 0;
    std::int32_t ViewOnly = 0;

    ModuleConnection connection;
    db::Database& db() { return connection.db(); }

    void ShowHelpTopic(const QString& topic);

    // The current schedule (0 when the list is empty) and the rows' filters.
    int CurrentScheduleID() const;
    int FilterEmployeeID = 0;
    QList<int> ShtatFilterIDs;
    void ReloadSchedules();
    void ReloadRows();

    // Opens an exported file with the desktop's spreadsheet program
    // (QDesktopServices::openUrl); tests put their own here.
    std::function<bool(const QUrl&)> openDocument;
    // Runs the export's save dialog ("SaveDialog1", set up with its filter
    // and proposed name) and gives the file chosen, empty when none; tests
    // answer the dialog here instead of through its window.
    std::function<QString(QFileDialog&)> chooseExportFile;

    // Left pane: the schedule list.
    QToolButton* newScheduleButton;     // "Новый"
    QToolButton* editScheduleButton;    // "Редактировать"
    QToolButton* deleteScheduleButton;  // "Удалить"
    QToolButton* helpButton;            // "Помощь"
    ui::FilterGrid* scheduleGrid;

    // Right pane: the rows of the current schedule.
    QGroupBox* rowsPane;
    QToolButton* printButton;  // "Печать"
    QToolButton* addButton;    // "Добавить" with N3, N4, N5
    QAction* addOneAction;
    QAction* addAllAction;
    QAction* addDepartmentAction;
    QToolButton* editRowButton;         // "Редактировать"
    QToolButton* fillFromOrdersButton;  // "Заполнить на основании приказов"
    QToolButton* notificationButton;    // "Уведомления"
    QToolButton* employeeCardButton;    // "Карточка сотрудника"
    QToolButton* createOrderButton;     // "Создать приказ об отпуске"
    QToolButton* deleteRowButton;       // "Удалить" with N10
    QAction* deleteAllRowsAction;
    QToolButton* exportImportButton;  // "Экспорт/Импорт" with N1, N2
    QAction* exportAction;
    QAction* importAction;
    ui::FilterGrid* rowsGrid;
    QMenu* rowsMenu;
    QAction* editRowAction;
    QAction* notificationAction;
    QAction* createOrderAction;
    QAction* deleteRowAction;
    QLabel* filterHintLabel;
    QCheckBox* employeeFilterBox;  // "Сотрудник"
    QLineEdit* employeeFilterEdit;
    QToolButton* employeeFilterPickButton;
    QCheckBox* positionFilterBox;  // "Позиция ШР"
    ui::LookupTree* positionFilterTree;
    QPushButton* checkButton;  // "Проверка"
    QPushButton* exitButton;   // "Выход"

private:
    void buildLeftPane(QWidget* pane);
    void buildRightPane();
    QToolBar* buildToolBarFirstRow();
    QToolBar* buildToolBarSecondRow();
    void buildRowsGrid();
    QLabel* buildFilterHint();
    QGroupBox* buildFilterBox();
    void FormCreate();
    void FormShow() override;
    void lockForViewOnly();
    void connectHandlers();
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
    void fillFromOrders();
    void importFromExcel();
    void exportRows();
    void editSchedule(bool reselect);
    template <class AddWindow>
    void showAddWindow(AddWindow& window);

    VacplanWindows& windows_;
    int shownScheduleId_ = 0;  // the schedule whose title and rows the pane shows
};

}  // namespace vdm::vacplan
