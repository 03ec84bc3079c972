#include "vacplan/ui/ScheduleWorkspace.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HelpTopics.h"
#include "common/frame/HostFolder.h"
#include "common/frame/ModuleApi.h"
#include "common/text/DateFormat.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/LookupTree.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/Branch.h"
#include "vacplan/data/ExportTemplate.h"
#include "vacplan/data/ScheduleExport.h"
#include "vacplan/data/ScheduleHeader.h"
#include "vacplan/data/ScheduleList.h"
#include "vacplan/data/ScheduleRows.h"
#include "vacplan/data/StaffingQueries.h"
#include "vacplan/data/UserAccess.h"
#include "vacplan/ui/AddDepartmentWindow.h"
#include "vacplan/ui/AddEmployeeWindow.h"
#include "vacplan/ui/GridColumns.h"
#include "vacplan/ui/OrdersFillWindow.h"
#include "vacplan/ui/PrintSelectionWindow.h"
#include "vacplan/ui/ScheduleHeaderEditor.h"
#include "vacplan/ui/ScheduleImportWindow.h"
#include "vacplan/ui/VacationCheckWindow.h"
#include "vacplan/ui/VacationEntryEditor.h"
#include "vacplan/ui/VacplanWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

// The database name the connection starts with until options.ini gives
// `bdpath`. It is a drive-letter path, which checkDatabaseName refuses on this
// system, and the window opens the connection only after reading
// options.ini: a run without options.ini shows the window without one.
const QString kBuiltInDatabase = QStringLiteral("C:\\VDMDemo\\ZELT.GDB");

ui::FilterGrid* grid(QWidget* parent, const QString& name, const QList<ui::FilterGrid::Column>& columns) {
    auto* g = new ui::FilterGrid(parent);
    g->setObjectName(name);
    g->setColumns(columns);
    return g;
}

// The user stopped an export in its progress window.

// The name the save dialog proposes: "график отпусков № <number> <year>",
// without the characters a file name cannot hold.
QString proposedExportName(const QString& docNum, const QString& forYear) {
    QString name = QStringLiteral("график отпусков № ") + docNum + QLatin1Char(' ') + forYear;
    for (QChar& c : name) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c)) c = QLatin1Char('_');
    }
    return name;
}

}  // namespace

ScheduleWorkspace::ScheduleWorkspace(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("График отпусков")),
      connection(kBuiltInDatabase),
      windows_(windows) {
    setEscapeCloses(false);  // only "Выход" and the close box end the run
    openDocument = &QDesktopServices::openUrl;
    chooseExportFile = [](QFileDialog& dialog) {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1280, 760);

    auto* splitter = new QSplitter(this);
    auto* leftPane =
        new QGroupBox(QStringLiteral("Выбор существующего или создание нового графика отпусков"), splitter);
    leftPane->setObjectName(QStringLiteral("LeftPane"));
    buildLeftPane(leftPane);
    rowsPane = new QGroupBox(QStringLiteral("Работа с графиком"), splitter);
    rowsPane->setObjectName(QStringLiteral("RightPane"));
    buildRightPane();
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connectHandlers();
    guarded([this] { FormCreate(); });
}

void ScheduleWorkspace::buildLeftPane(QWidget* pane) {
    auto* bar = new QToolBar(pane);
    newScheduleButton = ui::makeToolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Новый"));
    editScheduleButton = ui::makeToolButton(bar, QStringLiteral("BtnEditRecord"), QStringLiteral("Редактировать"));
    deleteScheduleButton = ui::makeToolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Удалить"));
    helpButton = ui::makeToolButton(bar, QStringLiteral("cxButton12"), QStringLiteral("Помощь"));
    helpButton->setToolTip(QStringLiteral("ГрафикОтпусков"));
    scheduleGrid = grid(pane, QStringLiteral("cxGrid2"), scheduleListColumns());
    scheduleGrid->setFilterRowVisible(false);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(bar);
    layout->addWidget(scheduleGrid);
}

