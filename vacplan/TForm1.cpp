/*
 * Shows the organisation's vacation schedules on the left and the employee rows of the selected
 * one on the right, and starts the actions on both. The constructor builds the panes, connects the
 * handlers and tries to open the database; FormShow then loads the data for CurrentOrgID and
 * applies the user's view-only mode. A change of schedule or filter leads to ReloadRows, which
 * reads the rows afresh. Most handlers take the id they need from a grid's current row, pass it to
 * a helper or to a dialog held in the shared Windows structure, and reload afterwards.
 */
#include "TForm1.h"

#include "AddEmployees.h"
#include "Branch.h"
#include "DateFormat.h"
#include "GridColumns.h"
#include "OutsideModules.h"
#include "ScheduleHeader.h"
#include "ScheduleList.h"
#include "ScheduleRows.h"
#include "TAddManySotr.h"
#include "TAddUnoSotr.h"
#include "TCheckGraf.h"
#include "TFormImportExcel.h"
#include "TFormSelect.h"
#include "TSelectOtpusk.h"
#include "db/DbError.h"
#include "ui/FilterGrid.h"
#include "ui/LookupTree.h"
#include "ui/TFindSelAgents.h"
#include "ui/TQDialog.h"
#include "TCreateOrEditGraf.h"
#include "TEditOtp.h"
#include "UserAccess.h"
#include "Windows.h"
#include "frame/ErrorReporter.h"
#include "frame/HelpTopics.h"
#include "ui/TQMes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QProgressDialog>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

// The database name built into the window; used only when options.ini is missing.
const QString kBuiltInDatabase = QStringLiteral("C:\\VDMDemo\\ZELT.GDB");

// The name becomes the Qt object name, and the parent owns the grid.
ui::FilterGrid* grid(QWidget* parent, const QString& name, const QList<ui::FilterGrid::Column>& columns) {
    auto* g = new ui::FilterGrid(parent);
    g->setObjectName(name);
    g->setColumns(columns);
    return g;
}


}  // namespace

TForm1::TForm1(Windows& windows)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("График отпусков")),
      connection(kBuiltInDatabase),
      windows_(windows) {
    // setWindowFlags replaces the whole set of flags, so the close button has to be listed along
    // with the minimise and maximise buttons.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1280, 760);

    auto* splitter = new QSplitter(this);
    auto* leftPane = new QGroupBox(QStringLiteral("Выбор существующего или создание нового графика отпусков"), splitter);
    leftPane->setObjectName(QStringLiteral("LeftPane"));
    buildLeftPane(leftPane);
    RightPane = new QGroupBox(QStringLiteral("Работа с графиком"), splitter);
    RightPane->setObjectName(QStringLiteral("RightPane"));
    buildRightPane();
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connectHandlers();
    // FormCreate comes last, once the widgets and connections exist. It may show a message through
    // windows_.QMes, so that window must be created before this one.
    guarded([this] { FormCreate(); });
}

void TForm1::buildLeftPane(QWidget* pane) {
    auto* bar = new QToolBar(pane);
    cxButton1 = ui::makeToolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Новый"));
    BtnEditRecord = ui::makeToolButton(bar, QStringLiteral("BtnEditRecord"), QStringLiteral("Редактировать"));
    cxButton2 = ui::makeToolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Удалить"));
    cxButton12 = ui::makeToolButton(bar, QStringLiteral("cxButton12"), QStringLiteral("Помощь"));
    // The tooltip doubles as the help topic: cxButton12Click passes this text to ShowHelpTopic, so
    // rewording it changes which topic is requested.
    cxButton12->setToolTip(QStringLiteral("ГрафикОтпусков"));
    cxGrid2 = grid(pane, QStringLiteral("cxGrid2"), scheduleListColumns());
    cxGrid2->setFilterRowVisible(false);
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(bar);
    layout->addWidget(cxGrid2);
}

