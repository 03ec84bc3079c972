// The card's tabs "Лист ознакомления" (documents employees are acquainted
// with) and "Обходной лист" (who signs an employee's clearance sheet), and
// the reloading of the card's three lists.

#include "orgs/ui/OrganizationCard.h"

#include "common/frame/ErrorReporter.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "orgs/data/OrgFiles.h"
#include "orgs/data/OrgLists.h"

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

// setEditable(true) has to come first, because lineEdit() returns null for a box that is not
// editable. NoInsert keeps text typed by the user out of the drop-down list.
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
    addDocumentButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton7"), QStringLiteral("Добавить"));
    replaceDocumentButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton9"), QStringLiteral("Заменить"));
    deleteDocumentButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton8"), QStringLiteral("Удалить"));
    layout->addWidget(bar);
    auto* inputs = new QFormLayout;
    documentNameEdit_ = inTabOrder(ui::named(new QLineEdit, "NAME_DOC"));
    documentNameEdit_->setMaxLength(1000);
    inputs->addRow(QStringLiteral("Наименование документа"), documentNameEdit_);
    layout->addLayout(inputs);
    documentsGrid_ = new ui::FilterGrid(page);
    documentsGrid_->setObjectName(QStringLiteral("cxGrid3"));
    documentsGrid_->setFilterRowVisible(false);
    documentsGrid_->setColumns({{QStringLiteral("NAME_DOC"), QStringLiteral("Наименование документа")}});
    layout->addWidget(documentsGrid_, 1);

    connect(addDocumentButton_, &QToolButton::clicked, this, guard([this] { addDocument(); }));
    connect(replaceDocumentButton_, &QToolButton::clicked, this, guard([this] { replaceDocument(); }));
    connect(deleteDocumentButton_, &QToolButton::clicked, this, guard([this] { deleteDocument(); }));
    // A click on a row copies its name into the input, where it can be edited and written back
    // with replaceDocument(). The signal comes from the inner table view and follows mouse clicks,
    // not changes of the current row made by code.
    connect(documentsGrid_->view(), &QTableView::clicked, this, guard([this] { takeDocumentName(); }));
    return page;
}

QWidget* OrganizationCard::buildClearanceTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QToolBar(page);
    addSignerButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton1"), QStringLiteral("Добавить"));
    deleteSignerButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton2"), QStringLiteral("Удалить"));
    layout->addWidget(bar);
    auto* inputs = new QFormLayout;
    // The limits of the inputs differ by field: 500 characters for the department, 250 for the
    // full name and the position, 100 for the short name. Both boxes take free text, so a
    // department or position outside the offered list can be entered.
    signerDepartmentBox_ = inTabOrder(editableBox("PODRAZD", 500));
    inputs->addRow(QStringLiteral("Подразделение"), signerDepartmentBox_);
    signerNameEdit_ = inTabOrder(ui::named(new QLineEdit, "FIO"));
    signerNameEdit_->setMaxLength(250);
    signerPickButton_ = ui::named(new QToolButton, "FIOButton");
    signerPickButton_->setText(QStringLiteral("..."));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(signerNameEdit_, 1);
    nameRow->addWidget(signerPickButton_);
    inputs->addRow(QStringLiteral("ФИО"), nameRow);
    signerShortNameEdit_ = inTabOrder(ui::named(new QLineEdit, "FIO_SHORT"));
    signerShortNameEdit_->setMaxLength(100);
    inputs->addRow(QStringLiteral("Фамилия инициалы"), signerShortNameEdit_);
    signerPositionBox_ = inTabOrder(editableBox("DOLJN", 250));
    inputs->addRow(QStringLiteral("Должность"), signerPositionBox_);
    layout->addLayout(inputs);
    signersGrid_ = new ui::FilterGrid(page);
    signersGrid_->setObjectName(QStringLiteral("cxGrid4"));
    signersGrid_->setFilterRowVisible(false);
    signersGrid_->setColumns({{QStringLiteral("PODRAZD"), QStringLiteral("Подразделение")},
                              {QStringLiteral("FIO"), QStringLiteral("ФИО")},
                              {QStringLiteral("FIO_SHORT"), QStringLiteral("Фамилия инициалы")},
                              {QStringLiteral("DOLJN"), QStringLiteral("Должность")}});
    layout->addWidget(signersGrid_, 1);

    connect(signerPickButton_, &QToolButton::clicked, this, guard([this] { pickSigner(); }));
    connect(addSignerButton_, &QToolButton::clicked, this, guard([this] { addSigner(); }));
    connect(deleteSignerButton_, &QToolButton::clicked, this, guard([this] { deleteSigner(); }));
    return page;
}