// The rows pane, top to bottom: the toolbar in two rows, the rows with their
// context menu, the hint on the filter row, the filter box.
void ScheduleWorkspace::buildRightPane() {
    QToolBar* firstRow = buildToolBarFirstRow();
    QToolBar* secondRow = buildToolBarSecondRow();
    buildRowsGrid();
    QLabel* hint = buildFilterHint();
    QGroupBox* filter = buildFilterBox();

    auto* layout = new QVBoxLayout(rowsPane);
    layout->addWidget(firstRow);
    layout->addWidget(secondRow);
    layout->addWidget(rowsGrid, 1);
    layout->addWidget(hint);
    layout->addWidget(filter);
}

// "Печать", "Добавить" with its menu (one employee, all, a department),
// "Редактировать", "Заполнить на основании приказов", "Уведомления".
QToolBar* ScheduleWorkspace::buildToolBarFirstRow() {
    auto* bar = new QToolBar(rowsPane);
    printButton = ui::makeToolButton(bar, QStringLiteral("cxButton9"), QStringLiteral("Печать"));
    addButton = ui::makeToolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Добавить"));
    auto* addMenu = new QMenu(addButton);
    addOneAction = ui::makeAction(addMenu, QStringLiteral("N3"), QStringLiteral("Добавить сотрудника"));
    addAllAction = ui::makeAction(addMenu, QStringLiteral("N4"), QStringLiteral("Добавить всех сотрудников"));
    addDepartmentAction = ui::makeAction(addMenu, QStringLiteral("N5"), QStringLiteral("Добавить подразделение"));
    addMenu->addActions({addOneAction, addAllAction, addDepartmentAction});
    addButton->setMenu(addMenu);
    addButton->setPopupMode(QToolButton::InstantPopup);
    editRowButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Редактировать"));
    fillFromOrdersButton =
        ui::makeToolButton(bar, QStringLiteral("CreateByDocs"), QStringLiteral("Заполнить на основании приказов"));
    notificationButton = ui::makeToolButton(bar, QStringLiteral("cxButton11"), QStringLiteral("Уведомления"));
    return bar;
}

// The toolbar goes on over a second row so that every button shows:
// "Карточка сотрудника", "Создать приказ об отпуске", "Удалить" with "Удалить
// всех" in its menu, "Экспорт/Импорт" with its menu.
QToolBar* ScheduleWorkspace::buildToolBarSecondRow() {
    auto* bar = new QToolBar(rowsPane);
    employeeCardButton =
        ui::makeToolButton(bar, QStringLiteral("RzToolButton2"), QStringLiteral("Карточка сотрудника"));
    createOrderButton =
        ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Создать приказ об отпуске"));
    deleteRowButton = ui::makeToolButton(bar, QStringLiteral("cxButton7"), QStringLiteral("Удалить"));
    auto* deleteMenu = new QMenu(deleteRowButton);
    deleteAllRowsAction = ui::makeAction(deleteMenu, QStringLiteral("N10"), QStringLiteral("Удалить всех"));
    deleteMenu->addAction(deleteAllRowsAction);
    deleteRowButton->setMenu(deleteMenu);
    deleteRowButton->setPopupMode(QToolButton::MenuButtonPopup);
    exportImportButton = ui::makeToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Экспорт/Импорт"));
    auto* exportMenu = new QMenu(exportImportButton);
    exportAction = ui::makeAction(exportMenu, QStringLiteral("N1"), QStringLiteral("Экспорт"));
    importAction = ui::makeAction(exportMenu, QStringLiteral("N2"), QStringLiteral("Импорт"));
    exportMenu->addActions({exportAction, importAction});
    exportImportButton->setMenu(exportMenu);
    exportImportButton->setPopupMode(QToolButton::InstantPopup);
    return bar;
}

