/*
 * Shows one employee's contact records as a tree with their attached files, with a second tab for
 * files that belong to no record, and runs the user's actions on both. A change to an existing
 * record or file takes its target from the highlighted row, tests the user's rights, hands the
 * work to the editor, the file window or a data function, and ends in refreshLists(). What is on
 * screen is a copy from the last reading, so a row may meanwhile have been deleted by another
 * user. The constructor builds the widgets, tries the connection and creates the two other
 * windows; prepareToShow() then makes the first load, if there is a connection.
 */
#include "conthist/ui/ContactHistoryWindow.h"
#include "common/core/Progress.h"

#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/ModuleApi.h"
#include "common/frame/RunContext.h"
#include "common/ui/FilterGrid.h"
#include "conthist/data/AccessRule.h"
#include "conthist/data/ContactRecord.h"
#include "conthist/data/FileStore.h"
#include "conthist/data/HistoryLists.h"
#include "conthist/ui/ContactEditor.h"
#include "conthist/ui/ContactListPrint.h"
#include "conthist/ui/ContactTree.h"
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

// The print module's form: the employee's contact history.
constexpr std::int32_t kContactHistoryForm = 73;

const QString kNoRecord = QStringLiteral("Не выбрана запись!");
const QString kNoFile = QStringLiteral("Не выбран файл!");
const QString kDeleteFailed = QStringLiteral("Не удалось удалить!");
const QString kRecordGone = QStringLiteral("Эта запись удалена другим пользователем.");
const QString kFileGone = QStringLiteral("Этот файл удалён другим пользователем.");

}  // namespace