void TForm1::buildRightPane() {
    QToolBar* bar = new QToolBar(RightPane);
    // Keeps hold of the first toolbar, because bar is pointed at the second one below and both are
    // needed for the layout at the end.
    QToolBar* const bar1 = bar;
    cxButton9 = ui::makeToolButton(bar, QStringLiteral("cxButton9"), QStringLiteral("Печать"));
    cxButton3 = ui::makeToolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Добавить"));
    auto* addMenu = new QMenu(cxButton3);
    N3 = ui::makeAction(addMenu, QStringLiteral("N3"), QStringLiteral("Добавить сотрудника"));
    N4 = ui::makeAction(addMenu, QStringLiteral("N4"), QStringLiteral("Добавить всех сотрудников"));
    N5 = ui::makeAction(addMenu, QStringLiteral("N5"), QStringLiteral("Добавить подразделение"));
    addMenu->addActions({N3, N4, N5});
    cxButton3->setMenu(addMenu);
    // The button only opens its menu; the work is done by the three actions, so it has no click
    // handler of its own.
    cxButton3->setPopupMode(QToolButton::InstantPopup);
    RzToolButton3 = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Редактировать"));
    CreateByDocs = ui::makeToolButton(bar, QStringLiteral("CreateByDocs"), QStringLiteral("Заполнить на основании приказов"));
    cxButton11 = ui::makeToolButton(bar, QStringLiteral("cxButton11"), QStringLiteral("Уведомления"));
    // The toolbar goes on over a second row so that every button shows.
    auto* bar2 = new QToolBar(RightPane);
    bar = bar2;
    RzToolButton2 = ui::makeToolButton(bar, QStringLiteral("RzToolButton2"), QStringLiteral("Карточка сотрудника"));
    RzToolButton1 = ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Создать приказ об отпуске"));
    cxButton7 = ui::makeToolButton(bar, QStringLiteral("cxButton7"), QStringLiteral("Удалить"));
    auto* deleteMenu = new QMenu(cxButton7);
    N10 = ui::makeAction(deleteMenu, QStringLiteral("N10"), QStringLiteral("Удалить всех"));
    deleteMenu->addAction(N10);
    cxButton7->setMenu(deleteMenu);
    // Unlike the add button, this one has two parts: the button itself deletes the current row
    // through cxButton7Click, and the arrow opens the menu with N10, which deletes all rows.
    cxButton7->setPopupMode(QToolButton::MenuButtonPopup);
    BtnExport = ui::makeToolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Экспорт/Импорт"));
    auto* exportMenu = new QMenu(BtnExport);
    N1 = ui::makeAction(exportMenu, QStringLiteral("N1"), QStringLiteral("Экспорт"));
    N2 = ui::makeAction(exportMenu, QStringLiteral("N2"), QStringLiteral("Импорт"));
    exportMenu->addActions({N1, N2});
    BtnExport->setMenu(exportMenu);
    BtnExport->setPopupMode(QToolButton::InstantPopup);

    cxGrid1 = grid(RightPane, QStringLiteral("cxGrid1"), scheduleRowsColumns());
    PopupMenu1 = new QMenu(cxGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N6 = ui::makeAction(PopupMenu1, QStringLiteral("N6"), QStringLiteral("Редактировать"));
    N7 = ui::makeAction(PopupMenu1, QStringLiteral("N7"), QStringLiteral("Создать уведомления"));
    N8 = ui::makeAction(PopupMenu1, QStringLiteral("N8"), QStringLiteral("Создать приказ об отпуске"));
    N9 = ui::makeAction(PopupMenu1, QStringLiteral("N9"), QStringLiteral("Удалить"));
    PopupMenu1->addActions({N6, N7, N8, N9});

    cxLabel1 = new QLabel(QStringLiteral("Для поиска по части текста в фильтре по столбцам, сначала введите знак "
                                         "процента %, далее без пробела укажите необходимый фрагмент для поиска."),
                          RightPane);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel1->setWordWrap(true);
    cxLabel1->setAlignment(Qt::AlignCenter);
    cxLabel1->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));

    auto* filter = new QGroupBox(QStringLiteral("Фильтр"), RightPane);
    filter->setObjectName(QStringLiteral("cxGroupBox1"));
    cxCheckBox1 = new QCheckBox(QStringLiteral("Сотрудник"), filter);
    cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
    cxButtonEdit2 = new QLineEdit(filter);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    // The field only displays the chosen employee's name. The filter works from EmployeeFilterTag,
    // so typing here would have no effect on the rows.
    cxButtonEdit2->setReadOnly(true);
    cxButtonEdit2Button = new QToolButton(filter);
    cxButtonEdit2Button->setObjectName(QStringLiteral("cxButtonEdit2Button"));
    cxButtonEdit2Button->setText(QStringLiteral("..."));
    cxCheckBox2 = new QCheckBox(QStringLiteral("Позиция ШР"), filter);
    cxCheckBox2->setObjectName(QStringLiteral("cxCheckBox2"));
    dxLookupTreeView1 = new ui::LookupTree(filter);
    dxLookupTreeView1->setObjectName(QStringLiteral("dxLookupTreeView1"));
    dxLookupTreeView1->setMinimumWidth(260);
    cxButton10 = ui::makeButton(filter, QStringLiteral("cxButton10"), QStringLiteral("Проверка"));
    cxButton10->setToolTip(QStringLiteral("Проверяет не окажутся ли все сотрудники подразделения одновлеменно в отпуске"));
    cxButton5 = ui::makeButton(filter, QStringLiteral("cxButton5"), QStringLiteral("Выход"));
    auto* filterLayout = new QHBoxLayout(filter);
    filterLayout->addWidget(cxCheckBox1);
    filterLayout->addWidget(cxButtonEdit2, 1);
    filterLayout->addWidget(cxButtonEdit2Button);
    filterLayout->addSpacing(12);
    filterLayout->addWidget(cxCheckBox2);
    filterLayout->addWidget(dxLookupTreeView1, 1);
    filterLayout->addSpacing(12);
    filterLayout->addWidget(cxButton10);
    filterLayout->addWidget(cxButton5);

    auto* layout = new QVBoxLayout(RightPane);
    layout->addWidget(bar1);
    layout->addWidget(bar2);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxLabel1);
    layout->addWidget(filter);
}

