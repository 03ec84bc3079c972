// The card's tabs "Лист ознакомления" (documents employees are acquainted
// with) and "Обходной лист" (who signs an employee's clearance sheet), and
// the reloading of the card's three lists.

#include "orgs/ui/OrganizationCard.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "orgs/data/OrgFiles.h"
#include "orgs/data/OrgLists.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsWindows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vdm::orgs {
namespace {

QComboBox* editableBox(const char* name, int maxLength) {
    auto* box = ui::named(new QComboBox, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(maxLength);
    return box;
}

}  // namespace

QWidget* OrganizationCard::buildAcquaintanceTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    addDocumentButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton7"), QStringLiteral("Добавить"));
    replaceDocumentButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton9"), QStringLiteral("Заменить"));
    deleteDocumentButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton8"), QStringLiteral("Удалить"));
    layout->addWidget(bar);
    auto* inputs = new QFormLayout;
    documentNameEdit = inTabOrder(ui::named(new QLineEdit, "NAME_DOC"));
    documentNameEdit->setMaxLength(1000);
    inputs->addRow(QStringLiteral("Наименование документа"), documentNameEdit);
    layout->addLayout(inputs);
    documentsGrid = new ui::FilterGrid(page);
    documentsGrid->setObjectName(QStringLiteral("cxGrid3"));
    documentsGrid->setFilterRowVisible(false);
    documentsGrid->setColumns({{QStringLiteral("NAME_DOC"), QStringLiteral("Наименование документа")}});
    layout->addWidget(documentsGrid, 1);

    connect(addDocumentButton, &QToolButton::clicked, this, guard([this] { addDocument(); }));
    connect(replaceDocumentButton, &QToolButton::clicked, this, guard([this] { replaceDocument(); }));
    connect(deleteDocumentButton, &QToolButton::clicked, this, guard([this] { deleteDocument(); }));
    connect(documentsGrid->view(), &QTableView::clicked, this, guard([this] { takeDocumentName(); }));
    return page;
}

QWidget* OrganizationCard::buildClearanceTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    addSignerButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Добавить"));
    deleteSignerButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton2"), QStringLiteral("Удалить"));
    layout->addWidget(bar);
    auto* inputs = new QFormLayout;
    signerDepartmentBox = inTabOrder(editableBox("PODRAZD", 500));
    inputs->addRow(QStringLiteral("Подразделение"), signerDepartmentBox);
    signerNameEdit = inTabOrder(ui::named(new QLineEdit, "FIO"));
    signerNameEdit->setMaxLength(250);
    signerPickButton = ui::named(new QToolButton, "FIOButton");
    signerPickButton->setText(QStringLiteral("..."));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(signerNameEdit, 1);
    nameRow->addWidget(signerPickButton);
    inputs->addRow(QStringLiteral("ФИО"), nameRow);
    signerShortNameEdit = inTabOrder(ui::named(new QLineEdit, "FIO_SHORT"));
    signerShortNameEdit->setMaxLength(100);
    inputs->addRow(QStringLiteral("Фамилия инициалы"), signerShortNameEdit);
    signerPositionBox = inTabOrder(editableBox("DOLJN", 250));
    inputs->addRow(QStringLiteral("Должность"), signerPositionBox);
    layout->addLayout(inputs);
    signersGrid = new ui::FilterGrid(page);
    signersGrid->setObjectName(QStringLiteral("cxGrid4"));
    signersGrid->setFilterRowVisible(false);
    signersGrid->setColumns({{QStringLiteral("PODRAZD"), QStringLiteral("Подразделение")},
                             {QStringLiteral("FIO"), QStringLiteral("ФИО")},
                             {QStringLiteral("FIO_SHORT"), QStringLiteral("Фамилия инициалы")},
                             {QStringLiteral("DOLJN"), QStringLiteral("Должность")}});
    layout->addWidget(signersGrid, 1);

    connect(signerPickButton, &QToolButton::clicked, this, guard([this] { pickSigner(); }));
    connect(addSignerButton, &QToolButton::clicked, this, guard([this] { addSigner(); }));
    connect(deleteSignerButton, &QToolButton::clicked, this, guard([this] { deleteSigner(); }));
    return page;
}

void OrganizationCard::LoadCardLists() {
    filesGrid->setRows(loadOrgFiles(db(), EditedOrgID));
    signersGrid->setRows(loadClearanceSheet(db(), EditedOrgID));
    documentsGrid->setRows(loadAcquaintanceList(db(), EditedOrgID));
}

void OrganizationCard::LoadDepartments() {
    const QString typed = signerDepartmentBox->currentText();
    signerDepartmentBox->clear();
    signerDepartmentBox->addItems(loadDepartments(db(), EditedOrgID));
    signerDepartmentBox->setCurrentText(typed);
}

void OrganizationCard::addDocument() {
    if (refuseWhileUnsaved()) return;
    addAcquaintanceDocument(db(), EditedOrgID, documentNameEdit->text());
    LoadCardLists();
    documentNameEdit->clear();
}

void OrganizationCard::replaceDocument() {
    const db::Row* row = documentsGrid->currentRow();
    if (!row || refuseWhileUnsaved()) return;
    renameAcquaintanceDocument(db(), (*row)[u"ID"].toInt(), documentNameEdit->text());
    LoadCardLists();
    documentNameEdit->clear();
}

void OrganizationCard::deleteDocument() {
    const db::Row* row = documentsGrid->currentRow();
    if (!row) return;
    const int id = (*row)[u"ID"].toInt();
    if (!askToDelete(QStringLiteral("Удалить?"))) return;
    deleteAcquaintanceDocument(db(), id);
    LoadCardLists();
    documentNameEdit->clear();
}

void OrganizationCard::takeDocumentName() {
    if (const db::Row* row = documentsGrid->currentRow()) documentNameEdit->setText((*row)[u"NAME_DOC"].toString());
}

void OrganizationCard::pickSigner() {
    const int person = windows_.employeePicker->pick(EditedOrgID, 1);
    if (person == 0) return;
    chosenSignerId_ = person;
    const std::optional<PersonNames> names = loadPersonNames(db(), person);
    signerNameEdit->setText(names ? names->fullName : QString());
    signerShortNameEdit->setText(names ? names->shortName : QString());
    const QStringList positions = loadCurrentPositions(db(), person);
    signerPositionBox->clear();
    signerPositionBox->addItems(positions);
    signerPositionBox->setCurrentText(positions.value(0));
}

void OrganizationCard::addSigner() {
    if (refuseWhileUnsaved()) return;
    addClearanceSigner(db(), EditedOrgID,
                       {signerDepartmentBox->currentText(), signerPositionBox->currentText(), signerNameEdit->text(),
                        signerShortNameEdit->text()});
    LoadCardLists();
}

void OrganizationCard::deleteSigner() {
    const db::Row* row = signersGrid->currentRow();
    if (!row) return;
    const int id = (*row)[u"ID"].toInt();
    if (!askToDelete(QStringLiteral("Удалить подписанта?"))) return;
    deleteClearanceSigner(db(), id);
    LoadCardLists();
}

}  // namespace vdm::orgs
