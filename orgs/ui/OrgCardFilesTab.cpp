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
    openFileButton = ui::makeToolButton(bar, QStringLiteral("BtnOpen"), QStringLiteral("Открыть"));
    addFileButton = ui::makeToolButton(bar, QStringLiteral("BtnInsertRecord"), QStringLiteral("Добавить"));
    deleteFileButton = ui::makeToolButton(bar, QStringLiteral("BtnDelete"), QStringLiteral("Удалить"));
    layout->addWidget(bar);

    auto* inputs = new QFormLayout;
    fileTypeBox = inTabOrder(ui::named(new QComboBox, "TYPES_NAME"));
    fileTypeBox->setEditable(true);
    fileTypeBox->setInsertPolicy(QComboBox::NoInsert);
    fileTypeBox->addItems({QStringLiteral("Положение о защите персональных данных"),
                           QStringLiteral("Положение по оплате труда"),
                           QStringLiteral("Правила внутреннего трудового распорядка")});
    fileTypeBox->lineEdit()->setMaxLength(255);
    fileTypeBox->setCurrentIndex(-1);
    inputs->addRow(QStringLiteral("Тип"), fileTypeBox);
    filePathEdit = inTabOrder(ui::named(new QLineEdit, "FILENAME"));
    filePathButton = ui::named(new QToolButton, "FILENAMEButton");
    filePathButton->setText(QStringLiteral("..."));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(filePathEdit, 1);
    pathRow->addWidget(filePathButton);
    inputs->addRow(QStringLiteral("Файл"), pathRow);
    fileCommentEdit = inTabOrder(ui::named(new QPlainTextEdit, "COMMENTS"));
    fileCommentEdit->setFixedHeight(56);
    fileCommentEdit->setTabChangesFocus(true);
    limitLength(fileCommentEdit, 500);
    inputs->addRow(QStringLiteral("Комментарий"), fileCommentEdit);
    layout->addLayout(inputs);

    filesGrid = new ui::FilterGrid(page);
    filesGrid->setObjectName(QStringLiteral("cxGrid2"));
    filesGrid->setFilterRowVisible(false);
    filesGrid->setColumns({{QStringLiteral("TYPES_NAME"), QStringLiteral("Тип")},
                           {QStringLiteral("COMMENTS"), QStringLiteral("Примечание")},
                           {QStringLiteral("SH"), QStringLiteral("Шаблон"), ui::FilterGrid::Kind::Check}});
    layout->addWidget(filesGrid, 1);

    connect(filePathButton, &QToolButton::clicked, this, guard([this] { browseForFile(); }));
    connect(addFileButton, &QToolButton::clicked, this, guard([this] { addFile(); }));
    connect(deleteFileButton, &QToolButton::clicked, this, guard([this] { deleteFile(); }));
    connect(openFileButton, &QToolButton::clicked, this, guard([this] { openFile(); }));
    connect(filesGrid, &ui::FilterGrid::activated, this, guard([this] { openFile(); }));
    return page;
}

void OrganizationCard::browseForFile() {
    const QString path = chooseFileToAdd();
    if (!path.isEmpty()) filePathEdit->setText(path);
}

void OrganizationCard::addFile() {
    const QString path = filePathEdit->text();
    const FileAddCheck check = checkFileToAdd(EditedOrgID, path, fileTypeBox->currentText());
    if (check != FileAddCheck::Ok) {
        showMessage(fileAddCheckMessage(check));
        return;
    }
    // A failed add keeps the inputs, so that one can be corrected.
    const QString comment = fileCommentEdit->toPlainText();
    const QString unstorable = unstorableFileInput(path, fileTypeBox->currentText(), comment);
    if (!unstorable.isEmpty()) {
        showMessage(QStringLiteral("Не удалось сохранить!\n") + unstorable);
        return;
    }
    try {
        addOrgFile(db(), EditedOrgID, fileTypeBox->currentText(), path, comment);
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()));
        showMessage(QStringLiteral("Не удалось сохранить!\n") + QString::fromUtf8(e.what()));
        return;
    }
    LoadCardLists();
    filePathEdit->clear();
    fileTypeBox->setCurrentText(QString());
    fileCommentEdit->clear();
}

void OrganizationCard::deleteFile() {
    const db::Row* row = filesGrid->currentRow();
    if (!row) return;
    if ((*row)[u"SH"].toInt() == 1) {
        showMessage(QStringLiteral("Шаблоны удалить нельзя!"));
        return;
    }
    const int id = (*row)[u"ID"].toInt();
    if (!askToDelete(QStringLiteral("Удалить файл?"))) return;
    try {
        deleteOrgFile(db(), id);
    } catch (const TemplateDeletionRefused&) {
        showMessage(QStringLiteral("Шаблоны удалить нельзя!"));
    }
    LoadCardLists();
}

void OrganizationCard::openFile() {
    const db::Row* row = filesGrid->currentRow();
    if (!row) return;
    const int id = (*row)[u"ID"].toInt();
    const QString path = chooseWhereToSave(proposedSaveName((*row)[u"FILENAME"].toString()));
    if (path.isEmpty()) return;
    writeFileContent(path, loadOrgFileData(db(), id));
    openInApplication(path);
}

}  // namespace vdm::orgs