// The schedule's rows and their context menu.
void ScheduleWorkspace::buildRowsGrid() {
    rowsGrid = grid(rowsPane, QStringLiteral("cxGrid1"), scheduleRowsColumns());
    rowsMenu = new QMenu(rowsGrid);
    rowsMenu->setObjectName(QStringLiteral("PopupMenu1"));
    editRowAction = ui::makeAction(rowsMenu, QStringLiteral("N6"), QStringLiteral("Редактировать"));
    notificationAction = ui::makeAction(rowsMenu, QStringLiteral("N7"), QStringLiteral("Создать уведомления"));
    createOrderAction = ui::makeAction(rowsMenu, QStringLiteral("N8"), QStringLiteral("Создать приказ об отпуске"));
    deleteRowAction = ui::makeAction(rowsMenu, QStringLiteral("N9"), QStringLiteral("Удалить"));
    rowsMenu->addActions({editRowAction, notificationAction, createOrderAction, deleteRowAction});
}

QLabel* ScheduleWorkspace::buildFilterHint() {
    filterHintLabel =
        new QLabel(QStringLiteral("Для поиска по части текста в фильтре по столбцам, сначала введите знак "
                                  "процента %, далее без пробела укажите необходимый фрагмент для поиска."),
                   rowsPane);
    filterHintLabel->setObjectName(QStringLiteral("cxLabel1"));
    filterHintLabel->setWordWrap(true);
    filterHintLabel->setAlignment(Qt::AlignCenter);
    filterHintLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
    return filterHintLabel;
}

// "Фильтр": by employee, by staffing position, then "Проверка" and "Выход".
QGroupBox* ScheduleWorkspace::buildFilterBox() {
    auto* filter = new QGroupBox(QStringLiteral("Фильтр"), rowsPane);
    filter->setObjectName(QStringLiteral("cxGroupBox1"));
    employeeFilterBox = new QCheckBox(QStringLiteral("Сотрудник"), filter);
    employeeFilterBox->setObjectName(QStringLiteral("cxCheckBox1"));
    employeeFilterEdit = new QLineEdit(filter);
    employeeFilterEdit->setObjectName(QStringLiteral("cxButtonEdit2"));
    employeeFilterEdit->setReadOnly(true);
    employeeFilterPickButton = new QToolButton(filter);
    employeeFilterPickButton->setObjectName(QStringLiteral("cxButtonEdit2Button"));
    employeeFilterPickButton->setText(QStringLiteral("..."));
    positionFilterBox = new QCheckBox(QStringLiteral("Позиция ШР"), filter);
    positionFilterBox->setObjectName(QStringLiteral("cxCheckBox2"));
    positionFilterTree = new ui::LookupTree(filter);
    positionFilterTree->setObjectName(QStringLiteral("dxLookupTreeView1"));
    positionFilterTree->setMinimumWidth(260);
    checkButton = ui::makeButton(filter, QStringLiteral("cxButton10"), QStringLiteral("Проверка"));
    checkButton->setToolTip(
        QStringLiteral("Проверяет не окажутся ли все сотрудники подразделения одновлеменно в отпуске"));
    exitButton = ui::makeButton(filter, QStringLiteral("cxButton5"), QStringLiteral("Выход"));
    auto* filterLayout = new QHBoxLayout(filter);
    filterLayout->addWidget(employeeFilterBox);
    filterLayout->addWidget(employeeFilterEdit, 1);
    filterLayout->addWidget(employeeFilterPickButton);
    filterLayout->addSpacing(12);
    filterLayout->addWidget(positionFilterBox);
    filterLayout->addWidget(positionFilterTree, 1);
    filterLayout->addSpacing(12);
    filterLayout->addWidget(checkButton);
    filterLayout->addWidget(exitButton);
    return filter;
}

void ScheduleWorkspace::FormCreate() {
    // Connects with the settings of options.ini; without the file, says so
    // and stays without a connection.
    if (connection.readOptions())
        connection.open();
    else
        windows_.messageWindow->showMessage(ModuleConnection::missingOptionsMessage());
}