ContactHistoryWindow::ContactHistoryWindow(RunContext& context, std::int32_t agentId)
    : ModuleWindow(QStringLiteral("Form1"), QStringLiteral("История контактов")), context_(context), agentId_(agentId) {
    // Set before the connection is tried, because the tell function that ConthistRun installs
    // takes this pointer as the parent of its message boxes.
    context_.mainWindow = this;
    setEscapeCloses(false);  // only the close box ends the run
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1100, 640);

    employeeLabel_ = ui::named(new QLabel(QStringLiteral("Сотрудник"), this), "Label1");
    QFont labelFont = employeeLabel_->font();
    labelFont.setBold(true);
    labelFont.setPointSizeF(labelFont.pointSizeF() * 1.2);
    employeeLabel_->setFont(labelFont);

    pages_ = ui::named(new QTabWidget(this), "RzPageControl1");

    // "Контакты"
    auto* contactsPage = ui::named(new QWidget(pages_), "TabSheet1");
    auto* contactsBar = ui::named(new QToolBar(contactsPage), "RzToolbar1");
    addButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnInsertRecord"), QStringLiteral("Добавить"));
    editButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnEditRecord"), QStringLiteral("Изменить"));
    deleteButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnDeleteRecord"), QStringLiteral("Удалить"));
    printButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnPrint"), QStringLiteral("Печать"));
    previewButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnPrint1"), QStringLiteral("Текущий список"));
    contactsBar->addSeparator();
    openFileButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnOpen"), QStringLiteral("Открыть файл"));
    addFileButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnNew"), QStringLiteral("Добавить файл"));
    replaceFileButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnOpen1"), QStringLiteral("Заменить файл"));
    deleteFileButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnDelete"), QStringLiteral("Удалить файл"));
    helpButton_ = ui::makeToolButton(contactsBar, QStringLiteral("BtnHelp"), QStringLiteral("Помощь"));
    helpButton_->setToolTip(QStringLiteral("ИсторияКонтактов"));

    contactTree_ = ui::named(new QTreeView(contactsPage), "DBGridEh1");
    // The model is a child of the view and is deleted with it. The raw widget pointers of this
    // class are likewise owned through Qt parents, so the destructor need not delete them.
    contactModel_ = new QStandardItemModel(contactTree_);
    // The labels give the model its five columns. They must be there before the widths are set
    // below, since a header ignores a width for a column it does not have.
    contactModel_->setHorizontalHeaderLabels(contactCaptions());
    contactTree_->setModel(contactModel_);
    contactTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // highlightedRecord() and highlightedAttachedFile() depend on these two settings:
    // selectedRows() reports a row only when the whole row is selected, and with single selection
    // its first entry is the only one.
    contactTree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    contactTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click on a record opens the editor, so it must not also expand or collapse the row.
    contactTree_->setExpandsOnDoubleClick(false);
    contactTree_->setAlternatingRowColors(true);
    contactTree_->header()->setStretchLastSection(true);
    contactTree_->setColumnWidth(0, 170);
    contactTree_->setColumnWidth(1, 160);
    contactTree_->setColumnWidth(2, 380);
    // The four widths add up to 930 of the window's initial 1100 pixels; the last column, the
    // user, stretches over what is left.
    contactTree_->setColumnWidth(3, 220);

    auto* contactsLayout = new QVBoxLayout(contactsPage);
    contactsLayout->addWidget(contactsBar);
    contactsLayout->addWidget(contactTree_, 1);
    pages_->addTab(contactsPage, QStringLiteral("Контакты"));

    // "Файлы"
    auto* filesPage = ui::named(new QWidget(pages_), "TabSheet2");
    auto* filesBar = ui::named(new QToolBar(filesPage), "RzToolbar2");
    openOwnFileButton_ = ui::makeToolButton(filesBar, QStringLiteral("BtnOpen3"), QStringLiteral("Открыть файл"));
    addOwnFileButton_ = ui::makeToolButton(filesBar, QStringLiteral("BtnNew1"), QStringLiteral("Добавить файл"));
    replaceOwnFileButton_ = ui::makeToolButton(filesBar, QStringLiteral("BtnOpen2"), QStringLiteral("Заменить файл"));
    deleteOwnFileButton_ = ui::makeToolButton(filesBar, QStringLiteral("BtnDelete1"), QStringLiteral("Удалить файл"));
    ownFileGrid_ = ui::named(new ui::FilterGrid(filesPage), "DBGridEh2");
    ownFileGrid_->setFilterRowVisible(false);
    // ID is not among the columns shown, yet the loaded rows must carry it: the highlighted file,
    // the restored selection and fileRow() are all found by that field.
    ownFileGrid_->setColumns(
        {{QStringLiteral("DATE_FILE"), QStringLiteral("Дата создания"), ui::FilterGrid::Kind::Date},
         {QStringLiteral("DESCRIPTION"), QStringLiteral("Описание")},
         {QStringLiteral("FILENAME"), QStringLiteral("Имя файла")}});
    ownFileGrid_->view()->setColumnWidth(1, 420);
    ownFileGrid_->view()->horizontalHeader()->setStretchLastSection(true);
    auto* filesLayout = new QVBoxLayout(filesPage);
    filesLayout->addWidget(filesBar);
    filesLayout->addWidget(ownFileGrid_, 1);
    pages_->addTab(filesPage, QStringLiteral("Файлы"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(employeeLabel_);
    layout->addWidget(pages_, 1);

    // The slots run through guard() or guarded(). The handlers below catch only the failures they
    // have a message of their own for and let other exceptions pass on to that wrapper.
    connect(addButton_, &QToolButton::clicked, this, guard([this] { addRecord(); }));
    connect(editButton_, &QToolButton::clicked, this, guard([this] { editRecord(); }));
    connect(deleteButton_, &QToolButton::clicked, this, guard([this] { deleteRecord(); }));
    connect(printButton_, &QToolButton::clicked, this, guard([this] { printHistory(); }));
    connect(previewButton_, &QToolButton::clicked, this, guard([this] { previewList(); }));
    connect(openFileButton_, &QToolButton::clicked, this, guard([this] { openFile(true); }));
    connect(addFileButton_, &QToolButton::clicked, this, guard([this] { addAttachedFile(); }));
    connect(replaceFileButton_, &QToolButton::clicked, this, guard([this] { replaceFile(true); }));
    connect(deleteFileButton_, &QToolButton::clicked, this, guard([this] { deleteFile(true); }));
    connect(helpButton_, &QToolButton::clicked, this,
            guard([this] { context_.showHelpTopic(helpButton_->toolTip()); }));
    connect(openOwnFileButton_, &QToolButton::clicked, this, guard([this] { openFile(false); }));
    connect(addOwnFileButton_, &QToolButton::clicked, this, guard([this] { addOwnFile(); }));
    connect(replaceOwnFileButton_, &QToolButton::clicked, this, guard([this] { replaceFile(false); }));
    connect(deleteOwnFileButton_, &QToolButton::clicked, this, guard([this] { deleteFile(false); }));
    // The index may lie in any column, which is why ContactTree.cpp stores the row's kind and ID
    // in each cell it creates.
    connect(contactTree_, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { guarded([&] { contactTreeDoubleClicked(index); }); });

    // Last of the steps that touch the widgets, and guarded, so that a failed connection still
    // leaves a complete window that can be shown empty.
    guarded([this] { openConnection(); });
    // The other windows, created after the connection (as they always were).
    editor_ = std::make_unique<ContactEditor>(context_, agentId_);
    fileWindow_ = std::make_unique<HistoryFileWindow>(context_, agentId_);
}

// Defined here and not in the header because the unique_ptr members need the complete
// ContactEditor and HistoryFileWindow types to delete them, and the header only declares those
// names.
ContactHistoryWindow::~ContactHistoryWindow() = default;

db::Database& ContactHistoryWindow::db() { return context_.db(); }

void ContactHistoryWindow::openConnection() {
    // Dates everywhere in the module use kDateFormat (dd.MM.yyyy); the
    // application title is set by the run's frame.
    if (context_.connection.readOptions())
        context_.connection.open();
    else
        showPlainMessage(nullptr, ModuleConnection::missingOptionsMessage());
}

void ContactHistoryWindow::prepareToShow() {
    // Without a connection the create step has said why (the missing
    // options.ini, or the connection error) and the window shows empty.
    if (!context_.connection.isConnected()) return;
    employeeLabel_->setText(QStringLiteral("Сотрудник ") + loadEmployeeName(db(), agentId_));
    pages_->setCurrentIndex(0);
    refreshLists();
}

// Read again at each refresh, so a change of the privileged user takes effect at the next reload.
// The value goes only into the loading of the three lists; recordAccess() and fileAccess() are not
// given it.
void ContactHistoryWindow::reloadSettings() { privilegedUser_ = readPrivilegedUser(db()); }

// Replaces the contents of both tabs and then puts back what the user had expanded and
// highlighted, matching by ID because the rows themselves are new. The settings come first, since
// the three loads need the privileged user. Pointers obtained from fileRow() must not be used
// after this call.
void ContactHistoryWindow::refreshLists() {
    reloadSettings();
    const QSet<int> expanded = expandedContacts(*contactTree_);
    // Kind and ID are copied out as plain values now, because filling the tree removes its rows
    // and with them whatever this index points to.
    const QModelIndex current = contactTree_->currentIndex();
    const TreeRow currentKind = treeRowOf(current);
    const int currentId = idOf(current);

    contacts_ = loadContacts(db(), agentId_, context_.userId, privilegedUser_);
    attachedFiles_ = loadAttachedFiles(db(), agentId_, context_.userId, privilegedUser_);
    // Needs both lists loaded: the files are hung under the records by record ID. Expanding and
    // selecting must wait until this is done, as they look for rows in the new tree.
    fillContactTree(*contactModel_, contacts_, attachedFiles_);
    expandContacts(*contactTree_, expanded);
    // If the row has been deleted or was a files caption, selectTreeRow() finds nothing and its
    // false is ignored; the tree then simply has no restored selection.
    if (currentKind != TreeRow::None) selectTreeRow(*contactTree_, currentKind, currentId);

    // 0 stands for no highlighted file. The ID has to be read before setRows() replaces the rows
    // that currentRow() points into.
    const int ownCurrent = ownFileGrid_->currentRow() ? (*ownFileGrid_->currentRow())[u"ID"].toInt() : 0;
    ownFileGrid_->setRows(loadUnattachedFiles(db(), agentId_, context_.userId, privilegedUser_));
    if (ownCurrent != 0) ownFileGrid_->selectWhere(QStringLiteral("ID"), ownCurrent);
}

// Looks through the attached files first and then the files of the second tab, so callers need not
// know which tab an ID came from. The result points into those lists and stays usable only until
// they are next reloaded.
const db::Row* ContactHistoryWindow::fileRow(int id) const {
    for (const db::Rows* list : {&attachedFiles_, &ownFileGrid_->rows()}) {
        for (const db::Row& row : *list) {
            if (row[u"ID"].toInt() == id) return &row;
        }
    }
    return nullptr;
}

// --- The highlighted rows ----------------------------------------------------

std::optional<int> ContactHistoryWindow::highlightedRecord() const {
    // Goes by the selection and not by the current index, so a row that has the focus but is not
    // highlighted is no target for an action.
    const QModelIndexList rows = contactTree_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // A file or the caption of the files level stands for its record.
    const QModelIndex at = treeRowOf(rows.first()) == TreeRow::Contact ? rows.first() : rows.first().parent();
    // Records are the top level and files lie directly below them, so one step up is enough. An
    // invalid parent yields TreeRow::None and ends here as well.
    if (treeRowOf(at) != TreeRow::Contact) return std::nullopt;
    return idOf(at);
}

std::optional<int> ContactHistoryWindow::highlightedAttachedFile() const {
    const QModelIndexList rows = contactTree_->selectionModel()->selectedRows();
    // A highlighted record gives no file, even when it has exactly one attached; the file row
    // itself must be highlighted.
    if (rows.isEmpty() || treeRowOf(rows.first()) != TreeRow::File) return std::nullopt;
    return idOf(rows.first());
}

std::optional<int> ContactHistoryWindow::highlightedOwnFile() const {
    const db::Row* row = ownFileGrid_->currentRow();
    if (!row) return std::nullopt;
    return (*row)[u"ID"].toInt();
}

void ContactHistoryWindow::contactTreeDoubleClicked(const QModelIndex& index) {
    // Double clicks on files and captions do nothing. editRecord() takes its record from the
    // selection, which the click has already moved to this row.
    if (treeRowOf(index) == TreeRow::Contact) editRecord();
}

// --- Records ----------------------------------------------------------------

void ContactHistoryWindow::addRecord() {
    // No rights test is made here because there is no existing record to test. The lists are
    // reloaded whether or not the editor saved anything, as its outcome is not passed back here.
    editor_->create();
    refreshLists();
}

void ContactHistoryWindow::editRecord() {
    const std::optional<int> record = highlightedRecord();
    if (!record) {
        showPlainMessage(this, kNoRecord);
        return;
    }
    // Tested before the editor opens, so that a user without rights does not type changes in vain.
    // If the record is gone, accessAllows() has already reloaded the lists, and returning is
    // enough.
    if (!recordMayChange(*record, QStringLiteral("У Вас нет прав для редактирования данной записи!"))) return;
    editor_->edit(*record);
    refreshLists();
}

// The rights are tested before the question, so that nobody is asked to confirm a deletion that
// would be refused. The question can stay open for any length of time, so the deletion can still
// end in ChangeDenied, which shows the same text as the first test. The lists are reloaded after a
// failure too, to show what the database now holds.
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
        deleteContactWithFiles(db(), *record, agentId_, context_.userId);
    } catch (const ChangeDenied&) {
        showPlainMessage(this, denied);
    } catch (const db::DbError&) {
        showPlainMessage(this, kDeleteFailed);
    }
    refreshLists();
}

