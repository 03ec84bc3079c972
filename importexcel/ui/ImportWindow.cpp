/*
 * Drives an import from choosing a workbook to writing the hand-over files. openWorkbook replaces
 * the chosen workbook and its sheet names only after a successful read, then either previews the
 * first sheet or reloads the definitions into the mapping tree. Choices made in the tree come back
 * through applyChoice, which updates tables_; the tree model and the drop-downs read those same
 * tables. ToolButton2Click reads the file once more, writes the result according to the mode, and
 * closes the window when the outcome is complete.
 */
#include "importexcel/ui/ImportWindow.h"

#include "common/handover/HandOverFolder.h"

#include "importexcel/data/DefinitionsFile.h"
#include "importexcel/data/HandOver.h"
#include "importexcel/data/SheetTable.h"
#include "importexcel/ui/ChoiceDelegate.h"
#include "importexcel/ui/Instructions.h"
#include "importexcel/ui/MappingTreeModel.h"
#include "importexcel/ui/PreviewModel.h"
#include "importexcel/ui/ReadProgressDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vdm::importexcel {
namespace {

const QString kTitle = QStringLiteral("Импорт из MS Excel");

// The layout makes content a child of box and gives it all the height the heading does not take.
QWidget* panel(const QString& name, const QString& heading, QWidget* content, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(heading, box);
    label->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
    layout->addWidget(label);
    layout->addWidget(content, 1);
    return box;
}

}  // namespace

ImportWindow::ImportWindow(const QString& argument, const QString& programFolder, QWidget* parent)
    : QDialog(parent), conf_(argument), programFolder_(programFolder) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window);
    createHandOverFolder(programFolder_);
    // The widgets must exist before the mode is applied, since pass-through hides panel1_.
    buildWidgets();
    // The mode is fixed for the run.
    if (conf_ == QLatin1String("0")) {
        // isPassThrough reads importFile_, not conf_, so the default later given to conf_ cannot
        // alter the mode.
        importFile_ = QStringLiteral("0");
        panel1_->hide();
    }
    resize(1100, 640);
}

ImportWindow::~ImportWindow() = default;

QString ImportWindow::handOverFolderPath() const { return handover::handOverFolder(programFolder_); }

void ImportWindow::buildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolButton1_ = new QToolButton(toolbar);
    toolButton1_->setObjectName(QStringLiteral("ToolButton1"));
    toolButton1_->setText(QStringLiteral("Выбрать файл MS Excel"));
    toolButton2_ = new QToolButton(toolbar);
    toolButton2_->setObjectName(QStringLiteral("ToolButton2"));
    toolButton2_->setText(QStringLiteral("Обработать данные и передать для загрузки"));
    toolbar->addWidget(toolButton1_);
    toolbar->addSeparator();
    toolbar->addWidget(toolButton2_);
    layout->addWidget(toolbar);
    connect(toolButton1_, &QToolButton::clicked, this, &ImportWindow::ToolButton1Click);
    connect(toolButton2_, &QToolButton::clicked, this, &ImportWindow::ToolButton2Click);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);

    // The mapping tree.
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("cxDBTreeList1"));
    // The model reads tables_ through a const reference and cannot change it; a choice goes
    // through applyChoice, which may refuse it.
    treeModel_ = new MappingTreeModel(
        tables_, [this](std::size_t memIndex, const QString& text) { return applyChoice(memIndex, text); }, this);
    tree_->setModel(treeModel_);
    tree_->setSortingEnabled(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the drop-downs are always shown
    // lists_ is read when a drop-down opens, so the sheets of a newly opened workbook appear
    // without replacing the delegate.
    tree_->setItemDelegateForColumn(
        1, new ChoiceDelegate([this](std::size_t memIndex) { return tables_.choicesFor(memIndex, lists_); }, tree_));
    tree_->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tree_->header()->resizeSection(0, 300);
    tree_->header()->setStretchLastSection(true);
    connect(tree_, &QTreeView::clicked, this, &ImportWindow::cxDBTreeList1Click);
    panel1_ = panel(QStringLiteral("Panel1"), QStringLiteral("Соответствие параметров"), tree_, splitter);
    splitter->addWidget(panel1_);

    // The preview and the instructions.
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* tabSheet1 = new QWidget;
    tabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* previewLayout = new QVBoxLayout(tabSheet1);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableView(tabSheet1);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    previewModel_ = new PreviewModel(this);
    grid_->setModel(previewModel_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewLayout->addWidget(grid_);
    pages_->addTab(tabSheet1, QStringLiteral("Предварительный просмотр"));

    auto* tabSheet4 = new QWidget;
    tabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto* memoLayout = new QVBoxLayout(tabSheet4);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memo3_ = new QPlainTextEdit(tabSheet4);
    memo3_->setObjectName(QStringLiteral("Memo3"));
    memo3_->setReadOnly(true);
    memo3_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo3_->setPlainText(instructionsText());
    memoLayout->addWidget(memo3_);
    pages_->addTab(tabSheet4, QStringLiteral("Описание работы"));

    // "Лог": never shown.
    auto* tabSheet5 = new QWidget(this);
    tabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    tabSheet5->setWindowTitle(QStringLiteral("Лог"));
    tabSheet5->hide();
    memo1_ = new QPlainTextEdit(tabSheet5);
    memo1_->setObjectName(QStringLiteral("Memo1"));

    splitter->addWidget(panel(QStringLiteral("Panel2"), QStringLiteral("Предварительный просмотр загружаемых данных"),
                              pages_, splitter));
    // Extra width goes to the preview; the starting sizes 460 and 640 add up to the window's 1100.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({460, 640});
}

void ImportWindow::showMessage(const QString& text, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, kTitle, text, QMessageBox::Ok, this);
    box.exec();
}