void ScheduleWorkspace::FormShow() {
    // Without a connection the create step has said why (the missing
    // options.ini, or the connection error); trying again would only report
    // the same failure a second time, so the window shows empty.
    if (!connection.isConnected()) return;
    ReloadSchedules();
    positionFilterTree->setRows(loadStaffingTree(db(), CurrentOrgID), QStringLiteral("ID"), QStringLiteral("PARENT"),
                                QStringLiteral("TITLE_FULL"));
    FullOrgNameMode = readFullOrgNameMode(db());
    ViewOnly = readViewOnly(db(), CurrentUserID);
    lockForViewOnly();
}

void ScheduleWorkspace::lockForViewOnly() {
    if (ViewOnly != 1) return;
    for (QWidget* control :
         std::initializer_list<QWidget*>{newScheduleButton, deleteScheduleButton, notificationButton, addButton,
                                         deleteRowButton, editRowButton, editScheduleButton}) {
        control->setEnabled(false);
    }
    // The context menu's changing items are locked like their buttons; an
    // order document changes no schedule, so "Создать приказ об отпуске"
    // stays open here as on the toolbar.
    for (QAction* item : {notificationAction, deleteRowAction, deleteAllRowsAction}) item->setEnabled(false);
    windows_.headerEditor->saveButton->setEnabled(false);
    windows_.entryEditor->saveButton->setEnabled(false);
    // The orders window still lists orders, but adds no rows.
    windows_.ordersWindow->chooseButton->setEnabled(false);
}

void ScheduleWorkspace::connectHandlers() {
    auto onClick = [this](QAbstractButton* button, void (ScheduleWorkspace::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, guard([this, handler] { (this->*handler)(); }));
    };
    auto onTrigger = [this](QAction* action, void (ScheduleWorkspace::*handler)()) {
        connect(action, &QAction::triggered, this, guard([this, handler] { (this->*handler)(); }));
    };
    onClick(helpButton, &ScheduleWorkspace::showHelp);
    onClick(exitButton, &ScheduleWorkspace::exitModule);
    onClick(newScheduleButton, &ScheduleWorkspace::createSchedule);
    onClick(editScheduleButton, &ScheduleWorkspace::editCurrentSchedule);
    onClick(deleteScheduleButton, &ScheduleWorkspace::confirmAndDeleteSchedule);
    onClick(employeeFilterPickButton, &ScheduleWorkspace::pickFilterEmployee);
    onClick(editRowButton, &ScheduleWorkspace::editRow);
    onClick(deleteRowButton, &ScheduleWorkspace::deleteRow);
    onClick(notificationButton, &ScheduleWorkspace::requestNotification);
    onClick(createOrderButton, &ScheduleWorkspace::requestOrder);
    onClick(employeeCardButton, &ScheduleWorkspace::openEmployeeCard);
    onClick(printButton, &ScheduleWorkspace::printSchedule);
    onClick(checkButton, &ScheduleWorkspace::checkSchedule);
    onClick(fillFromOrdersButton, &ScheduleWorkspace::fillFromOrders);
    onTrigger(addOneAction, &ScheduleWorkspace::addOneEmployee);
    onTrigger(addAllAction, &ScheduleWorkspace::addEveryEmployee);
    onTrigger(addDepartmentAction, &ScheduleWorkspace::addDepartmentBranch);
    onTrigger(deleteAllRowsAction, &ScheduleWorkspace::deleteAllRows);
    onTrigger(importAction, &ScheduleWorkspace::importFromExcel);
    onTrigger(exportAction, &ScheduleWorkspace::exportRows);
    onTrigger(editRowAction, &ScheduleWorkspace::editRow);
    onTrigger(notificationAction, &ScheduleWorkspace::requestNotification);
    onTrigger(createOrderAction, &ScheduleWorkspace::requestOrder);
    onTrigger(deleteRowAction, &ScheduleWorkspace::deleteRow);
    connect(scheduleGrid, &ui::FilterGrid::currentChanged, this, guard([this] { ReloadRows(); }));
    connect(scheduleGrid, &ui::FilterGrid::activated, this, guard([this] { scheduleDoubleClicked(); }));
    connect(rowsGrid, &ui::FilterGrid::activated, this, guard([this] { editRow(); }));
    connect(rowsGrid, &ui::FilterGrid::contextMenuRequested, this, [this](const QPoint& at) { rowsMenu->exec(at); });
    connect(employeeFilterBox, &QCheckBox::toggled, this, guard([this] { ReloadRows(); }));
    connect(positionFilterBox, &QCheckBox::toggled, this, guard([this] { ReloadRows(); }));
    connect(positionFilterTree, &ui::LookupTree::popupClosed, this,
            [this](int id) { guarded([&] { positionFilterChosen(id); }); });
}