// When the options are read, the connection is opened at once. When they are missing, only a
// message appears, and the first FormShow opens the connection with the built-in database name
// given in the constructor.
void TForm1::FormCreate() {
    // Dates everywhere in the module use kDateFormat (dd.MM.yyyy); the
    // application title is set by the run's frame.
    if (connection.readOptions()) connection.open();
    else windows_.QMes->showMessage(ModuleConnection::missingOptionsMessage());
}

// CurrentOrgID and CurrentUserID must be set before the window is shown, since every query here
// depends on one of them or on the open connection.
void TForm1::FormShow() {
    if (!connection.isConnected()) connection.open();
    ReloadSchedules();
    // The tree is built from the flat SHTAT rows by linking PARENT to ID, and it covers the
    // current organisation only.
    dxLookupTreeView1->setRows(db().query(QStringLiteral("SELECT * FROM SHTAT WHERE ORG_ID=?"), {CurrentOrgID}),
                               QStringLiteral("ID"), QStringLiteral("PARENT"), QStringLiteral("TITLE_FULL"));
    // The schedule header editor reads this mode from here when it looks up an organisation's
    // name, so it has to be set before that editor can be opened.
    FullOrgNameMode = readFullOrgNameMode(db());
    // ViewOnly has to be read before lockForViewOnly tests it.
    ViewOnly = readViewOnly(db(), CurrentUserID);
    lockForViewOnly();
}

