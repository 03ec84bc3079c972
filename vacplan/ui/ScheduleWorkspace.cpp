/*
 * Builds the main window, with the list of schedules on the left and the rows of the current one
 * on the right, and passes its commands to data functions, child windows or the host's module
 * calls. A new current schedule or a changed filter leads to reloadRows, which queries by the
 * selected ID and rowFilter and records in `shownScheduleId_` what the pane shows. Commands that
 * change data act on the current row and then reload. The panes must be built before
 * connectHandlers, which uses their controls, and prepareToShow fills them only when the
 * connection is open.
 */
#include "vacplan/ui/ScheduleWorkspace.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/ModuleApi.h"
#include "common/frame/RunContext.h"
#include "common/text/DateFormat.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/LookupTree.h"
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
#include "vacplan/ui/ScheduleChartWindow.h"
#include "vacplan/ui/ScheduleHeaderEditor.h"
#include "vacplan/ui/ScheduleImportWindow.h"
#include "vacplan/ui/VacationCheckWindow.h"
#include "vacplan/ui/VacationEntryEditor.h"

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
    // Each forbidden character is replaced by an underscore and none is dropped, so the length
    // stays the same. Number "12/3" and year "2024" give "график отпусков № 12_3 2024".
    QString name = QStringLiteral("график отпусков № ") + docNum + QLatin1Char(' ') + forYear;
    for (QChar& c : name) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c)) c = QLatin1Char('_');
    }
    return name;
}

}  // namespace

// The order matters. Both panes create the controls that connectHandlers then connects, and the
// child windows come last because they are centred over this one and take the same context.
// `rowsPane_` is set before buildRightPane because everything built there has it as parent.
ScheduleWorkspace::ScheduleWorkspace(RunContext& context, ui::EmployeePicker& employeePicker)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("График отпусков")),
      context_(context),
      employeePicker_(employeePicker) {
    setEscapeCloses(false);  // only "Выход" and the close box end the run
    // exportRows opens the finished file and asks for its name through these two callables, so
    // either step can be replaced without touching the export. An empty string from
    // `chooseExportFile` means that the user cancelled.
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
    rowsPane_ = new QGroupBox(QStringLiteral("Работа с графиком"), splitter);
    rowsPane_->setObjectName(QStringLiteral("RightPane"));
    buildRightPane();
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connectHandlers();
    // Run under guarded so that a connection error is reported and the construction goes on; the
    // window then exists without a connection, which prepareToShow allows for.
    guarded([this] { connectToDatabase(); });
    createChildWindows(employeePicker);
}

// Defaulted here, where the child window classes are complete types, as their owning pointers need
// in order to destroy them.
ScheduleWorkspace::~ScheduleWorkspace() = default;

// The windows are created once and reused for every command, so what one of them keeps in its
// members lasts from one showing to the next. They hold the shared context by reference, which is
// how they see the `viewOnly` that prepareToShow sets after they were made.
void ScheduleWorkspace::createChildWindows(ui::EmployeePicker& employeePicker) {
    headerEditor_ = std::make_unique<ScheduleHeaderEditor>(context_);
    addEmployeeWindow_ = std::make_unique<AddEmployeeWindow>(context_, employeePicker);
    entryEditor_ = std::make_unique<VacationEntryEditor>(context_);
    addDepartmentWindow_ = std::make_unique<AddDepartmentWindow>(context_);
    checkWindow_ = std::make_unique<VacationCheckWindow>(context_);
    printWindow_ = std::make_unique<PrintSelectionWindow>(context_);
    importWindow_ = std::make_unique<ScheduleImportWindow>(context_);
    ordersWindow_ = std::make_unique<OrdersFillWindow>(context_);
    chartWindow_ = std::make_unique<ScheduleChartWindow>(context_);
    for (ui::ModuleWindow* w : std::initializer_list<ui::ModuleWindow*>{
             headerEditor_.get(), addEmployeeWindow_.get(), entryEditor_.get(), addDepartmentWindow_.get(),
             checkWindow_.get(), printWindow_.get(), importWindow_.get(), ordersWindow_.get(), chartWindow_.get()}) {
        w->setCentreOver(this);
    }
}

void ScheduleWorkspace::setImportToolFolder(const QString& folder) { importWindow_->setProgramFolder(folder); }

