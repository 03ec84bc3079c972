#include "conthist/ui/ContactHistoryWindow.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HelpTopics.h"
#include "common/frame/HostFolder.h"
#include "common/frame/ModuleApi.h"
#include "common/ui/FilterGrid.h"
#include "conthist/data/AccessRule.h"
#include "conthist/data/ContactRecord.h"
#include "conthist/data/FileStore.h"
#include "conthist/data/HistoryLists.h"
#include "conthist/ui/ContactEditor.h"
#include "conthist/ui/ContactListPrint.h"
#include "conthist/ui/ContactTree.h"
#include "conthist/ui/ConthistWindows.h"
#include "conthist/ui/FileOpener.h"
#include "conthist/ui/FileProgress.h"
#include "conthist/ui/HistoryFileWindow.h"
#include "conthist/ui/PlainMessages.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vdm::conthist {
namespace {

// The database name built into the window; used only when options.ini is missing.
const QString kBuiltInDatabase = QStringLiteral("C:\\VDMDemo\\ZELT.GDB");
// The print module's form: the employee's contact history.
constexpr std::int32_t kContactHistoryForm = 73;

const QString kNoRecord = QStringLiteral("Не выбрана запись!");
const QString kNoFile = QStringLiteral("Не выбран файл!");
const QString kDeleteFailed = QStringLiteral("Не удалось удалить!");
const QString kRecordGone = QStringLiteral("Эта запись удалена другим пользователем.");
const QString kFileGone = QStringLiteral("Этот файл удалён другим пользователем.");

}  // namespace