// Only the value 1 locks anything, and the method only disables: nothing here enables the controls
// again if ViewOnly later changes. Disabling cxButton3 also puts its three add actions out of
// reach, as they appear only in its menu.
void TForm1::lockForViewOnly() {
    if (ViewOnly != 1) return;
    for (QWidget* control : std::initializer_list<QWidget*>{cxButton1, cxButton2, cxButton11, cxButton3, cxButton7,
                                                            RzToolButton3, BtnEditRecord}) {
        control->setEnabled(false);
    }
    // The context menu's changing items are locked like their buttons.
    for (QAction* item : {N7, N8, N9, N10}) item->setEnabled(false);
    // A row can still be opened by a double click or through N6, and a schedule by a double click,
    // so the save buttons inside the two editors are disabled too. Both editors must therefore
    // exist before this window is shown.
    windows_.CreateOrEditGraf->cxButton1->setEnabled(false);
    windows_.EditOtp->cxButton1->setEnabled(false);
}

void TForm1::connectHandlers() {
    // Taking QAbstractButton lets one helper serve push buttons and tool buttons alike. The
    // handler pointer is captured by value because the click comes long after this helper has
    // returned.
    auto onClick = [this](QAbstractButton* button, void (TForm1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, guard([this, handler] { (this->*handler)(); }));
    };
    auto onTrigger = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, guard([this, handler] { (this->*handler)(); }));
    };
    onClick(cxButton12, &TForm1::cxButton12Click);
    onClick(cxButton5, &TForm1::cxButton5Click);
    onClick(cxButton1, &TForm1::cxButton1Click);
    onClick(BtnEditRecord, &TForm1::BtnEditRecordClick);
    onClick(cxButton2, &TForm1::cxButton2Click);
    onClick(cxButtonEdit2Button, &TForm1::cxButtonEdit2PropertiesButtonClick);
    onClick(RzToolButton3, &TForm1::RzToolButton3Click);
    onClick(cxButton7, &TForm1::cxButton7Click);
    onClick(cxButton11, &TForm1::cxButton11Click);
    onClick(RzToolButton1, &TForm1::RzToolButton1Click);
    onClick(RzToolButton2, &TForm1::RzToolButton2Click);
    onClick(cxButton9, &TForm1::cxButton9Click);
    onClick(cxButton10, &TForm1::cxButton10Click);
    onClick(CreateByDocs, &TForm1::CreateByDocsClick);
    onTrigger(N3, &TForm1::N3Click);
    onTrigger(N4, &TForm1::N4Click);
    onTrigger(N5, &TForm1::N5Click);
    onTrigger(N10, &TForm1::N10Click);
    onTrigger(N2, &TForm1::N2Click);
    // The context menu items share the handlers of the matching buttons, so a change to one of
    // those handlers affects both ways in.
    onTrigger(N6, &TForm1::RzToolButton3Click);
    onTrigger(N7, &TForm1::cxButton11Click);
    onTrigger(N8, &TForm1::RzToolButton1Click);
    onTrigger(N9, &TForm1::cxButton7Click);
    // This connection ties the two grids together: when the current schedule changes, the rows on
    // the right are loaded for it. Code that replaces the schedule list must allow for this
    // signal.
    connect(cxGrid2, &ui::FilterGrid::currentChanged, this, guard([this] { ReloadRows(); }));
    connect(cxGrid2, &ui::FilterGrid::activated, this, guard([this] { cxGrid2CellDblClick(); }));
    connect(cxGrid1, &ui::FilterGrid::activated, this, guard([this] { RzToolButton3Click(); }));
    // QMenu::exec takes global screen coordinates, so the grid has to send the point in that form.
    // The chosen item is handled by its own connection above.
    connect(cxGrid1, &ui::FilterGrid::contextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->exec(at); });
    connect(cxCheckBox1, &QCheckBox::toggled, this, guard([this] { ReloadRows(); }));
    connect(cxCheckBox2, &QCheckBox::toggled, this, guard([this] { ReloadRows(); }));
    // This signal carries an argument, so the slot calls guarded itself. The capture by reference
    // needs the inner lambda to run before the slot returns, because id is gone afterwards.
    connect(dxLookupTreeView1, &ui::LookupTree::popupClosed, this,
            [this](int id) { guarded([&] { dxLookupTreeView1PopupClosed(id); }); });
}