void ScheduleWorkspace::buildLeftPane(QWidget* pane) {
    auto* bar = new QToolBar(pane);
    newScheduleButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Новый"));
    editScheduleButton_ = ui::makeToolButton(bar, QStringLiteral("BtnEditRecord"), QStringLiteral("Редактировать"));
    deleteScheduleButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Удалить"));
    helpButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton12"), QStringLiteral("Помощь"));
    // This text is more than a hint: showHelp reads it back and passes it on as the help topic, so
    // changing the tooltip changes the topic that is opened.
    helpButton_->setToolTip(QStringLiteral("ГрафикОтпусков"));
    scheduleGrid_ = grid(pane, QStringLiteral("cxGrid2"), scheduleListColumns());
    scheduleGrid_->setFilterRowVisible(false);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(bar);
    layout->addWidget(scheduleGrid_);
}

// The rows pane, top to bottom: the toolbar in two rows, the rows with their
// context menu, the hint on the filter row, the filter box.
void ScheduleWorkspace::buildRightPane() {
    // The builders create the widgets and the layout below alone fixes their places. Only the grid
    // gets a stretch factor, so extra height goes to the rows.
    QToolBar* firstRow = buildToolBarFirstRow();
    QToolBar* secondRow = buildToolBarSecondRow();
    buildRowsGrid();
    QLabel* hint = buildFilterHint();
    QGroupBox* filter = buildFilterBox();

    auto* layout = new QVBoxLayout(rowsPane_);
    layout->addWidget(firstRow);
    layout->addWidget(secondRow);
    layout->addWidget(rowsGrid_, 1);
    layout->addWidget(hint);
    layout->addWidget(filter);
}

// "Печать", "Добавить" with its menu (one employee, all, a department),
// "Редактировать", "Заполнить на основании приказов", "Уведомления".
QToolBar* ScheduleWorkspace::buildToolBarFirstRow() {
    auto* bar = new QToolBar(rowsPane_);
    printButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton9"), QStringLiteral("Печать"));
    addButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Добавить"));
    auto* addMenu = new QMenu(addButton_);
    addOneAction_ = ui::makeAction(addMenu, QStringLiteral("N3"), QStringLiteral("Добавить сотрудника"));
    addAllAction_ = ui::makeAction(addMenu, QStringLiteral("N4"), QStringLiteral("Добавить всех сотрудников"));
    addDepartmentAction_ = ui::makeAction(addMenu, QStringLiteral("N5"), QStringLiteral("Добавить подразделение"));
    addMenu->addActions({addOneAction_, addAllAction_, addDepartmentAction_});
    addButton_->setMenu(addMenu);
    // A click anywhere on the button opens the menu, so the button has no click handler of its own
    // and disabling it puts all three actions out of reach.
    addButton_->setPopupMode(QToolButton::InstantPopup);
    editRowButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Редактировать"));
    fillFromOrdersButton_ =
        ui::makeToolButton(bar, QStringLiteral("CreateByDocs"), QStringLiteral("Заполнить на основании приказов"));
    notificationButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton11"), QStringLiteral("Уведомления"));
    return bar;
}

// The toolbar goes on over a second row so that every button shows:
// "Карточка сотрудника", "Создать приказ об отпуске", "Удалить" with "Удалить
// всех" in its menu, "Экспорт/Импорт" with its menu, "Диаграмма".
QToolBar* ScheduleWorkspace::buildToolBarSecondRow() {
    auto* bar = new QToolBar(rowsPane_);
    employeeCardButton_ =
        ui::makeToolButton(bar, QStringLiteral("RzToolButton2"), QStringLiteral("Карточка сотрудника"));
    createOrderButton_ =
        ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Создать приказ об отпуске"));
    deleteRowButton_ = ui::makeToolButton(bar, QStringLiteral("cxButton7"), QStringLiteral("Удалить"));
    auto* deleteMenu = new QMenu(deleteRowButton_);
    deleteAllRowsAction_ = ui::makeAction(deleteMenu, QStringLiteral("N10"), QStringLiteral("Удалить всех"));
    deleteMenu->addAction(deleteAllRowsAction_);
    deleteRowButton_->setMenu(deleteMenu);
    // Unlike "Добавить", this button is split: its body deletes the current row through deleteRow,
    // and only the arrow opens the menu with "Удалить всех".
    deleteRowButton_->setPopupMode(QToolButton::MenuButtonPopup);
    exportImportButton_ = ui::makeToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Экспорт/Импорт"));
    auto* exportMenu = new QMenu(exportImportButton_);
    exportAction_ = ui::makeAction(exportMenu, QStringLiteral("N1"), QStringLiteral("Экспорт"));
    importAction_ = ui::makeAction(exportMenu, QStringLiteral("N2"), QStringLiteral("Импорт"));
    exportMenu->addActions({exportAction_, importAction_});
    exportImportButton_->setMenu(exportMenu);
    // As with "Добавить", the whole button opens the menu, and only its two actions have handlers.
    exportImportButton_->setPopupMode(QToolButton::InstantPopup);
    chartButton_ = ui::makeToolButton(bar, QStringLiteral("ChartButton"), QStringLiteral("Диаграмма"));
    return bar;
}