void ImportWindow::ToolButton1Click() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Выбрать файл MS Excel"));
    if (path.isEmpty()) return;
    openWorkbook(path);
}

void ImportWindow::keyPressEvent(QKeyEvent* event) {
    // Only the bare key is swallowed here; QDialog would otherwise reject and close on it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ImportWindow::openWorkbook(const QString& path) {
    Workbook workbook;
    try {
        workbook = readWorkbookShowingProgress(this, path);
    } catch (const WorkbookError& e) {
        // Cancelling is the user's own doing and needs no message.
        if (e.kind() != WorkbookError::Kind::Cancelled) showMessage(e.message());
        return;  // the earlier workbook, if any, stays chosen
    }
    workbookPath_ = path;
    workbook_ = std::move(workbook);
    lists_ = workbook_->sheetNames();
    // Until now the preview may show the earlier workbook; in mapping mode it stays empty until an
    // object row with a sheet is clicked.
    previewModel_->clear();
    if (isPassThrough()) {
        previewSheet(lists_.front());
    } else {
        rebuildTables();
    }
}

void ImportWindow::rebuildTables() {
    // The default is stored, so definitionsPath reports it from here on and later workbooks use
    // the same file.
    if (conf_.isEmpty()) conf_ = QDir(programFolder_).filePath(QStringLiteral("configDef.ini"));
    QString problem;
    try {
        tables_.load(conf_);
    } catch (const DefinitionsError& e) {
        problem = e.message();
    }
    // Done after a failed load too, as the tables may have changed. The reset discards the open
    // editors, so they are opened again once the new rows exist; the message comes last, over a
    // tree that matches the tables.
    treeModel_->reload();
    tree_->expandAll();
    openPersistentEditors();
    if (!problem.isEmpty()) showMessage(problem);
}

void ImportWindow::openPersistentEditors() {
    for (std::size_t i = 0; i < tables_.mem().size(); ++i) tree_->openPersistentEditor(treeModel_->indexOfRow(i, 1));
}

// The kind of row decides what text means: in an object row it names a sheet, in any other a
// column. A column is recorded as given, while a sheet must exist in the open workbook and yield a
// table.
bool ImportWindow::applyChoice(std::size_t memIndex, const QString& text) {
    if (memIndex >= tables_.mem().size()) return false;
    if (!tables_.mem()[memIndex].isObject()) {
        tables_.chooseColumn(memIndex, text);
        return true;
    }
    const Sheet* sheet = workbook_ ? workbook_->sheet(text) : nullptr;
    if (!sheet) {
        showMessage(QStringLiteral("В книге нет листа «%1».").arg(text));
        return false;
    }
    try {
        // tableOf runs before chooseSheet is entered, so when it throws, the tables have not been
        // touched.
        tables_.chooseSheet(memIndex, text, tableOf(*sheet).columns);
    } catch (const WorkbookError& e) {
        showMessage(e.message());  // the object keeps its earlier sheet and columns
        return false;
    }
    return true;
}

void ImportWindow::cxDBTreeList1Click(const QModelIndex& index) {
    if (!index.isValid()) return;
    const std::size_t memIndex = index.data(MappingTreeModel::kMemIndexRole).toULongLong();
    if (memIndex >= tables_.mem().size()) return;
    const ParamRow& row = tables_.mem()[memIndex];
    // A click on a parameter row, or on an object with no sheet chosen yet, leaves the preview as
    // it is.
    if (row.isObject() && !row.paramExcel.isEmpty()) previewSheet(row.paramExcel);
}

void ImportWindow::previewSheet(const QString& sheetName) {
    const Sheet* sheet = workbook_ ? workbook_->sheet(sheetName) : nullptr;
    if (!sheet) return;
    try {
        previewModel_->setTable(tableOf(*sheet));
    } catch (const WorkbookError& e) {
        // Without this the previous sheet's rows would remain and pass for those of the sheet that
        // failed.
        previewModel_->clear();
        showMessage(e.message());
        return;
    }
    for (int c = 0; c < previewModel_->columnCount(); ++c) grid_->setColumnWidth(c, 100);
}

void ImportWindow::ToolButton2Click() {
    if (!workbook_) {
        showMessage(QStringLiteral("Сначала выберите файл MS Excel."));
        return;
    }
    // The workbook is read again, so that what is handed over is the file as it is now.
    Workbook current;
    // The fresh copy is local: workbook_, the preview and the choices stay as they were when a
    // later step stops the hand-over.
    try {
        current = readWorkbookShowingProgress(this, workbookPath_);
    } catch (const WorkbookError& e) {
        if (e.kind() != WorkbookError::Kind::Cancelled) showMessage(e.message());
        return;
    }
    const QString folder = handOverFolderPath();
    // mkpath also succeeds when the folder is already there, so this catches only a folder that
    // cannot be made.
    if (!QDir().mkpath(folder)) {
        showMessage(QStringLiteral("Не удалось создать папку %1.").arg(folder));
        return;
    }
    const HandOverOutcome outcome =
        isPassThrough() ? writePassThrough(current, folder) : writeMapping(tables_, current, folder);
    if (!outcome.complete) {
        // A message that begins with this text is shown as information, because the negated test
        // passes false for warning; any other gets the warning icon. The window stays open, so the
        // mapping can be completed and the button pressed again.
        showMessage(outcome.message, !outcome.message.startsWith(QStringLiteral("Не указан обязательный параметр")));
        return;
    }
    // accept emits finished, which main connects to quit.
    accept();  // the program ends with its window
}

}  // namespace vdm::importexcel