ContactHistoryWindow::ContactHistoryWindow(ConthistWindows& windows)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("История контактов")),
      connection(kBuiltInDatabase),
      windows_(windows) {
    setEscapeCloses(false);  // only the close box ends the run
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1100, 640);

    employeeLabel = ui::named(new QLabel(QStringLiteral("Сотрудник"), this), "Label1");
    QFont labelFont = employeeLabel->font();
    labelFont.setBold(true);
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.2);
    employeeLabel->setFont(labelFont);

    pages = ui::named(new QTabWidget(this), "RzPageControl1");

    // "Контакты"
    auto* contactsPage = ui::named(new QWidget(pages), "TabSheet1");
    auto* contactsBar = ui::named(new QToolBar(contactsPage), "RzToolbar1");
    addButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnInsertRecord"), QStringLiteral("Добавить"));
    editButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnEditRecord"), QStringLiteral("Изменить"));
    deleteButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnDeleteRecord"), QStringLiteral("Удалить"));
    printButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnPrint"), QStringLiteral("Печать"));
    previewButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnPrint1"), QStringLiteral("Текущий список"));
    contactsBar->addSeparator();
    openFileButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnOpen"), QStringLiteral("Открыть файл"));
    addFileButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnNew"), QStringLiteral("Добавить файл"));
    replaceFileButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnOpen1"), QStringLiteral("Заменить файл"));
    deleteFileButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnDelete"), QStringLiteral("Удалить файл"));
    helpButton = ui::makeToolButton(contactsBar, QStringLiteral("BtnHelp"), QStringLiteral("Помощь"));
    helpButton->setToolTip(QStringLiteral("ИсторияКонтактов"));

    contactTree = ui::named(new QTreeView(contactsPage), "DBGridEh1");
    contactModel_ = new QStandardItemModel(contactTree);
    contactModel_->setHorizontalHeaderLabels(contactCaptions());
    contactTree->setModel(contactModel_);
    contactTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contactTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    contactTree->setSelectionMode(QAbstractItemView::SingleSelection);
    contactTree->setExpandsOnDoubleClick(false);
    contactTree->setAlternatingRowColors(true);
    contactTree->header()->setStretchLastSection(true);
    contactTree->setColumnWidth(0, 170);
    contactTree->setColumnWidth(1, 160);
    contactTree->setColumnWidth(2, 380);
    contactTree->setColumnWidth(3, 220);

    auto* contactsLayout = new QVBoxLayout(contactsPage);
    contactsLayout->addWidget(contactsBar);
    contactsLayout->addWidget(contactTree, 1);
    pages->addTab(contactsPage, QStringLiteral("Контакты"));

    // "Файлы"
    auto* filesPage = ui::named(new QWidget(pages), "TabSheet2");
    auto* filesBar = ui::named(new QToolBar(filesPage), "RzToolbar2");
    openOwnFileButton = ui::makeToolButton(filesBar, QStringLiteral("BtnOpen3"), QStringLiteral("Открыть файл"));
    addOwnFileButton = ui::makeToolButton(filesBar, QStringLiteral("BtnNew1"), QStringLiteral("Добавить файл"));
    replaceOwnFileButton = ui::makeToolButton(filesBar, QStringLiteral("BtnOpen2"), QStringLiteral("Заменить файл"));
    deleteOwnFileButton = ui::makeToolButton(filesBar, QStringLiteral("BtnDelete1"), QStringLiteral("Удалить файл"));
    ownFileGrid = ui::named(new ui::FilterGrid(filesPage), "DBGridEh2");
    ownFileGrid->setFilterRowVisible(false);
    ownFileGrid->setColumns({{QStringLiteral("DATE_FILE"), QStringLiteral("Дата создания"), ui::FilterGrid::Kind::Date},
                             {QStringLiteral("DESCRIPTION"), QStringLiteral("Описание")},
                             {QStringLiteral("FILENAME"), QStringLiteral("Имя файла")}});
    ownFileGrid->view()->setColumnWidth(1, 420);
    ownFileGrid->view()->horizontalHeader()->setStretchLastSection(true);
    auto* filesLayout = new QVBoxLayout(filesPage);
    filesLayout->addWidget(filesBar);
    filesLayout->addWidget(ownFileGrid, 1);
    pages->addTab(filesPage, QStringLiteral("Файлы"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(employeeLabel);
    layout->addWidget(pages, 1);

    connect(addButton, &QToolButton::clicked, this, guard([this] { addRecord(); }));
    connect(editButton, &QToolButton::clicked, this, guard([this] { editRecord(); }));
    connect(deleteButton, &QToolButton::clicked, this, guard([this] { deleteRecord(); }));
    connect(printButton, &QToolButton::clicked, this, guard([this] { printHistory(); }));
    connect(previewButton, &QToolButton::clicked, this, guard([this] { previewList(); }));
    connect(openFileButton, &QToolButton::clicked, this, guard([this] { openFile(true); }));
    connect(addFileButton, &QToolButton::clicked, this, guard([this] { addAttachedFile(); }));
    connect(replaceFileButton, &QToolButton::clicked, this, guard([this] { replaceFile(true); }));
    connect(deleteFileButton, &QToolButton::clicked, this, guard([this] { deleteFile(true); }));
    connect(helpButton, &QToolButton::clicked, this, guard([this] { ShowHelpTopic(helpButton->toolTip()); }));
    connect(openOwnFileButton, &QToolButton::clicked, this, guard([this] { openFile(false); }));
    connect(addOwnFileButton, &QToolButton::clicked, this, guard([this] { addOwnFile(); }));
    connect(replaceOwnFileButton, &QToolButton::clicked, this, guard([this] { replaceFile(false); }));
    connect(deleteOwnFileButton, &QToolButton::clicked, this, guard([this] { deleteFile(false); }));
    connect(contactTree, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { guarded([&] { contactTreeDoubleClicked(index); }); });

    guarded([this] { FormCreate(); });
}

void ContactHistoryWindow::FormCreate() {
    // Dates everywhere in the module use kDateFormat (dd.MM.yyyy); the
    // application title is set by the run's frame.
    if (connection.readOptions())
        connection.open();
    else
        showPlainMessage(nullptr, ModuleConnection::missingOptionsMessage());
}

void ContactHistoryWindow::FormShow() {
    // Without a connection the create step has said why (the missing
    // options.ini, or the connection error) and the window shows empty.
    if (!connection.isConnected()) return;
    employeeLabel->setText(QStringLiteral("Сотрудник ") + loadEmployeeName(db(), CurrentAgentID));
    pages->setCurrentIndex(0);
    RefreshLists();
}

void ContactHistoryWindow::reloadSettings() { PrivilegedUser = readPrivilegedUser(db()); }

void ContactHistoryWindow::RefreshLists() {
    reloadSettings();
    const QSet<int> expanded = expandedContacts(*contactTree);
    const QModelIndex current = contactTree->currentIndex();
    const TreeRow currentKind = treeRowOf(current);
    const int currentId = idOf(current);

    contacts_ = loadContacts(db(), CurrentAgentID, CurrentUserID, PrivilegedUser);
    attachedFiles_ = loadAttachedFiles(db(), CurrentAgentID, CurrentUserID, PrivilegedUser);
    fillContactTree(*contactModel_, contacts_, attachedFiles_);
    expandContacts(*contactTree, expanded);
    if (currentKind != TreeRow::None) selectTreeRow(*contactTree, currentKind, currentId);

    const int ownCurrent = ownFileGrid->currentRow() ? (*ownFileGrid->currentRow())[u"ID"].toInt() : 0;
    ownFileGrid->setRows(loadUnattachedFiles(db(), CurrentAgentID, CurrentUserID, PrivilegedUser));
    if (ownCurrent != 0) ownFileGrid->selectWhere(QStringLiteral("ID"), ownCurrent);
}

const db::Row* ContactHistoryWindow::fileRow(int id) const {
    for (const db::Rows* list : {&attachedFiles_, &ownFileGrid->rows()}) {
        for (const db::Row& row : *list) {
            if (row[u"ID"].toInt() == id) return &row;
        }
    }
    return nullptr;
}

void ContactHistoryWindow::ShowHelpTopic(const QString& topic) {
    showHelpTopic(topic, [this](const QString& text) { showPlainMessage(this, text); });
}

// --- The highlighted rows ----------------------------------------------------

std::optional<int> ContactHistoryWindow::highlightedRecord() const {
    const QModelIndexList rows = contactTree->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // A file or the caption of the files level stands for its record.
    const QModelIndex at = treeRowOf(rows.first()) == TreeRow::Contact ? rows.first() : rows.first().parent();
    if (treeRowOf(at) != TreeRow::Contact) return std::nullopt;
    return idOf(at);
}

std::optional<int> ContactHistoryWindow::highlightedAttachedFile() const {
    const QModelIndexList rows = contactTree->selectionModel()->selectedRows();
    if (rows.isEmpty() || treeRowOf(rows.first()) != TreeRow::File) return std::nullopt;
    return idOf(rows.first());
}

std::optional<int> ContactHistoryWindow::highlightedOwnFile() const {
    const db::Row* row = ownFileGrid->currentRow();
    if (!row) return std::nullopt;
    return (*row)[u"ID"].toInt();
}

void ContactHistoryWindow::contactTreeDoubleClicked(const QModelIndex& index) {
    if (treeRowOf(index) == TreeRow::Contact) editRecord();
}

// --- Records ----------------------------------------------------------------

void ContactHistoryWindow::addRecord() {
    ContactEditor& editor = *windows_.editor;
    editor.EditorMode = ContactEditor::Mode::NewRecord;
    editor.EditedID = 0;
    editor.saveButton->setEnabled(true);
    editor.showModal();
    RefreshLists();
}

void ContactHistoryWindow::editRecord() {
    const std::optional<int> record = highlightedRecord();
    if (!record) {
        showPlainMessage(this, kNoRecord);
        return;
    }
    ContactEditor& editor = *windows_.editor;
    editor.EditorMode = ContactEditor::Mode::EditRecord;
    if (!recordMayChange(*record, QStringLiteral("У Вас нет прав для редактирования данной записи!"))) return;
    editor.EditedID = *record;
    editor.showModal();
    RefreshLists();
}

void ContactHistoryWindow::deleteRecord() {
    const std::optional<int> record = highlightedRecord();
    if (!record) {
        showPlainMessage(this, kNoRecord);
        return;
    }
    const QString denied = QStringLiteral("У Вас нет прав доступа для удаления данной записи!");
    if (!recordMayChange(*record, denied)) return;
    if (!askOkCancel(this, QStringLiteral("Удалить запись?"))) return;
    try {
        deleteContactWithFiles(db(), *record, CurrentAgentID, CurrentUserID);
    } catch (const ChangeDenied&) {
        showPlainMessage(this, denied);
    } catch (const db::DbError&) {
        showPlainMessage(this, kDeleteFailed);
    }
    RefreshLists();
}

bool ContactHistoryWindow::accessAllows(Access access, const QString& denied, const QString& gone) {
    switch (access) {
        case Access::Allowed:
            return true;
        case Access::Denied:
            showPlainMessage(this, denied);
            return false;
        case Access::Gone:
            showPlainMessage(this, gone);
            RefreshLists();
            return false;
    }
    return false;
}

bool ContactHistoryWindow::recordMayChange(int recordId, const QString& denied) {
    return accessAllows(recordAccess(db(), recordId, CurrentAgentID, CurrentUserID), denied, kRecordGone);
}

bool ContactHistoryWindow::fileMayChange(int fileId, const QString& denied) {
    return accessAllows(fileAccess(db(), fileId, CurrentAgentID, CurrentUserID), denied, kFileGone);
}

void ContactHistoryWindow::printHistory() {
    PrintDoc(CurrentUserID, CurrentOrgID, kContactHistoryForm, CurrentAgentID, CurrentAgentID, CurrentUserID, 0, 0, 0,
             0, 0);
}

void ContactHistoryWindow::previewList() { showContactListPreview(this, *contactTree); }

// --- Files ------------------------------------------------------------------

void ContactHistoryWindow::openStoredFile(int fileId) {
    QString path;
    {
        FileProgress progress(this, QStringLiteral("Чтение файла из базы данных..."));
        try {
            path = writeFileCopy(db(), fileId, hostFile(QStringLiteral("temp")), progress.callback());
        } catch (const Cancelled&) {
            return;
        } catch (const Error& e) {
            // The copy could not be written (a full disk, no rights): the
            // message names the file and the cause.
            showPlainMessage(this, e.message());
            return;
        }
    }
    openWithAssociatedProgram(path);
}

void ContactHistoryWindow::openFile(bool attached) {
    if (const std::optional<int> file = attached ? highlightedAttachedFile() : highlightedOwnFile())
        openStoredFile(*file);
}

void ContactHistoryWindow::addAttachedFile() {
    const std::optional<int> record = highlightedRecord();
    if (!record) {
        showPlainMessage(this, kNoRecord);
        return;
    }
    if (!recordMayChange(*record, QStringLiteral("У Вас нет прав на добавление файла к этой записи!"))) return;
    HistoryFileWindow& window = *windows_.fileWindow;
    window.clearFields();
    window.EditorMode = HistoryFileWindow::Mode::NewAttached;
    window.RecordID = *record;
    window.showModal();
    window.EditorMode = HistoryFileWindow::Mode::ReplaceAttached;
    RefreshLists();
}

void ContactHistoryWindow::addOwnFile() {
    HistoryFileWindow& window = *windows_.fileWindow;
    window.clearFields();
    window.EditorMode = HistoryFileWindow::Mode::NewOwn;
    window.RecordID = 0;
    window.showModal();
    window.EditorMode = HistoryFileWindow::Mode::ReplaceAttached;
    RefreshLists();
}

void ContactHistoryWindow::replaceFile(bool attached) {
    const std::optional<int> file = attached ? highlightedAttachedFile() : highlightedOwnFile();
    if (!file) {
        if (!attached) showPlainMessage(this, kNoFile);
        return;
    }
    // Only the file's owner and the privileged user may replace it; the save
    // checks again in its own change.
    if (!fileMayChange(*file, QStringLiteral("У Вас нет прав для замены данного файла!"))) return;
    HistoryFileWindow& window = *windows_.fileWindow;
    window.EditorMode = attached ? HistoryFileWindow::Mode::ReplaceAttached : HistoryFileWindow::Mode::ReplaceOwn;
    window.FileID = *file;
    window.clearFields();
    if (const db::Row* row = fileRow(*file)) window.loadStoredFile(*row);
    window.showModal();
    window.EditorMode = HistoryFileWindow::Mode::ReplaceAttached;
    RefreshLists();
}

void ContactHistoryWindow::deleteFile(bool attached) {
    const std::optional<int> file = attached ? highlightedAttachedFile() : highlightedOwnFile();
    if (!file) {
        showPlainMessage(this, kNoFile);
        return;
    }
    const QString denied = QStringLiteral("У Вас нет прав доступа для удаления данного файла!");
    if (!fileMayChange(*file, denied)) return;
    if (!askOkCancel(this, QStringLiteral("Удалить файл?"))) return;
    try {
        conthist::deleteFile(db(), *file, CurrentAgentID, CurrentUserID);
    } catch (const ChangeDenied&) {
        showPlainMessage(this, denied);
    } catch (const db::DbError&) {
        showPlainMessage(this, kDeleteFailed);
    }
    RefreshLists();
}

}  // namespace vdm::conthist