// The schedule's rows and their context menu.
void ScheduleWorkspace::buildRowsGrid() {
    rowsGrid_ = grid(rowsPane_, QStringLiteral("cxGrid1"), scheduleRowsColumns());
    // These actions call the same handlers as the toolbar buttons but are separate objects.
    // Disabling a button does not disable its menu item, so lockForViewOnly has to treat both.
    rowsMenu_ = new QMenu(rowsGrid_);
    rowsMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    editRowAction_ = ui::makeAction(rowsMenu_, QStringLiteral("N6"), QStringLiteral("Редактировать"));
    notificationAction_ = ui::makeAction(rowsMenu_, QStringLiteral("N7"), QStringLiteral("Создать уведомления"));
    createOrderAction_ = ui::makeAction(rowsMenu_, QStringLiteral("N8"), QStringLiteral("Создать приказ об отпуске"));
    deleteRowAction_ = ui::makeAction(rowsMenu_, QStringLiteral("N9"), QStringLiteral("Удалить"));
    chartAction_ = ui::makeAction(rowsMenu_, QStringLiteral("NChart"), QStringLiteral("Диаграмма"));
    rowsMenu_->addActions({editRowAction_, notificationAction_, createOrderAction_, deleteRowAction_, chartAction_});
}

QLabel* ScheduleWorkspace::buildFilterHint() {
    filterHintLabel_ =
        new QLabel(QStringLiteral("Для поиска по части текста в фильтре по столбцам, сначала введите знак "
                                  "процента %, далее без пробела укажите необходимый фрагмент для поиска."),
                   rowsPane_);
    filterHintLabel_->setObjectName(QStringLiteral("cxLabel1"));
    filterHintLabel_->setWordWrap(true);
    filterHintLabel_->setAlignment(Qt::AlignCenter);
    filterHintLabel_->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
    return filterHintLabel_;
}

// "Фильтр": by employee, by staffing position, then "Проверка" and "Выход".
QGroupBox* ScheduleWorkspace::buildFilterBox() {
    auto* filter = new QGroupBox(QStringLiteral("Фильтр"), rowsPane_);
    filter->setObjectName(QStringLiteral("cxGroupBox1"));
    employeeFilterBox_ = new QCheckBox(QStringLiteral("Сотрудник"), filter);
    employeeFilterBox_->setObjectName(QStringLiteral("cxCheckBox1"));
    employeeFilterEdit_ = new QLineEdit(filter);
    employeeFilterEdit_->setObjectName(QStringLiteral("cxButtonEdit2"));
    // Read-only because the text merely shows the employee chosen in the picker; the query uses
    // `filterEmployeeId_`, and typed text would no longer match it.
    employeeFilterEdit_->setReadOnly(true);
    employeeFilterPickButton_ = new QToolButton(filter);
    employeeFilterPickButton_->setObjectName(QStringLiteral("cxButtonEdit2Button"));
    employeeFilterPickButton_->setText(QStringLiteral("..."));
    positionFilterBox_ = new QCheckBox(QStringLiteral("Позиция ШР"), filter);
    positionFilterBox_->setObjectName(QStringLiteral("cxCheckBox2"));
    positionFilterTree_ = new ui::LookupTree(filter);
    positionFilterTree_->setObjectName(QStringLiteral("dxLookupTreeView1"));
    positionFilterTree_->setMinimumWidth(260);
    checkButton_ = ui::makeButton(filter, QStringLiteral("cxButton10"), QStringLiteral("Проверка"));
    checkButton_->setToolTip(
        QStringLiteral("Проверяет не окажутся ли все сотрудники подразделения одновлеменно в отпуске"));
    exitButton_ = ui::makeButton(filter, QStringLiteral("cxButton5"), QStringLiteral("Выход"));
    auto* filterLayout = new QHBoxLayout(filter);
    filterLayout->addWidget(employeeFilterBox_);
    filterLayout->addWidget(employeeFilterEdit_, 1);
    filterLayout->addWidget(employeeFilterPickButton_);
    filterLayout->addSpacing(12);
    filterLayout->addWidget(positionFilterBox_);
    filterLayout->addWidget(positionFilterTree_, 1);
    filterLayout->addSpacing(12);
    filterLayout->addWidget(checkButton_);
    filterLayout->addWidget(exitButton_);
    return filter;
}

