#pragma once

#include "frame/ModuleConnection.h"
#include "ui/ModuleWindow.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;

namespace vdm::ui {
class FilterGrid;
class LookupTree;
}  // namespace vdm::ui

namespace vdm::vacplan {

struct Windows;

// The main window "График отпусков": the schedule list on the left, the rows
// of the current schedule on the right.
class TForm1 : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TForm1(Windows& windows);  // the create step: connects to the database

    std::int32_t CurrentUserID = 0;
    std::int32_t CurrentOrgID = 0;
    std::int32_t FullOrgNameMode = 0;
    std::int32_t ViewOnly = 0;

    ModuleConnection connection;
    db::Database& db() { return connection.db(); }

    void ShowHelpTopic(const QString& topic);

    // The current schedule (0 when the list is empty) and the rows' filters.
    int CurrentScheduleID() const;
    int EmployeeFilterTag = 0;
    QList<int> ShtatFilterIDs;
    void ReloadSchedules();
    void ReloadRows();

    // Left pane: the schedule list.
    QToolButton* cxButton1;      // "Новый"
    QToolButton* BtnEditRecord;  // "Редактировать"
    QToolButton* cxButton2;      // "Удалить"
    QToolButton* cxButton12;     // "Помощь"
    ui::FilterGrid* cxGrid2;

    // Right pane: the rows of the current schedule.
    QGroupBox* RightPane;
    QToolButton* cxButton9;      // "Печать"
    QToolButton* cxButton3;      // "Добавить" with N3, N4, N5
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QToolButton* RzToolButton3;  // "Редактировать"
    QToolButton* CreateByDocs;   // "Заполнить на основании приказов"
    QToolButton* cxButton11;     // "Уведомления"
    QToolButton* RzToolButton2;  // "Карточка сотрудника"
    QToolButton* RzToolButton1;  // "Создать приказ об отпуске"
    QToolButton* cxButton7;      // "Удалить" with N10
    QAction* N10;
    QToolButton* BtnExport;      // "Экспорт/Импорт" with N1, N2
    QAction* N1;
    QAction* N2;
    ui::FilterGrid* cxGrid1;
    QMenu* PopupMenu1;
    QAction* N6;
    QAction* N7;
    QAction* N8;
    QAction* N9;
    QLabel* cxLabel1;
    QCheckBox* cxCheckBox1;      // "Сотрудник"
    QLineEdit* cxButtonEdit2;
    QToolButton* cxButtonEdit2Button;
    QCheckBox* cxCheckBox2;      // "Позиция ШР"
    ui::LookupTree* dxLookupTreeView1;
    QPushButton* cxButton10;     // "Проверка"
    QPushButton* cxButton5;      // "Выход"

private:
    void buildLeftPane(QWidget* pane);
    void buildRightPane();
    void FormCreate();
    void FormShow() override;
    void lockForViewOnly();
    void connectHandlers();
    void cxButton12Click();
    void cxButton5Click();
    void cxButton1Click();
    void BtnEditRecordClick();
    void cxGrid2CellDblClick();
    void cxButton2Click();
    void cxButtonEdit2PropertiesButtonClick();
    void dxLookupTreeView1PopupClosed(int id);
    void RzToolButton3Click();
    void cxButton7Click();
    void N10Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void cxButton11Click();
    void RzToolButton1Click();
    void RzToolButton2Click();
    void cxButton9Click();
    void cxButton10Click();
    void CreateByDocsClick();
    void N2Click();
    void editSchedule(bool reselect);
    template <class AddWindow>
    void showAddWindow(AddWindow& window);

    Windows& windows_;
};

}  // namespace vdm::vacplan