// Zero means that no schedule is selected, and callers test for it before using the id.
int TForm1::CurrentScheduleID() const {
    const db::Row* row = cxGrid2->currentRow();
    return row ? (*row)[u"ID"].toInt() : 0;
}

void TForm1::ReloadSchedules() { cxGrid2->setRows(loadScheduleList(db(), CurrentOrgID)); }

// Updates the pane title even when no schedule is current, but then returns without touching the
// rows already in the grid. A caller that needs the grid empty must clear it itself, as
// cxButton2Click does.
void TForm1::ReloadRows() {
    const db::Row* schedule = cxGrid2->currentRow();
    RightPane->setTitle(QStringLiteral("Работа с графиком №") + (schedule ? (*schedule)[u"DOC_NUM"].toString() : QString()) +
                        QStringLiteral(" за ") + (schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString()));
    if (!schedule) return;
    RowFilter filter;
    // Each filter applies only while its box is ticked; with both ticked, the employee and the
    // positions are passed together. The chosen values survive unticking, so ticking the box again
    // brings back the same filter.
    if (cxCheckBox1->isChecked()) filter.agentId = EmployeeFilterTag;
    if (cxCheckBox2->isChecked()) filter.shtatIds = ShtatFilterIDs;
    cxGrid1->setRows(loadScheduleRows(db(), (*schedule)[u"ID"].toInt(), filter));
}

void TForm1::cxButton1Click() {
    windows_.CreateOrEditGraf->Tag = 11;
    windows_.CreateOrEditGraf->showModal();
    // The list is reloaded whether the editor was saved or cancelled, as the result of showModal
    // is not looked at.
    ReloadSchedules();
}

void TForm1::editSchedule(bool reselect) {
    // The id is copied before the dialog and the reload, because reloading replaces the rows that
    // the current row points into.
    const int id = CurrentScheduleID();
    if (id == 0) return;
    windows_.CreateOrEditGraf->EditedScheduleID = id;
    // Any value other than 11 makes the editor load and update an existing header instead of
    // creating one.
    windows_.CreateOrEditGraf->Tag = 22;
    windows_.CreateOrEditGraf->showModal();
    ReloadSchedules();
    // Reloading can move the current row, so the double-click path asks for the edited schedule to
    // be selected again; the toolbar button does not.
    if (reselect) cxGrid2->selectWhere(QStringLiteral("ID"), id);
}

void TForm1::BtnEditRecordClick() { editSchedule(false); }

void TForm1::cxGrid2CellDblClick() { editSchedule(true); }

void TForm1::cxButton2Click() {
    if (!windows_.QDialog->ask(QStringLiteral("Подтверждение удаления"), QStringLiteral("Удалить график отпусков?")))
        return;
    const int id = CurrentScheduleID();
    if (id == 0) return;
    try {
        deleteSchedule(db(), id);
    } catch (const db::DbError&) {
        windows_.QMes->showMessage(QStringLiteral("Не удалось удалить график отпусков!"));
    }
    {
        // With the grid's signals blocked, replacing the list does not run ReloadRows, which would
        // otherwise load the rows of whichever schedule became current.
        const QSignalBlocker quiet(cxGrid2);
        ReloadSchedules();
    }
    // The rows stay empty until the user picks a schedule again.
    cxGrid1->setRows(db::Rows());
}

void TForm1::cxButtonEdit2PropertiesButtonClick() {
    const int chosen = windows_.FindSelAgents->pick(CurrentOrgID, 0);
    if (chosen == 0) return;
    EmployeeFilterTag = chosen;
    const db::Rows agent =
        db().query(QStringLiteral("SELECT KTO_FULL, KOGO_FULL, KOMU_FULL FROM AGENTS WHERE ID=?"), {EmployeeFilterTag});
    cxButtonEdit2->setText(agent.empty() ? QString() : agent.first()[u"KOGO_FULL"].toString());
    // Either branch is meant to reload once. If the box is already ticked, setChecked would emit
    // nothing, so the rows are reloaded directly; if it is not, ticking it emits toggled, and that
    // connection does the reload.
    if (cxCheckBox1->isChecked()) ReloadRows();
    else cxCheckBox1->setChecked(true);
}