void ScheduleWorkspace::connectToDatabase() {
    // Connects with the settings of options.ini; without the file, says so
    // and stays without a connection.
    if (context_.connection.readOptions())
        context_.connection.open();
    else
        context_.tell(ModuleConnection::missingOptionsMessage());
}

void ScheduleWorkspace::prepareToShow() {
    // Without a connection the create step has said why (the missing
    // options.ini, or the connection error); trying again would only report
    // the same failure a second time, so the window shows empty.
    if (!context_.connection.isConnected()) return;
    reloadSchedules();
    positionFilterTree_->setRows(loadStaffingTree(context_.db(), context_.organisationId), QStringLiteral("ID"),
                                 QStringLiteral("PARENT"), QStringLiteral("TITLE_FULL"));
    orgNameMode_ = readFullOrgNameMode(context_.db());
    // Only the value 1 restricts the user. The result goes into the shared context, where the
    // child windows find it too, and must be there before lockForViewOnly reads it.
    context_.viewOnly = readViewOnly(context_.db(), context_.userId) == 1;
    lockForViewOnly();
}

// Works in one direction: it disables controls and never enables them. "Добавить" is locked with
// its whole menu by its button, while the actions listed at the end need a lock of their own.
void ScheduleWorkspace::lockForViewOnly() {
    if (!context_.viewOnly) return;
    for (QWidget* control :
         std::initializer_list<QWidget*>{newScheduleButton_, deleteScheduleButton_, notificationButton_, addButton_,
                                         deleteRowButton_, editRowButton_, editScheduleButton_}) {
        control->setEnabled(false);
    }
    // The context menu's changing items are locked like their buttons; an
    // order document changes no schedule, so "Создать приказ об отпуске"
    // stays open here as on the toolbar. The other windows lock what they
    // change by the context's viewOnly themselves: the editors their
    // "Сохранить", the orders window its "Выбрать/Создать", the import
    // window its "Загрузить".
    for (QAction* item : {notificationAction_, deleteRowAction_, deleteAllRowsAction_}) item->setEnabled(false);
}