int ScheduleWorkspace::CurrentScheduleID() const {
    const db::Row* row = scheduleGrid->currentRow();
    return row ? (*row)[u"ID"].toInt() : 0;
}

void ScheduleWorkspace::ReloadSchedules() { scheduleGrid->setRows(loadScheduleList(db(), CurrentOrgID)); }

void ScheduleWorkspace::ReloadRows() {
    const db::Row* schedule = scheduleGrid->currentRow();
    const int id = schedule ? (*schedule)[u"ID"].toInt() : 0;
    db::Rows rows;
    if (schedule) {
        RowFilter filter;
        if (employeeFilterBox->isChecked()) filter.agentId = FilterEmployeeID;
        if (positionFilterBox->isChecked()) filter.shtatIds = ShtatFilterIDs;
        try {
            rows = loadScheduleRows(db(), id, filter);
        } catch (...) {
            // The pane goes on showing the schedule it showed: its title, its
            // rows and, in the list, its selection.
            const QSignalBlocker quiet(scheduleGrid);
            if (shownScheduleId_ != id) scheduleGrid->selectWhere(QStringLiteral("ID"), shownScheduleId_);
            throw;
        }
    }
    rowsPane->setTitle(QStringLiteral("Работа с графиком №") +
                       (schedule ? (*schedule)[u"DOC_NUM"].toString() : QString()) + QStringLiteral(" за ") +
                       (schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString()));
    if (schedule) rowsGrid->setRows(std::move(rows));
    shownScheduleId_ = id;
}

void ScheduleWorkspace::createSchedule() {
    windows_.headerEditor->EditorMode = ScheduleHeaderEditor::Mode::NewSchedule;
    windows_.headerEditor->showModal();
    ReloadSchedules();
}

void ScheduleWorkspace::editSchedule(bool reselect) {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    windows_.headerEditor->EditedScheduleID = id;
    windows_.headerEditor->EditorMode = ScheduleHeaderEditor::Mode::EditSchedule;
    windows_.headerEditor->showModal();
    ReloadSchedules();
    if (reselect) scheduleGrid->selectWhere(QStringLiteral("ID"), id);
}

void ScheduleWorkspace::editCurrentSchedule() { editSchedule(false); }

void ScheduleWorkspace::scheduleDoubleClicked() { editSchedule(true); }

void ScheduleWorkspace::confirmAndDeleteSchedule() {
    if (!windows_.questionWindow->ask(QStringLiteral("Подтверждение удаления"),
                                      QStringLiteral("Удалить график отпусков?")))
        return;
    const int id = CurrentScheduleID();
    if (id == 0) return;
    try {
        deleteSchedule(db(), id);
    } catch (const db::DbError& e) {
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось удалить график отпусков!\n") + e.message());
    }
    // The pane shows the schedule that is current now, or nothing when none is left.
    {
        const QSignalBlocker quiet(scheduleGrid);
        ReloadSchedules();
    }
    if (CurrentScheduleID() == 0) rowsGrid->setRows(db::Rows());
    ReloadRows();
}