// Turns the result of a rights test into yes or no and tells the user the reason for a no. When
// the record or file is gone the lists are reloaded as well, since the row acted on is out of
// date; after a plain refusal they are left alone. Callers must therefore not keep row pointers or
// indexes across this call, only IDs.
bool ContactHistoryWindow::accessAllows(Access access, const QString& denied, const QString& gone) {
    switch (access) {
        case Access::Allowed:
            return true;
        case Access::Denied:
            showPlainMessage(this, denied);
            return false;
        case Access::Gone:
            showPlainMessage(this, gone);
            refreshLists();
            return false;
    }
    // Reached only by a value outside the three enumerators; it counts as a refusal.
    return false;
}

// The test goes to the database with the ID and does not rely on the loaded row, so it notices a
// record deleted since the last refresh.
bool ContactHistoryWindow::recordMayChange(int recordId, const QString& denied) {
    return accessAllows(recordAccess(db(), recordId, agentId_, context_.userId), denied, kRecordGone);
}

bool ContactHistoryWindow::fileMayChange(int fileId, const QString& denied) {
    return accessAllows(fileAccess(db(), fileId, agentId_, context_.userId), denied, kFileGone);
}

void ContactHistoryWindow::printHistory() {
    // The print module receives only numbers, not the rows on screen, so what is expanded or
    // highlighted has no influence on this form. The preview of the current list works the other
    // way round and prints the tree as it stands.
    PrintDoc(context_.userId, context_.organisationId, kContactHistoryForm, agentId_, agentId_, context_.userId, 0, 0,
             0, 0, 0);
}

