// The card's tab "Локальные нормативные акты": files stored with the
// organisation, among them the document templates.

#include "orgs/ui/OrganizationCard.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/FilterGrid.h"
#include "orgs/data/OrgFiles.h"
#include "orgs/ui/CardControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {

QWidget* OrganizationCard::buildFilesTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    openFileButton_ = ui::makeToolButton(bar, QStringLiteral("BtnOpen"), QStringLiteral("Открыть"));
    addFileButton_ = ui::makeToolButton(bar, QStringLiteral("BtnInsertRecord"), QStringLiteral("Добавить"));
    deleteFileButton_ = ui::makeToolButton(bar, QStringLiteral("BtnDelete"), QStringLiteral("Удалить"));
    layout->addWidget(bar);

    auto* inputs = new QFormLayout;
    fileTypeBox_ = inTabOrder(ui::named(new QComboBox, "TYPES_NAME"));
    fileTypeBox_->setEditable(true);
    // The three entries are only suggestions, since another type can be typed. NoInsert keeps
    // Enter from adding typed text to the list.
    fileTypeBox_->setInsertPolicy(QComboBox::NoInsert);
    fileTypeBox_->addItems({QStringLiteral("Положение о защите персональных данных"),
                            QStringLiteral("Положение по оплате труда"),
                            QStringLiteral("Правила внутреннего трудового распорядка")});
    fileTypeBox_->lineEdit()->setMaxLength(255);
    // Adding items to the empty box made the first one current. Without this reset the type would
    // start as the first suggestion and could be stored without having been chosen.
    fileTypeBox_->setCurrentIndex(-1);
    inputs->addRow(QStringLiteral("Тип"), fileTypeBox_);
    filePathEdit_ = inTabOrder(ui::named(new QLineEdit, "FILENAME"));
    filePathButton_ = ui::named(new QToolButton, "FILENAMEButton");
    filePathButton_->setText(QStringLiteral("..."));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(filePathEdit_, 1);
    pathRow->addWidget(filePathButton_);
    inputs->addRow(QStringLiteral("Файл"), pathRow);
    fileCommentEdit_ = inTabOrder(ui::named(new QPlainTextEdit, "COMMENTS"));
    fileCommentEdit_->setFixedHeight(56);
    // By default Tab types a tab character into a QPlainTextEdit, which would trap keyboard users
    // in the comment.
    fileCommentEdit_->setTabChangesFocus(true);
    limitLength(fileCommentEdit_, 500);
    inputs->addRow(QStringLiteral("Комментарий"), fileCommentEdit_);
    layout->addLayout(inputs);

    filesGrid_ = new ui::FilterGrid(page);
    filesGrid_->setObjectName(QStringLiteral("cxGrid2"));
    filesGrid_->setFilterRowVisible(false);
    // SH is the template mark: deleteFile() turns away rows where it is 1.
    filesGrid_->setColumns({{QStringLiteral("TYPES_NAME"), QStringLiteral("Тип")},
                            {QStringLiteral("COMMENTS"), QStringLiteral("Примечание")},
                            {QStringLiteral("SH"), QStringLiteral("Шаблон"), ui::FilterGrid::Kind::Check}});
    layout->addWidget(filesGrid_, 1);

    connect(filePathButton_, &QToolButton::clicked, this, guard([this] { browseForFile(); }));
    connect(addFileButton_, &QToolButton::clicked, this, guard([this] { addFile(); }));
    connect(deleteFileButton_, &QToolButton::clicked, this, guard([this] { deleteFile(); }));
    connect(openFileButton_, &QToolButton::clicked, this, guard([this] { openFile(); }));
    connect(filesGrid_, &ui::FilterGrid::activated, this, guard([this] { openFile(); }));
    return page;
}

void OrganizationCard::browseForFile() {
    const QString path = chooseFileToAdd();
    // An empty path means no file was chosen; a path already typed then stays.
    if (!path.isEmpty()) filePathEdit_->setText(path);
}

// The input passes two checks before the database is touched: checkFileToAdd() yields a code with
// its own message, unstorableFileInput() yields a text that is empty when all is well. The type is
// read from the box as text, so typed and suggested types are treated alike.
void OrganizationCard::addFile() {
    const QString path = filePathEdit_->text();
    const FileAddCheck check = checkFileToAdd(orgId_, path, fileTypeBox_->currentText());
    if (check != FileAddCheck::Ok) {
        showMessage(fileAddCheckMessage(check));
        return;
    }
    // A failed add keeps the inputs, so that one can be corrected.
    const QString comment = fileCommentEdit_->toPlainText();
    const QString unstorable = unstorableFileInput(path, fileTypeBox_->currentText(), comment);
    if (!unstorable.isEmpty()) {
        showMessage(QStringLiteral("Не удалось сохранить!\n") + unstorable);
        return;
    }
    // The error is handled here so that the message can say the file was not saved, and so that
    // the method returns before the inputs are cleared below.
    try {
        addOrgFile(db(), orgId_, fileTypeBox_->currentText(), path, comment);
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()));
        showMessage(QStringLiteral("Не удалось сохранить!\n") + QString::fromUtf8(e.what()));
        return;
    }
    loadCardLists();
    filePathEdit_->clear();
    fileTypeBox_->setCurrentText(QString());
    fileCommentEdit_->clear();
}

void OrganizationCard::deleteFile() {
    const db::Row* row = filesGrid_->currentRow();
    if (!row) return;
    if ((*row)[u"SH"].toInt() == 1) {
        showMessage(QStringLiteral("Шаблоны удалить нельзя!"));
        return;
    }
    // The id is copied before the question is asked, so the row pointer is not used again after
    // the dialog or after the lists are reloaded.
    const int id = (*row)[u"ID"].toInt();
    if (!askToDelete(QStringLiteral("Удалить файл?"))) return;
    try {
        deleteOrgFile(db(), id);
    } catch (const TemplateDeletionRefused&) {
        showMessage(QStringLiteral("Шаблоны удалить нельзя!"));
    }
    loadCardLists();
}

// Works on a copy: the stored content is written to the chosen path and that file is opened. Edits
// made there do not return to the database through this method.
void OrganizationCard::openFile() {
    const db::Row* row = filesGrid_->currentRow();
    if (!row) return;
    const int id = (*row)[u"ID"].toInt();
    // The id and the file name are both read from the row before the dialog opens. The content is
    // loaded only once a path is known, so cancelling costs no read of the file data.
    const QString path = chooseWhereToSave(proposedSaveName((*row)[u"FILENAME"].toString()));
    if (path.isEmpty()) return;
    writeFileContent(path, loadOrgFileData(db(), id));
    openInApplication(path);
}

}  // namespace vdm::orgs