void ScheduleWorkspace::pickFilterEmployee() {
    const int chosen = windows_.employeePicker->pick(CurrentOrgID, 0);
    if (chosen == 0) return;
    FilterEmployeeID = chosen;
    employeeFilterEdit->setText(loadEmployeeNames(db(), FilterEmployeeID).genitive);
    if (employeeFilterBox->isChecked())
        ReloadRows();
    else
        employeeFilterBox->setChecked(true);
}

void ScheduleWorkspace::positionFilterChosen(int id) {
    if (id == 0) return;
    ShtatFilterIDs = loadBranch(db(), id).ids();
    if (positionFilterBox->isChecked())
        ReloadRows();
    else
        positionFilterBox->setChecked(true);
}

void ScheduleWorkspace::editRow() {
    const db::Row* row = rowsGrid->currentRow();
    if (!row) return;
    VacationEntryEditor& editor = *windows_.entryEditor;
    editor.EditedRowID = (*row)[u"ID"].toInt();
    editor.setRow(*row);
    rowsGrid->setRows(db::Rows());  // the rows stay closed while the editor is open
    editor.showModal();
    ReloadRows();
    rowsGrid->selectWhere(QStringLiteral("ID"), editor.EditedRowID);
}

void ScheduleWorkspace::deleteRow() {
    if (!windows_.questionWindow->ask(QStringLiteral("Подтверждение удаления"),
                                      QStringLiteral("Удалить сотрудника из графика отпусков?")))
        return;
    const db::Row* row = rowsGrid->currentRow();
    if (!row) return;
    try {
        deleteScheduleRow(db(), (*row)[u"ID"].toInt());
    } catch (const db::DbError& e) {
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось удалить запись графика отпусков!\n") +
                                            e.message());
    }
    ReloadRows();
}

void ScheduleWorkspace::deleteAllRows() {
    if (!windows_.questionWindow->ask(QStringLiteral("Подтверждение удаления"),
                                      QStringLiteral("Удалить всех сотрудников из графика отпусков?")))
        return;
    const int id = CurrentScheduleID();
    if (id == 0) return;
    try {
        deleteAllScheduleRows(db(), id);
    } catch (const db::DbError& e) {
        windows_.messageWindow->showMessage(QStringLiteral("Не удалось удалить запись графика отпусков!\n") +
                                            e.message());
    }
    ReloadRows();
}

// "Добавить сотрудника" and "Добавить подразделение": the window adds to the
// current schedule; the rows are reloaded afterwards.
template <class AddWindow>
void ScheduleWorkspace::showAddWindow(AddWindow& window) {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    window.OrgID = CurrentOrgID;
    window.ScheduleID = id;
    window.showModal();
    ReloadRows();
}

void ScheduleWorkspace::addOneEmployee() { showAddWindow(*windows_.addEmployeeWindow); }

void ScheduleWorkspace::addEveryEmployee() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    QProgressDialog progress(QStringLiteral("Добавление сотрудников в график отпусков..."), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("AddAllProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        addAllEmployees(db(), id, CurrentOrgID, [&](qint64 done, qint64 total) {
            progress.setMaximum(static_cast<int>(total));
            progress.setValue(static_cast<int>(done));
            return true;
        });
    } catch (const db::DbError& e) {
        progress.close();
        windows_.messageWindow->showMessage(
            QStringLiteral("Не удалось добавить сотрудников! Ни один сотрудник не добавлен в "
                           "график.\n") +
            e.message());
    }
    progress.close();
    ReloadRows();
}

void ScheduleWorkspace::addDepartmentBranch() { showAddWindow(*windows_.addDepartmentWindow); }

void ScheduleWorkspace::requestNotification() {
    const db::Row* row = rowsGrid->currentRow();
    if (!row) return;
    CreateUvedomOtpusk(CurrentUserID, CurrentOrgID, (*row)[u"AGENT_ID"].toInt(), (*row)[u"SHTAT_ID"].toInt(),
                       (*row)[u"DAY_OSN"].toInt(), toDelphiDateTime((*row)[u"PLAN_DATE"].toDate()));
}