void TForm1::dxLookupTreeView1PopupClosed(int id) {
    if (id == 0) return;
    // The filter takes the ids from the branch loaded for the chosen position, not just the one
    // id. They are worked out when the popup closes and kept, so later reloads do not read the
    // tree again.
    ShtatFilterIDs = loadBranch(db(), id).ids();
    if (cxCheckBox2->isChecked()) ReloadRows();
    else cxCheckBox2->setChecked(true);
}

void TForm1::RzToolButton3Click() {
    const db::Row* row = cxGrid1->currentRow();
    if (!row) return;
    TEditOtp& editor = *windows_.EditOtp;
    // The id and the values must leave the row before the grid is emptied below, because the row
    // pointer belongs to the grid's current contents.
    editor.EditedRowID = (*row)[u"ID"].toInt();
    editor.setRow(*row);
    cxGrid1->setRows(db::Rows());  // the rows stay closed while the editor is open
    editor.showModal();
    ReloadRows();
    // ReloadRows may put another row first, so the edited one is found again by id. This relies on
    // the editor keeping EditedRowID when it closes.
    cxGrid1->selectWhere(QStringLiteral("ID"), editor.EditedRowID);
}

void TForm1::cxButton7Click() {
    if (!windows_.QDialog->ask(QStringLiteral("Подтверждение удаления"),
                               QStringLiteral("Удалить сотрудника из графика отпусков?")))
        return;
    // The row is fetched after the question, so no pointer into the grid is held while the dialog
    // is open.
    const db::Row* row = cxGrid1->currentRow();
    if (!row) return;
    try {
        deleteScheduleRow(db(), (*row)[u"ID"].toInt());
    } catch (const db::DbError&) {
        windows_.QMes->showMessage(QStringLiteral("Не удалось удалить запись графика отпусков!"));
    }
    ReloadRows();
}

void TForm1::N10Click() {
    if (!windows_.QDialog->ask(QStringLiteral("Подтверждение удаления"),
                               QStringLiteral("Удалить всех сотрудников из графика отпусков?")))
        return;
    const int id = CurrentScheduleID();
    if (id == 0) return;
    try {
        deleteAllScheduleRows(db(), id);
    } catch (const db::DbError&) {
        windows_.QMes->showMessage(QStringLiteral("Не удалось удалить запись графика отпусков!"));
    }
    ReloadRows();
}

// "Добавить сотрудника" and "Добавить подразделение": the window adds to the
// current schedule; the rows are reloaded afterwards.
template <class AddWindow>
void TForm1::showAddWindow(AddWindow& window) {
    // The template works with a window type that has OrgID, ScheduleID and showModal, so the two
    // add dialogs need no common base for these fields. Both ids must be set before the window is
    // shown.
    const int id = CurrentScheduleID();
    if (id == 0) return;
    window.OrgID = CurrentOrgID;
    window.ScheduleID = id;
    window.showModal();
    ReloadRows();
}

void TForm1::N3Click() { showAddWindow(*windows_.AddUnoSotr); }

void TForm1::N4Click() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    // The null button text leaves out the cancel button, and the range 0 to 0 shows a busy
    // indicator until the first callback supplies the real total.
    QProgressDialog progress(QStringLiteral("Добавление сотрудников в график отпусков..."), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("AddAllProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the work is expected to last longer than half a second, which
    // avoids a flash for small organisations.
    progress.setMinimumDuration(500);
    try {
        // The callback turns progress into a bar position: 5 done out of 20 shows as 25%. For a
        // modal dialog setValue also processes events, so the window keeps repainting during the
        // loop.
        addAllEmployees(db(), id, CurrentOrgID, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
        });
    } catch (const db::DbError& e) {
        // The progress window is closed before the message so that it does not remain open behind
        // it. The text promises that nobody was added, so addAllEmployees has to stay
        // all-or-nothing.
        progress.close();
        windows_.QMes->showMessage(QStringLiteral("Не удалось добавить сотрудников! Ни один сотрудник не добавлен в "
                                                  "график.\n") + e.message());
    }
    progress.close();
    ReloadRows();
}