void ScheduleWorkspace::connectHandlers() {
    // The two helpers put every handler inside guard, so a new command added through them gets the
    // same error handling. They take member functions without arguments, which is why the grid and
    // tree signals further down are connected by hand.
    auto onClick = [this](QAbstractButton* button, void (ScheduleWorkspace::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, guard([this, handler] { (this->*handler)(); }));
    };
    auto onTrigger = [this](QAction* action, void (ScheduleWorkspace::*handler)()) {
        connect(action, &QAction::triggered, this, guard([this, handler] { (this->*handler)(); }));
    };
    onClick(helpButton_, &ScheduleWorkspace::showHelp);
    onClick(exitButton_, &ScheduleWorkspace::exitModule);
    onClick(newScheduleButton_, &ScheduleWorkspace::createSchedule);
    onClick(editScheduleButton_, &ScheduleWorkspace::editCurrentSchedule);
    onClick(deleteScheduleButton_, &ScheduleWorkspace::confirmAndDeleteSchedule);
    onClick(employeeFilterPickButton_, &ScheduleWorkspace::pickFilterEmployee);
    onClick(editRowButton_, &ScheduleWorkspace::editRow);
    onClick(deleteRowButton_, &ScheduleWorkspace::deleteRow);
    onClick(notificationButton_, &ScheduleWorkspace::requestNotification);
    onClick(createOrderButton_, &ScheduleWorkspace::requestOrder);
    onClick(employeeCardButton_, &ScheduleWorkspace::openEmployeeCard);
    onClick(printButton_, &ScheduleWorkspace::printSchedule);
    onClick(checkButton_, &ScheduleWorkspace::checkSchedule);
    onClick(fillFromOrdersButton_, &ScheduleWorkspace::fillFromOrders);
    onClick(chartButton_, &ScheduleWorkspace::showChart);
    onTrigger(addOneAction_, &ScheduleWorkspace::addOneEmployee);
    onTrigger(addAllAction_, &ScheduleWorkspace::addEveryEmployee);
    onTrigger(addDepartmentAction_, &ScheduleWorkspace::addDepartmentBranch);
    onTrigger(deleteAllRowsAction_, &ScheduleWorkspace::deleteAllRows);
    onTrigger(importAction_, &ScheduleWorkspace::importFromExcel);
    onTrigger(exportAction_, &ScheduleWorkspace::exportRows);
    onTrigger(editRowAction_, &ScheduleWorkspace::editRow);
    onTrigger(notificationAction_, &ScheduleWorkspace::requestNotification);
    onTrigger(createOrderAction_, &ScheduleWorkspace::requestOrder);
    onTrigger(deleteRowAction_, &ScheduleWorkspace::deleteRow);
    onTrigger(chartAction_, &ScheduleWorkspace::showChart);
    // This connection ties the two panes together: whenever the list reports another current
    // schedule, the rows follow. Code that moves the selection or refills the list without wanting
    // that must block the list's signals first.
    connect(scheduleGrid_, &ui::FilterGrid::currentChanged, this, guard([this] { reloadRows(); }));
    connect(scheduleGrid_, &ui::FilterGrid::activated, this, guard([this] { scheduleDoubleClicked(); }));
    connect(rowsGrid_, &ui::FilterGrid::activated, this, guard([this] { editRow(); }));
    // Needs no guard of its own, since the menu only triggers actions whose handlers are already
    // guarded.
    connect(rowsGrid_, &ui::FilterGrid::contextMenuRequested, this, [this](const QPoint& at) { rowsMenu_->exec(at); });
    connect(employeeFilterBox_, &QCheckBox::toggled, this, guard([this] { reloadRows(); }));
    connect(positionFilterBox_, &QCheckBox::toggled, this, guard([this] { reloadRows(); }));
    // This signal carries the chosen ID, so the lambda takes the argument and calls guarded
    // inside.
    connect(positionFilterTree_, &ui::LookupTree::popupClosed, this,
            [this](int id) { guarded([&] { positionFilterChosen(id); }); });
}

// Returns 0 when the list has no current row. The commands treat 0 as "no schedule", and most of
// them simply return.
int ScheduleWorkspace::currentScheduleId() const {
    const db::Row* row = scheduleGrid_->currentRow();
    return row ? (*row)[u"ID"].toInt() : 0;
}

void ScheduleWorkspace::reloadSchedules() {
    scheduleGrid_->setRows(loadScheduleList(context_.db(), context_.organisationId));
}

// A cleared box leaves its part of the filter at the default, but the chosen employee or positions
// stay remembered, so ticking the box again brings the same filter back without a new choice.
RowFilter ScheduleWorkspace::rowFilter() const {
    RowFilter filter;
    if (employeeFilterBox_->isChecked()) filter.employeeId = filterEmployeeId_;
    if (positionFilterBox_->isChecked()) filter.positionIds = positionFilterIds_;
    return filter;
}

// The query runs first, into a local variable, and title, grid and `shownScheduleId_` change only
// after it succeeded, so the three keep describing the same schedule. With no current schedule the
// title loses its number and year and the ID becomes 0, but the grid keeps its rows; a caller that
// wants it empty clears it, as confirmAndDeleteSchedule does.
void ScheduleWorkspace::reloadRows() {
    const db::Row* schedule = scheduleGrid_->currentRow();
    const int id = schedule ? (*schedule)[u"ID"].toInt() : 0;
    db::Rows rows;
    if (schedule) {
        try {
            rows = loadScheduleRows(context_.db(), id, rowFilter());
        } catch (...) {
            // The pane goes on showing the schedule it showed: its title, its
            // rows and, in the list, its selection.
            const QSignalBlocker quiet(scheduleGrid_);
            // If schedule 7 is shown, the user clicks 9 and the query fails, the selection goes
            // back to 7. The signals are blocked because the move would otherwise start reloadRows
            // again from inside its own error handling. The exception then travels on to the guard
            // around the handler.
            if (shownScheduleId_ != id) scheduleGrid_->selectWhere(QStringLiteral("ID"), shownScheduleId_);
            throw;
        }
    }
    rowsPane_->setTitle(QStringLiteral("Работа с графиком №") +
                        (schedule ? (*schedule)[u"DOC_NUM"].toString() : QString()) + QStringLiteral(" за ") +
                        (schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString()));
    if (schedule) rowsGrid_->setRows(std::move(rows));
    shownScheduleId_ = id;
}

