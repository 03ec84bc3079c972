#include "TForm1.h"

#include "ScheduleList.h"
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
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::vacplan {
namespace {

// The database name built into the window; used only when options.ini is missing.
const QString kBuiltInDatabase = QStringLiteral("C:\\VDMDemo\\ZELT.GDB");

QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& caption) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

QTableView* grid(QWidget* parent, const QString& name) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

}  // namespace

TForm1::TForm1(Windows& windows)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("График отпусков")),
      connection(kBuiltInDatabase),
      windows_(windows) {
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

    connect(cxButton12, &QToolButton::clicked, this, guard([this] { cxButton12Click(); }));
    connect(cxButton5, &QPushButton::clicked, this, guard([this] { cxButton5Click(); }));
    guarded([this] { FormCreate(); });
}

void TForm1::buildLeftPane(QWidget* pane) {
    auto* bar = new QToolBar(pane);
    cxButton1 = toolButton(bar, QStringLiteral("cxButton1"), QStringLiteral("Новый"));
    BtnEditRecord = toolButton(bar, QStringLiteral("BtnEditRecord"), QStringLiteral("Редактировать"));
    cxButton2 = toolButton(bar, QStringLiteral("cxButton2"), QStringLiteral("Удалить"));
    cxButton12 = toolButton(bar, QStringLiteral("cxButton12"), QStringLiteral("Помощь"));
    cxButton12->setToolTip(QStringLiteral("ГрафикОтпусков"));
    cxGrid2 = grid(pane, QStringLiteral("cxGrid2"));
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(bar);
    layout->addWidget(cxGrid2);
}

void TForm1::buildRightPane() {
    auto* bar = new QToolBar(RightPane);
    cxButton9 = toolButton(bar, QStringLiteral("cxButton9"), QStringLiteral("Печать"));
    cxButton3 = toolButton(bar, QStringLiteral("cxButton3"), QStringLiteral("Добавить"));
    auto* addMenu = new QMenu(cxButton3);
    N3 = ui::makeAction(addMenu, QStringLiteral("N3"), QStringLiteral("Добавить сотрудника"));
    N4 = ui::makeAction(addMenu, QStringLiteral("N4"), QStringLiteral("Добавить всех сотрудников"));
    N5 = ui::makeAction(addMenu, QStringLiteral("N5"), QStringLiteral("Добавить подразделение"));
    addMenu->addActions({N3, N4, N5});
    cxButton3->setMenu(addMenu);
    cxButton3->setPopupMode(QToolButton::InstantPopup);
    RzToolButton3 = toolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Редактировать"));
    CreateByDocs = toolButton(bar, QStringLiteral("CreateByDocs"), QStringLiteral("Заполнить на основании приказов"));
    cxButton11 = toolButton(bar, QStringLiteral("cxButton11"), QStringLiteral("Уведомления"));
    RzToolButton2 = toolButton(bar, QStringLiteral("RzToolButton2"), QStringLiteral("Карточка сотрудника"));
    RzToolButton1 = toolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Создать приказ об отпуске"));
    cxButton7 = toolButton(bar, QStringLiteral("cxButton7"), QStringLiteral("Удалить"));
    auto* deleteMenu = new QMenu(cxButton7);
    N10 = ui::makeAction(deleteMenu, QStringLiteral("N10"), QStringLiteral("Удалить всех"));
    deleteMenu->addAction(N10);
    cxButton7->setMenu(deleteMenu);
    cxButton7->setPopupMode(QToolButton::MenuButtonPopup);
    BtnExport = toolButton(bar, QStringLiteral("BtnExport"), QStringLiteral("Экспорт/Импорт"));
    auto* exportMenu = new QMenu(BtnExport);
    N1 = ui::makeAction(exportMenu, QStringLiteral("N1"), QStringLiteral("Экспорт"));
    N2 = ui::makeAction(exportMenu, QStringLiteral("N2"), QStringLiteral("Импорт"));
    exportMenu->addActions({N1, N2});
    BtnExport->setMenu(exportMenu);
    BtnExport->setPopupMode(QToolButton::InstantPopup);

    cxGrid1 = grid(RightPane, QStringLiteral("cxGrid1"));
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
    cxButtonEdit2->setReadOnly(true);
    cxButtonEdit2Button = new QToolButton(filter);
    cxButtonEdit2Button->setObjectName(QStringLiteral("cxButtonEdit2Button"));
    cxButtonEdit2Button->setText(QStringLiteral("..."));
    cxCheckBox2 = new QCheckBox(QStringLiteral("Позиция ШР"), filter);
    cxCheckBox2->setObjectName(QStringLiteral("cxCheckBox2"));
    dxLookupTreeView1 = new QComboBox(filter);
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
    layout->addWidget(bar);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxLabel1);
    layout->addWidget(filter);
}

void TForm1::FormCreate() {
    // Dates everywhere in the module use kDateFormat (dd.MM.yyyy); the
    // application title is set by the run's frame.
    if (connection.readOptions()) connection.open();
    else windows_.QMes->showMessage(ModuleConnection::missingOptionsMessage());
}

void TForm1::showEvent(QShowEvent* event) {
    ModuleWindow::showEvent(event);
    guarded([this] { FormShow(); });
}

void TForm1::FormShow() {
    if (!connection.isConnected()) connection.open();
    auto* schedules = new QStandardItemModel(cxGrid2);
    fillScheduleModel(*schedules, loadScheduleList(db(), CurrentOrgID));
    cxGrid2->setModel(schedules);
    FullOrgNameMode = readFullOrgNameMode(db());
    ViewOnly = readViewOnly(db(), CurrentUserID);
    lockForViewOnly();
}

void TForm1::lockForViewOnly() {
    if (ViewOnly != 1) return;
    for (QWidget* control : std::initializer_list<QWidget*>{cxButton1, cxButton2, cxButton11, cxButton3, cxButton7,
                                                            RzToolButton3, BtnEditRecord}) {
        control->setEnabled(false);
    }
    windows_.CreateOrEditGraf->cxButton1->setEnabled(false);
    windows_.EditOtp->cxButton1->setEnabled(false);
}

void TForm1::ShowHelpTopic(const QString& topic) { showHelpTopic(topic, *windows_.QMes); }

void TForm1::cxButton12Click() { ShowHelpTopic(cxButton12->toolTip()); }

void TForm1::cxButton5Click() { close(); }

}  // namespace vdm::vacplan