void TForm1::N5Click() { showAddWindow(*windows_.AddManySotr); }

void TForm1::cxButton11Click() {
    const db::Row* row = cxGrid1->currentRow();
    if (!row) return;
    // The notification is given the planned date and the main leave days, whereas the order below
    // uses the actual date and both day counts.
    CreateUvedomOtpusk(CurrentUserID, CurrentOrgID, (*row)[u"AGENT_ID"].toInt(), (*row)[u"SHTAT_ID"].toInt(),
                       (*row)[u"DAY_OSN"].toInt(), toDelphiDateTime((*row)[u"PLAN_DATE"].toDate()));
}

void TForm1::RzToolButton1Click() {
    const db::Row* row = cxGrid1->currentRow();
    if (!row) return;
    // Dates cross into the outside module as Delphi date-time numbers, so each QDate is converted
    // first. The arguments are positional, and the five zeros must keep their places between the
    // position id and the day counts.
    CreateDocVacplan(CurrentUserID, CurrentOrgID, (*row)[u"AGENT_ID"].toInt(), (*row)[u"SHTAT_ID"].toInt(), 0, 0, 0,
                     0, 0, (*row)[u"DAY_OSN"].toInt(), (*row)[u"DAY_DOP"].toInt(),
                     toDelphiDateTime((*row)[u"FAKT_DATE"].toDate()), toDelphiDateTime((*row)[u"DOP_DATE"].toDate()));
}

void TForm1::RzToolButton2Click() {
    const db::Row* row = cxGrid1->currentRow();
    // The id goes into a local variable because CreateAgent takes a pointer; whatever it may write
    // there is dropped. Zero covers both a missing row and a row without an employee.
    std::int32_t agent = row ? (*row)[u"AGENT_ID"].toInt() : 0;
    if (agent == 0) return;
    CreateAgent(CurrentUserID, CurrentOrgID, &agent, 0);
}

void TForm1::cxButton9Click() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    // The dialog receives only the schedule id, so it must be set again on each opening or the
    // previous schedule would be used.
    windows_.FormSelect->ScheduleID = id;
    windows_.FormSelect->showModal();
}

void TForm1::cxButton10Click() {
    const int id = CurrentScheduleID();
    if (id == 0) return;
    windows_.CheckGraf->CheckScheduleID = id;
    windows_.CheckGraf->showModal();
}

void TForm1::CreateByDocsClick() {
    const db::Row* schedule = cxGrid2->currentRow();
    TSelectOtpusk& orders = *windows_.SelectOtpusk;
    // Unlike the neighbouring handlers, this one opens its window even without a current schedule,
    // passing id 0 and an empty period. The period is handed over as the text of FOR_YEAR, not as
    // a number.
    orders.ScheduleID = schedule ? (*schedule)[u"ID"].toInt() : 0;
    orders.setPeriodFor(schedule ? (*schedule)[u"FOR_YEAR"].toString() : QString());
    orders.showModal();
    // The rows are read again after the window closes, whatever its result.
    ReloadRows();
}

void TForm1::N2Click() {
    if (CurrentScheduleID() == 0) return;
    windows_.FormImportExcel->showModal();
}

void TForm1::ShowHelpTopic(const QString& topic) { showHelpTopic(topic, *windows_.QMes); }

void TForm1::cxButton12Click() { ShowHelpTopic(cxButton12->toolTip()); }

void TForm1::cxButton5Click() { close(); }

}  // namespace vdm::vacplan