// The list is read again whether or not the editor saved, so its result is not needed here.
void ScheduleWorkspace::createSchedule() {
    headerEditor_->create(orgNameMode_);
    reloadSchedules();
}

// The ID is taken before the reload, which replaces the rows behind the selection. With `reselect`
// the edited schedule is made current again, as after a double click; the toolbar button leaves
// the selection to the grid.
void ScheduleWorkspace::editSchedule(bool reselect) {
    const int id = currentScheduleId();
    if (id == 0) return;
    headerEditor_->edit(id, orgNameMode_);
    reloadSchedules();
    if (reselect) scheduleGrid_->selectWhere(QStringLiteral("ID"), id);
}

void ScheduleWorkspace::editCurrentSchedule() { editSchedule(false); }

void ScheduleWorkspace::scheduleDoubleClicked() { editSchedule(true); }

// Asks first and reads the ID afterwards, so the schedule that is current after the answer is the
// one deleted. A database error is reported, and the list is still read again, so the window shows
// what the database holds either way.
void ScheduleWorkspace::confirmAndDeleteSchedule() {
    if (!context_.ask({QStringLiteral("Подтверждение удаления"), QStringLiteral("Удалить график отпусков?")})) return;
    const int id = currentScheduleId();
    if (id == 0) return;
    try {
        deleteSchedule(context_.db(), id);
    } catch (const db::DbError& e) {
        context_.tell(QStringLiteral("Не удалось удалить график отпусков!\n") + e.message());
    }
    // The pane shows the schedule that is current now, or nothing when none is left.
    {
        // Blocking the signals keeps the refill from starting reloadRows through currentChanged;
        // the explicit call at the end then loads the rows once, for whichever schedule is current
        // by then.
        const QSignalBlocker quiet(scheduleGrid_);
        reloadSchedules();
    }
    // reloadRows leaves the grid alone when there is no schedule, so the rows of the deleted one
    // have to be cleared here.
    if (currentScheduleId() == 0) rowsGrid_->setRows(db::Rows());
    reloadRows();
}

void ScheduleWorkspace::pickFilterEmployee() {
    const auto chosen = employeePicker_.pick({context_.organisationId});
    if (!chosen) return;
    filterEmployeeId_ = chosen->id;
    employeeFilterEdit_->setText(loadEmployeeNames(context_.db(), filterEmployeeId_).genitive);
    // setChecked emits toggled only when the state changes, and toggled already calls reloadRows.
    // A box that is already ticked would emit nothing, so that case reloads directly, and either
    // way the rows are loaded once.
    if (employeeFilterBox_->isChecked())
        reloadRows();
    else
        employeeFilterBox_->setChecked(true);
}

void ScheduleWorkspace::positionFilterChosen(int id) {
    // 0 means that the popup closed without a choice; the positions chosen earlier then stay in
    // force.
    if (id == 0) return;
    // One chosen node becomes the list of IDs of its branch, looked up now and kept, so later
    // reloads reuse it without asking for the tree again. The lines below follow the same rule as
    // pickFilterEmployee to reload once.
    positionFilterIds_ = loadBranch(context_.db(), id).ids();
    if (positionFilterBox_->isChecked())
        reloadRows();
    else
        positionFilterBox_->setChecked(true);
}

void ScheduleWorkspace::editRow() {
    const db::Row* row = rowsGrid_->currentRow();
    if (!row) return;
    // Copied because `row` points into the grid's rows, which the next line replaces; both the
    // editor and the final selectWhere use the copy. If the filters no longer let the edited row
    // through, there is no row with that ID to select.
    const db::Row edited = *row;
    rowsGrid_->setRows(db::Rows());  // the rows stay closed while the editor is open
    entryEditor_->edit(edited);
    reloadRows();
    rowsGrid_->selectWhere(QStringLiteral("ID"), edited[u"ID"].toInt());
}