void ScheduleWorkspace::requestOrder() {
    const db::Row* row = rowsGrid->currentRow();
    if (!row) return;
    CreateDocVacplan(CurrentUserID, CurrentOrgID, (*row)[u"AGENT_ID"].toInt(), (*row)[u"SHTAT_ID"].toInt(), 0, 0, 0, 0,
                     0, (*row)[u"DAY_OSN"].toInt(), (*row)[u"DAY_DOP"].toInt(),
                     toDelphiDateTime((*row)[u"FAKT_DATE"].toDate()), toDelphiDateTime((*row)[u"DOP_DATE"].toDate()));
}

void ScheduleWorkspace::openEmployeeCard() {
    const db::Row* row = rowsGrid->currentRow();
    std::int32_t agent = row ? (*row)[u"AGENT_ID"].toInt() : 0;
    if (agent == 0) return;
    CreateAgent(CurrentUserID, CurrentOrgID, &agent, 0);
}

void ScheduleWorkspace::printSchedule() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    windows_.printWindow->ScheduleID = id;
    windows_.printWindow->showModal();
}

void ScheduleWorkspace::checkSchedule() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    windows_.checkWindow->CheckScheduleID = id;
    windows_.checkWindow->showModal();
}

void ScheduleWorkspace::fillFromOrders() {
    const db::Row* schedule = scheduleGrid->currentRow();
    OrdersFillWindow& orders = *windows_.ordersWindow;
    orders.ScheduleID = schedule ? (*schedule)[u"ID"].toInt() : 0;
    orders.setPeriodFor(schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString());
    orders.showModal();
    ReloadRows();
}

void ScheduleWorkspace::importFromExcel() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    windows_.importWindow->ScheduleID = id;
    windows_.importWindow->showModal();
}

void ScheduleWorkspace::exportRows() {
    // The rows the rows query holds under the employee and position filters;
    // the grid's filter row plays no part.
    const db::Rows rows = rowsGrid->rows();
    if (rows.empty()) {
        windows_.messageWindow->showMessage(QStringLiteral("Нет записей для экспорта!"));
        return;
    }
    const db::Row* schedule = scheduleGrid->currentRow();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("MS Excel (*.xls)"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(proposedExportName(schedule ? (*schedule)[u"DOC_NUM"].toString() : QString(),
                                         schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString()));
    const QString chosen = chooseExportFile(dialog);
    if (chosen.isEmpty()) return;
    const QString target = exportTargetPath(chosen);

    QProgressDialog progress(QStringLiteral("Экспорт графика отпусков..."), QStringLiteral("Отмена"), 0, rows.size(),
                             this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    auto finishProgress = [&progress] {
        progress.hide();
        progress.reset();  // also stops its timer, so that it cannot show up later
    };
    try {
        exportSchedule(hostFile(kExportTemplateFile), target, rows, [&](qint64 done, qint64 total) {
            progress.setMaximum(static_cast<int>(total));
            progress.setValue(static_cast<int>(done));
            return !progress.wasCanceled();
        });
    } catch (const Cancelled&) {
        finishProgress();
        return;  // nothing was written
    } catch (const ExportError& e) {
        finishProgress();
        windows_.messageWindow->showMessage(e.message());
        return;
    }
    progress.hide();
    rowsGrid->setCurrentIndex(rows.size() - 1);  // the export leaves the last exported row current
    openDocument(QUrl::fromLocalFile(target));
    finishProgress();
    windows_.messageWindow->showMessage(QStringLiteral("Экспорт завершен!"));
}

void ScheduleWorkspace::ShowHelpTopic(const QString& topic) {
    showHelpTopic(topic, [this](const QString& text) { windows_.messageWindow->showMessage(text); });
}

void ScheduleWorkspace::showHelp() { ShowHelpTopic(helpButton->toolTip()); }

void ScheduleWorkspace::exitModule() { close(); }

}  // namespace vdm::vacplan