// Reloads all three grids, whichever list was changed, so each handler can end with the same call.
// Handlers take what they need from currentRow() before calling this, because the rows are
// replaced here.
void OrganizationCard::loadCardLists() {
    filesGrid_->setRows(loadOrgFiles(db(), orgId_));
    signersGrid_->setRows(loadClearanceSheet(db(), orgId_));
    documentsGrid_->setRows(loadAcquaintanceList(db(), orgId_));
}

// Refreshes the offered departments without losing the input. Clearing an editable box also
// empties its text, and adding items then selects the first one, so the text is saved before and
// put back after. A typed department that is not among the loaded ones therefore survives.
void OrganizationCard::loadDepartments() {
    const QString typed = signerDepartmentBox_->currentText();
    signerDepartmentBox_->clear();
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the function that reads the database.
    signerDepartmentBox_->addItems(orgs::loadDepartments(db(), orgId_));
    signerDepartmentBox_->setCurrentText(typed);
}

void OrganizationCard::addDocument() {
    if (refuseWhileUnsaved()) return;
    // The input is cleared only after the document has been stored and the lists reloaded. If
    // either step throws, the typed name is still there for another try.
    addAcquaintanceDocument(db(), orgId_, documentNameEdit_->text());
    loadCardLists();
    documentNameEdit_->clear();
}

void OrganizationCard::replaceDocument() {
    const db::Row* row = documentsGrid_->currentRow();
    // The row is tested first, so without a current row the method ends quietly and
    // refuseWhileUnsaved() is not called at all.
    if (!row || refuseWhileUnsaved()) return;
    renameAcquaintanceDocument(db(), (*row)[u"ID"].toInt(), documentNameEdit_->text());
    loadCardLists();
    documentNameEdit_->clear();
}

void OrganizationCard::deleteDocument() {
    const db::Row* row = documentsGrid_->currentRow();
    if (!row) return;
    // As with files, the id is taken before the question, so the row pointer is not needed once
    // the dialog has been shown.
    const int id = (*row)[u"ID"].toInt();
    if (!askToDelete(QStringLiteral("Удалить?"))) return;
    deleteAcquaintanceDocument(db(), id);
    loadCardLists();
    documentNameEdit_->clear();
}

void OrganizationCard::takeDocumentName() {
    if (const db::Row* row = documentsGrid_->currentRow()) documentNameEdit_->setText((*row)[u"NAME_DOC"].toString());
}

// Fills the signer inputs from a picked employee; closing the picker without a choice leaves them
// as they were. Nothing is stored here: the values can still be edited, and addSigner() stores
// what the inputs then hold.
void OrganizationCard::pickSigner() {
    const auto chosen = employeePicker_->pick({orgId_, ui::EmployeePicker::Offer::Employees});
    if (!chosen) return;
    const int person = chosen->id;
    chosenSignerId_ = person;
    const std::optional<PersonNames> names = loadPersonNames(db(), person);
    // When no names are found both inputs are emptied, so that the name of an earlier signer does
    // not stay beside the newly picked person.
    signerNameEdit_->setText(names ? names->fullName : QString());
    signerShortNameEdit_->setText(names ? names->shortName : QString());
    const QStringList positions = loadCurrentPositions(db(), person);
    signerPositionBox_->clear();
    signerPositionBox_->addItems(positions);
    // value(0) gives an empty string for an empty list, where at(0) would be out of range. With
    // two current positions the first is shown and the second stays available in the drop-down
    // list.
    signerPositionBox_->setCurrentText(positions.value(0));
}

void OrganizationCard::addSigner() {
    if (refuseWhileUnsaved()) return;
    // The values go in the order department, position, full name, short name, which is not the
    // order on the form, where the position comes last. All four may be plain strings to the
    // compiler, so a swap could go unnoticed. The inputs stay filled afterwards, unlike those of
    // addDocument().
    addClearanceSigner(db(), orgId_,
                       {signerDepartmentBox_->currentText(), signerPositionBox_->currentText(), signerNameEdit_->text(),
                        signerShortNameEdit_->text()});
    loadCardLists();
}

void OrganizationCard::deleteSigner() {
    const db::Row* row = signersGrid_->currentRow();
    if (!row) return;
    // Read before the question for the same reason as in deleteDocument(): after the dialog only
    // the id is used.
    const int id = (*row)[u"ID"].toInt();
    if (!askToDelete(QStringLiteral("Удалить подписанта?"))) return;
    deleteClearanceSigner(db(), id);
    loadCardLists();
}

}  // namespace vdm::orgs