void ScheduleWorkspace::deleteRow() {
    if (!context_.ask(
            {QStringLiteral("Подтверждение удаления"), QStringLiteral("Удалить сотрудника из графика отпусков?")}))
        return;
    // Fetched after the question is answered, so no pointer into the grid is held while the dialog
    // is open.
    const db::Row* row = rowsGrid_->currentRow();
    if (!row) return;
    try {
        deleteScheduleRow(context_.db(), (*row)[u"ID"].toInt());
    } catch (const db::DbError& e) {
        context_.tell(QStringLiteral("Не удалось удалить запись графика отпусков!\n") + e.message());
    }
    reloadRows();
}

// Takes the schedule's ID and not the rows on display, so the employee and position filters do not
// limit what is deleted.
void ScheduleWorkspace::deleteAllRows() {
    if (!context_.ask({QStringLiteral("Подтверждение удаления"),
                       QStringLiteral("Удалить всех сотрудников из графика отпусков?")}))
        return;
    const int id = currentScheduleId();
    if (id == 0) return;
    try {
        deleteAllScheduleRows(context_.db(), id);
    } catch (const db::DbError& e) {
        context_.tell(QStringLiteral("Не удалось удалить запись графика отпусков!\n") + e.message());
    }
    reloadRows();
}

// "Добавить сотрудника" and "Добавить подразделение": the window adds to the
// current schedule; the rows are reloaded afterwards.
void ScheduleWorkspace::addOneEmployee() {
    const int id = currentScheduleId();
    if (id == 0) return;
    addEmployeeWindow_->addTo(id);
    reloadRows();
}

void ScheduleWorkspace::addEveryEmployee() {
    const int id = currentScheduleId();
    if (id == 0) return;
    // The empty button text leaves out the cancel button, and the callback below always returns
    // true, so this operation runs to its end or fails. The range 0 to 0 shows a busy indicator
    // until the first call sets the total.
    QProgressDialog progress(QStringLiteral("Добавление сотрудников в график отпусков..."), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("AddAllProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        addAllEmployees(context_.db(), id, context_.organisationId, [&](qint64 done, qint64 total) {
            progress.setMaximum(static_cast<int>(total));
            progress.setValue(static_cast<int>(done));
            return true;
        });
    } catch (const db::DbError& e) {
        progress.close();
        context_.tell(QStringLiteral("Не удалось добавить сотрудников! Ни один сотрудник не добавлен в "
                                     "график.\n") +
                      e.message());
    }
    progress.close();
    reloadRows();
}

void ScheduleWorkspace::addDepartmentBranch() {
    const int id = currentScheduleId();
    if (id == 0) return;
    addDepartmentWindow_->addTo(id);
    reloadRows();
}

// Hands the current row to the host's function for notifications, with the planned date and the
// main days. Nothing is reloaded afterwards.
void ScheduleWorkspace::requestNotification() {
    const db::Row* row = rowsGrid_->currentRow();
    if (!row) return;
    CreateUvedomOtpusk(context_.userId, context_.organisationId, (*row)[u"AGENT_ID"].toInt(),
                       (*row)[u"SHTAT_ID"].toInt(), (*row)[u"DAY_OSN"].toInt(),
                       toDelphiDateTime((*row)[u"PLAN_DATE"].toDate()));
}

// Differs from requestNotification in its dates: it passes FAKT_DATE and DOP_DATE, not PLAN_DATE,
// and adds the DAY_DOP count to DAY_OSN.
void ScheduleWorkspace::requestOrder() {
    const db::Row* row = rowsGrid_->currentRow();
    if (!row) return;
    CreateDocVacplan(context_.userId, context_.organisationId, (*row)[u"AGENT_ID"].toInt(), (*row)[u"SHTAT_ID"].toInt(),
                     0, 0, 0, 0, 0, (*row)[u"DAY_OSN"].toInt(), (*row)[u"DAY_DOP"].toInt(),
                     toDelphiDateTime((*row)[u"FAKT_DATE"].toDate()), toDelphiDateTime((*row)[u"DOP_DATE"].toDate()));
}