void ContactHistoryWindow::previewList() { showContactListPreview(this, *contactTree_); }

// --- Files ------------------------------------------------------------------

void ContactHistoryWindow::openStoredFile(int fileId) {
    QString path;
    {
        // The block ends the progress display before the file is handed to its program, so the two
        // are not on screen together. Cancelling leaves without a message, because the user asked
        // for it.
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
    // Without a highlighted file this does nothing and shows no message. Opening changes no data,
    // so neither a rights test nor a reload follows.
    if (const std::optional<int> file = attached ? highlightedAttachedFile() : highlightedOwnFile())
        openStoredFile(*file);
}

void ContactHistoryWindow::addAttachedFile() {
    const std::optional<int> record = highlightedRecord();
    if (!record) {
        showPlainMessage(this, kNoRecord);
        return;
    }
    // Adding a file counts as a change to the record, so the rights tested are the record's; there
    // is no file yet.
    if (!recordMayChange(*record, QStringLiteral("У Вас нет прав на добавление файла к этой записи!"))) return;
    fileWindow_->addToRecord(*record);
    refreshLists();
}

void ContactHistoryWindow::addOwnFile() {
    fileWindow_->addOwn();
    refreshLists();
}

void ContactHistoryWindow::replaceFile(bool attached) {
    const std::optional<int> file = attached ? highlightedAttachedFile() : highlightedOwnFile();
    if (!file) {
        // On the contacts tab a highlighted record without a highlighted file is an ordinary
        // state, and the command then ends silently; only the files tab shows the message.
        if (!attached) showPlainMessage(this, kNoFile);
        return;
    }
    // Only the file's owner and the privileged user may replace it; the save
    // checks again in its own change.
    if (!fileMayChange(*file, QStringLiteral("У Вас нет прав для замены данного файла!"))) return;
    // fileRow() is called after the rights test, because that test may reload the lists. It can
    // return nullptr, so replace() is given the ID separately.
    fileWindow_->replace(*file, fileRow(*file));
    refreshLists();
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
        // The namespace must be written out: inside the class the plain name finds the member
        // deleteFile(bool), which hides the data function.
        conthist::deleteFile(db(), *file, agentId_, context_.userId);
    } catch (const ChangeDenied&) {
        showPlainMessage(this, denied);
    } catch (const db::DbError&) {
        showPlainMessage(this, kDeleteFailed);
    }
    refreshLists();
}

}  // namespace vdm::conthist