void ScheduleWorkspace::openEmployeeCard() {
    const db::Row* row = rowsGrid_->currentRow();
    // A local variable because the function takes its address; a value written back through the
    // pointer is not used. 0 stands both for no current row and for a row without an employee, and
    // in either case no card opens.
    std::int32_t agent = row ? (*row)[u"AGENT_ID"].toInt() : 0;
    if (agent == 0) return;
    CreateAgent(context_.userId, context_.organisationId, &agent, 0);
}

void ScheduleWorkspace::printSchedule() {
    const int id = currentScheduleId();
    if (id == 0) return;
    printWindow_->print(id);
}

void ScheduleWorkspace::checkSchedule() {
    const int id = currentScheduleId();
    if (id == 0) return;
    checkWindow_->check(id);
}

// "Диаграмма": the current schedule's rows under the filters, as a chart.
void ScheduleWorkspace::showChart() {
    const int id = currentScheduleId();
    if (id == 0) return;
    // The chart gets the same filter as the grid, so both show the same selection of rows.
    chartWindow_->show(id, rowFilter());
    // The chart's editor may have changed rows; the current one stays current.
    const db::Row* current = rowsGrid_->currentRow();
    // Read before the reload, which replaces the rows that `current` points into; 0 means that
    // there is nothing to select again.
    const int currentId = current ? (*current)[u"ID"].toInt() : 0;
    reloadRows();
    if (currentId != 0) rowsGrid_->selectWhere(QStringLiteral("ID"), currentId);
}

// Unlike its neighbours, it opens the window even without a current schedule, passing ID 0 and an
// empty year.
void ScheduleWorkspace::fillFromOrders() {
    const db::Row* schedule = scheduleGrid_->currentRow();
    ordersWindow_->fill(schedule ? (*schedule)[u"ID"].toInt() : 0,
                        schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString());
    reloadRows();
}

void ScheduleWorkspace::importFromExcel() {
    const int id = currentScheduleId();
    if (id == 0) return;
    // The callback refreshes the rows behind the import window after each load, so no reload is
    // needed once it closes.
    importWindow_->importInto(id, [this] { reloadRows(); });
}

void ScheduleWorkspace::exportRows() {
    // The rows the rows query holds under the employee and position filters;
    // the grid's filter row plays no part.
    const db::Rows rows = rowsGrid_->rows();
    // Checked before a file name is asked for. Since the rows are not empty from here on, the last
    // index used after the export is valid.
    if (rows.empty()) {
        context_.tell(QStringLiteral("Нет записей для экспорта!"));
        return;
    }
    const db::Row* schedule = scheduleGrid_->currentRow();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("MS Excel (*.xls)"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(proposedExportName(schedule ? (*schedule)[u"DOC_NUM"].toString() : QString(),
                                         schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString()));
    const QString chosen = chooseExportFile(dialog);
    if (chosen.isEmpty()) return;
    // The path for the output comes from exportTargetPath, and the same `target` is written and
    // then opened, so the two cannot differ.
    const QString target = exportTargetPath(chosen);

    QProgressDialog progress(QStringLiteral("Экспорт графика отпусков..."), QStringLiteral("Отмена"), 0, rows.size(),
                             this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // With these two left on, the dialog would reset and hide itself on reaching its maximum,
    // while exportSchedule may still be running. Turned off, it stays until the code below ends
    // it.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    auto finishProgress = [&progress] {
        progress.hide();
        progress.reset();  // also stops its timer, so that it cannot show up later
    };
    try {
        // Each call updates the bar and reports whether "Отмена" was pressed. Returning false asks
        // the export to stop, which arrives below as Cancelled and ends without a message, since
        // the user stopped it himself.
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
        context_.tell(e.message());
        return;
    }
    progress.hide();
    // Indexes count from 0, so 25 exported rows make index 24 current.
    rowsGrid_->setCurrentIndex(rows.size() - 1);  // the export leaves the last exported row current
    openDocument(QUrl::fromLocalFile(target));
    finishProgress();
    context_.tell(QStringLiteral("Экспорт завершен!"));
}

// The topic is the button's tooltip set in buildLeftPane, so the name is kept in one place only.
void ScheduleWorkspace::showHelp() { context_.showHelpTopic(helpButton_->toolTip()); }

void ScheduleWorkspace::exitModule() { close(); }

}  // namespace vdm::vacplan
