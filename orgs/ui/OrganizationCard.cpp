#include "orgs/ui/OrganizationCard.h"

#include "common/data/SaveRule.h"
#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"
#include "orgs/data/DaDataAnswer.h"
#include "orgs/data/DocumentNameForm.h"
#include "orgs/data/ModuleState.h"
#include "orgs/data/MultiLineText.h"
#include "orgs/data/OrgCaptions.h"
#include "orgs/data/OrgFiles.h"
#include "orgs/ui/CardControls.h"
#include "orgs/ui/DaDataLoadWindow.h"
#include "orgs/ui/MoneyField.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vdm::orgs {
namespace {

const QString kNotSavedYet = QStringLiteral("Для продолжения необходимо нажать \"Сохранить\"!");

int maxLengthFor(const char* column, int maxLength) {
    const OrgColumn* c = orgCardColumn(QString::fromLatin1(column));
    return c && c->size > 0 ? std::min(maxLength, c->size) : maxLength;
}

QString indexed(const char* stem, size_t i) { return QString::fromLatin1(stem).arg(i + 1); }

}  // namespace

OrganizationCard::OrganizationCard(OrgsWindows& windows)
    : ModuleWindow(QStringLiteral("Form2"), QStringLiteral("Организация")),
      windows_(windows),
      enterKeys_(new EnterKeys(this)) {
    setEscapeCloses(false);  // Escape would throw away what was typed; "Закрыть" closes
    chooseFileToAdd = [this] { return QFileDialog::getOpenFileName(this); };
    chooseWhereToSave = [this](const QString& name) { return QFileDialog::getSaveFileName(this, QString(), name); };
    openInApplication = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    auto* bar = new QToolBar(this);
    saveButton = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Сохранить"));
    saveAndCloseButton =
        ui::makeToolButton(bar, QStringLiteral("RzToolButton4"), QStringLiteral("Сохранить и закрыть"));
    loadByInnButton = ui::makeToolButton(bar, QStringLiteral("BtnImport"), QStringLiteral("Загрузить данные по ИНН"));
    closeButton = ui::makeToolButton(bar, QStringLiteral("BitBtn2"), QStringLiteral("Закрыть"));

    pages = ui::named(new QTabWidget(this), "RzPageControl1");
    pages->addTab(buildRequisitesTab(), QStringLiteral("Реквизиты"));
    pages->addTab(buildSignaturesTab(), QStringLiteral("Должности и подписи"));
    pages->addTab(buildAllowancesTab(), QStringLiteral("Район. коэффициент/Надбавки"));
    pages->addTab(buildFilesTab(), QStringLiteral("Локальные нормативные акты"));
    pages->addTab(buildAcquaintanceTab(), QStringLiteral("Лист ознакомления"));
    pages->addTab(buildClearanceTab(), QStringLiteral("Обходной лист"));
    pages->addTab(buildTariffTab(), QStringLiteral("Тарификация"));
    pages->addTab(buildMilitaryTab(), QStringLiteral("Воинский учет"));
    for (int i = 0; i < pages->count(); ++i) pages->widget(i)->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(pages, 1);
    resize(1320, 780);

    for (qsizetype i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    registerEnterKeys();
    connectLeaveRules();

    connect(saveButton, &QToolButton::clicked, this, guard([this] { Save(); }));
    connect(saveAndCloseButton, &QToolButton::clicked, this, guard([this] { saveAndClose(); }));
    connect(loadByInnButton, &QToolButton::clicked, this, guard([this] { loadFromDaData(); }));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) { guarded([&] { pageChanged(index); }); });
}

OrganizationCard::~OrganizationCard() = default;

QWidget* OrganizationCard::textControl(const QString& column) const { return textControls_.value(column.toUpper()); }

QLineEdit* OrganizationCard::textField(const char* name, const char* column, int maxLength) {
    auto* field = inTabOrder(ui::named(new QLineEdit(this), name));
    limitLength(field, maxLengthFor(column, maxLength));
    textControls_.insert(QString::fromLatin1(column), field);
    return field;
}

QPlainTextEdit* OrganizationCard::memoField(const char* name, const char* column, int maxLength) {
    auto* memo = inTabOrder(ui::named(new QPlainTextEdit(this), name));
    memo->setTabChangesFocus(true);
    if (maxLength > 0) limitLength(memo, maxLengthFor(column, maxLength));
    textControls_.insert(QString::fromLatin1(column), memo);
    return memo;
}

QComboBox* OrganizationCard::insurerCodeBox(const char* name, const char* column) {
    auto* box = inTabOrder(ui::named(new QComboBox(this), name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("ИП01"), QStringLiteral("ИП02"), QStringLiteral("ФЛ01"), QStringLiteral("ФЛ02"),
                   QStringLiteral("ФЛ03"), QStringLiteral("ФЛ04"), QStringLiteral("ФЛ05"), QStringLiteral("ФЛ06"),
                   QStringLiteral("ФЛ07")});
    box->lineEdit()->setMaxLength(maxLengthFor(column, 32767));
    box->setCurrentIndex(-1);
    textControls_.insert(QString::fromLatin1(column), box);
    return box;
}

void OrganizationCard::registerEnterKeys() {
    for (const char* column :
         {"FULL_NAME",    "JUR_ADR",   "FACT_ADR",      "TEL",           "FAX",          "EMAIL",
          "OKPO",         "INN",       "KPP",           "OGNR",          "OKATO",        "OKOPF",
          "OKFS",         "OKVD",      "PFR_NUM_ORG",   "OKVD_OTHER",    "BANK",         "RS",
          "KS",           "BIK",       "CODE_PFR",      "OKOGU",         "PFULL_NAME",   "POKPO",
          "PINN",         "PKPP",      "POGNR",         "POKFS",         "POKVD",        "PPFR_NUM_ORG",
          "POKOGU",       "DOLJN_RUK", "DOLJN_RUK_ROD", "FIO_RUK",       "FIO_RUK_FULL", "FIO_RUK_ROD",
          "DOLJN_KADR",   "FIO_KADR",  "FIO_KADR_FULL", "DOLJN_RUK_DAT", "FIO_RUK_DAT",  "FIO_KADR_DAT",
          "FIO_KADR_ROD", "DOLJN_VUR", "INICIAL_VUR",   "FIO_VUR",       "FIO_ROD_VUR",  "FIO_DAT_VUR",
          "TAB_POD_OTVET"})
        enterKeys_->moveToNext(textControl(QString::fromLatin1(column)));
    // From the names on to the contacts, from the contacts on to the codes.
    enterKeys_->moveTo(shortNameEdit, legalAddressEdit);
    enterKeys_->moveTo(predecessorShortNameEdit, legalAddressEdit);
    enterKeys_->moveTo(timesheetPersonnelHeadEdit, legalAddressEdit);
    enterKeys_->moveTo(websiteEdit, okpoEdit);
}

void OrganizationCard::connectLeaveRules() {
    auto fillIfEmpty = [](QWidget* target, QWidget* source) {
        if (controlText(target).isEmpty()) setControlText(target, controlText(source));
    };
    // E1: the short name, when empty, takes the full name.
    for (QWidget* field :
         std::initializer_list<QWidget*>{fullNameEdit, predecessorFullNameEdit, timesheetResponsibleEdit})
        onFocusLeave(field, [=, this] { fillIfEmpty(shortNameEdit, fullNameEdit); });
    // E15: the head's position in the genitive.
    onFocusLeave(headPositionEdit, [=, this] { fillIfEmpty(headPositionGenitiveEdit, headPositionEdit); });
    // E16: the head's full names, only while both are empty.
    onFocusLeave(headInitialsEdit, [this] {
        if (!headFullNameEdit->text().isEmpty() || !headFullNameGenitiveEdit->text().isEmpty()) return;
        headFullNameEdit->setText(headInitialsEdit->text());
        headFullNameGenitiveEdit->setText(headInitialsEdit->text());
    });
    // E17: the chief accountant's full name.
    onFocusLeave(accountantInitialsEdit, [=, this] { fillIfEmpty(accountantFullNameEdit, accountantInitialsEdit); });
    // E19: the personnel officer's full name.
    for (QWidget* field : std::initializer_list<QWidget*>{personnelInitialsEdit, militaryOfficerInitialsEdit})
        onFocusLeave(field, [=, this] { fillIfEmpty(personnelFullNameEdit, personnelInitialsEdit); });
}

db::Database& OrganizationCard::db() { return windows_.list->db(); }

void OrganizationCard::FormShow() {
    pages->setCurrentIndex(0);
    fillAllowanceLists();
    resetInputs();
    loaded_.reset();
    if (CardMode == Mode::ExistingOrganization) {
        registerTemplates(db(), EditedOrgID, hostFolder());
        loaded_ = loadOrganization(db(), EditedOrgID);
        if (loaded_) showRecord(*loaded_);
    }
    LoadCardLists();
    loadedNameForm_ = readFullOrgNameMode(db());
    showNameForm(loadedNameForm_);
    fullNameEdit->setFocus();
}

void OrganizationCard::resetInputs() {
    for (QWidget* control : std::as_const(textControls_)) setControlText(control, QString());
    for (QCheckBox* box : allowanceChecks) box->setChecked(false);
    for (QCheckBox* box : percentOfSalaryChecks) box->setChecked(false);
    for (QComboBox* list : allowanceLists) list->setCurrentIndex(-1);
    for (QComboBox* list : tariffLists) list->setCurrentIndex(-1);
    regionalCoefficientField->setValue({0, 2});
    for (MoneyField* sum : allowanceSums) sum->setValue({0, 2});
    for (QSpinBox* count : militaryNeedCounts) count->setValue(0);
    legalEntityRadio->setChecked(true);
    fullNameFormRadio->setChecked(false);
    // The inputs of the list tabs start empty for every organisation.
    fileTypeBox->setCurrentText(QString());
    filePathEdit->clear();
    fileCommentEdit->clear();
    documentNameEdit->clear();
    signerDepartmentBox->setCurrentText(QString());
    signerNameEdit->clear();
    signerShortNameEdit->clear();
    signerPositionBox->clear();
    chosenSignerId_ = 0;
}

void OrganizationCard::showRecord(const OrgRecord& record) {
    for (auto it = textControls_.cbegin(); it != textControls_.cend(); ++it)
        showStoredText(it.value(), record.text(it.key()));
    regionalCoefficientField->setValue(record.money(QStringLiteral("RAION_COFF")));
    for (size_t i = 0; i < 5; ++i) {
        const int allowance = record.integer(indexed("N%1", i));
        allowanceChecks[i]->setChecked(allowance >= 1);
        chooseItemWithValue(allowanceLists[i], allowance >= 1 ? allowance : -1);
        percentOfSalaryChecks[i]->setChecked(record.integer(indexed("NTYPE%1", i)) == 1);
        allowanceSums[i]->setValue(record.money(indexed("N%1_SUMM", i)));
    }
    for (size_t j = 0; j < 9; ++j) {
        const int supplement = record.integer(indexed("T%1", j));
        if (supplement > 0)
            chooseItemWithValue(tariffLists[j], supplement);
        else
            tariffLists[j]->setCurrentIndex(-1);
    }
    (record.integer(QStringLiteral("ORG_TYPE")) == 1 ? entrepreneurRadio : legalEntityRadio)->setChecked(true);
    const char* counts[] = {"COUNT_RUK", "COUNT_SPEC", "COUNT_SLUG", "COUNT_RAB", "COUNT_DRIVE"};
    for (size_t i = 0; i < 5; ++i) militaryNeedCounts[i]->setValue(record.integer(QString::fromLatin1(counts[i])));
}

OrgRecord OrganizationCard::recordFromControls() const {
    OrgRecord record;
    for (auto it = textControls_.cbegin(); it != textControls_.cend(); ++it) {
        QString text = controlText(it.value());
        if (loaded_ && qobject_cast<const QPlainTextEdit*>(it.value()))
            text = multiLineTextToStore(text, loaded_->text(it.key()));
        record.set(it.key(), text);
    }
    record.set(QStringLiteral("RAION_COFF"), regionalCoefficientField->value());
    for (size_t i = 0; i < 5; ++i) {
        const int allowance = allowanceChecks[i]->isChecked() ? chosenValue(allowanceLists[i]) : 0;
        record.set(indexed("N%1", i), allowance);
        record.set(indexed("NTYPE%1", i), percentOfSalaryChecks[i]->isChecked() ? 1 : 0);
        record.set(indexed("N%1_SUMM", i), allowanceSums[i]->value());
    }
    // A supplement without a choice is not written: NULL in a new row, the
    // stored value in an existing one.
    for (size_t j = 0; j < 9; ++j) {
        if (tariffLists[j]->currentIndex() >= 0) record.set(indexed("T%1", j), chosenValue(tariffLists[j]));
    }
    const char* counts[] = {"COUNT_RUK", "COUNT_SPEC", "COUNT_SLUG", "COUNT_RAB", "COUNT_DRIVE"};
    for (size_t i = 0; i < 5; ++i) record.set(QString::fromLatin1(counts[i]), militaryNeedCounts[i]->value());
    record.set(QStringLiteral("ORG_TYPE"), entrepreneurRadio->isChecked() ? 1 : 0);
    return record;
}

void OrganizationCard::showNameForm(int mode) {
    if (mode == 1)
        chooseNameForm(true);
    else if (mode == 0)
        chooseNameForm(false);
}

void OrganizationCard::chooseNameForm(bool fullName) {
    fullNameFormRadio->setChecked(fullName);
    shortNameFormRadio->setChecked(!fullName);
}

bool OrganizationCard::Save() {
    if (fullNameEdit->toPlainText().isEmpty()) {
        showMessage(QStringLiteral("Введите полное наименование организации!"));
        fullNameEdit->setFocus();
        return false;
    }
    const int nameForm = fullNameFormRadio->isChecked()    ? 1
                         : shortNameFormRadio->isChecked() ? 0
                                                           : moduleState().FullOrgNameMode;
    const bool isNew = CardMode == Mode::NewOrganization;
    OrgSave save;
    save.orgId = isNew ? 0 : EditedOrgID;
    save.fields = recordFromControls();
    if (!isNew) save.loaded = loaded_;
    save.fullOrgNameMode = nameForm;
    save.loadedFullOrgNameMode = isNew ? -1 : loadedNameForm_;

    OrgSaved saved;
    try {
        saved = saveOrganization(db(), save);
    } catch (const db::DbError& error) {
        logError(error.message());
        showMessage(QStringLiteral("Во время сохранения возникли ошибки! Изменения отменены!\n") +
                    data::saveErrorText(error, db().settings().lockTimeoutSeconds));
        return false;
    }
    switch (saved.result.status) {
        case data::SaveStatus::Saved:
            break;
        case data::SaveStatus::Gone:
            showMessage(
                QStringLiteral("Пока карточка была открыта, другой пользователь удалил эту организацию. "
                               "Изменения не сохранены!"));
            return false;
        case data::SaveStatus::Refused: {
            // The user's typing stays; fields the user did not change show
            // the other user's values, and the next save writes the user's.
            OrgRecord shown;
            for (const data::EditedField& f :
                 data::afterRefusal(orgCardFields(loaded_.value_or(OrgRecord()), save.fields), saved.result))
                shown.set(f.column, f.typed);
            loaded_ = saved.stored;
            showRecord(shown);
            showMessage(QStringLiteral("Данные организации не сохранены!\n") + data::refusalMessage(saved.result));
            return false;
        }
    }

    moduleState().FullOrgNameMode = nameForm;
    loadedNameForm_ = nameForm;
    EditedOrgID = saved.orgId;
    loaded_ = saved.stored;
    // The row as it stands now: ours, and another user's values in the fields we left alone.
    showRecord(*loaded_);
    windows_.list->ReloadList();
    windows_.list->grid->selectWhere(QStringLiteral("ID"), saved.orgId);
    if (isNew) {
        registerTemplates(db(), EditedOrgID, hostFolder());
        CardMode = Mode::ExistingOrganization;
    }
    LoadCardLists();
    showMessage(QStringLiteral("Данные сохранены!"));
    return true;
}

void OrganizationCard::saveAndClose() {
    if (Save()) accept();
}

void OrganizationCard::pageChanged(int index) {
    if (index == 4 && EditedOrgID == 0) {
        pages->setCurrentIndex(0);
        showMessage(kNotSavedYet);
        return;
    }
    if (windows_.list->connection.isConnected()) LoadDepartments();
}

void OrganizationCard::loadFromDaData() {
    DaDataLoadWindow& window = *windows_.daDataWindow;
    window.INNSTR->setText(innEdit->text());
    window.showModal();
    const db::Row* row = window.Loaded ? window.acceptedRow() : nullptr;
    if (!row) return;
    QStringList shortened;
    for (const CardValue& value : partyValuesForCard(*row)) {
        showStoredText(textControl(value.column), value.text);
        if (!value.shortened.isEmpty()) shortened << value.shortened;
    }
    if (controlText(shortNameEdit).isEmpty()) {
        const CardValue shortName = fitToOrgColumn(QStringLiteral("SMALL_NAME"), controlText(fullNameEdit));
        showStoredText(shortNameEdit, shortName.text);
        if (!shortName.shortened.isEmpty()) shortened << shortName.shortened;
    }
    if (!shortened.isEmpty()) showMessage(shortenedValuesMessage(shortened));
}

void OrganizationCard::showHelp(const QString& topic) { windows_.list->ShowHelpTopic(topic); }

void OrganizationCard::showMessage(const QString& text) { windows_.messageWindow->showMessage(text); }

bool OrganizationCard::askToDelete(const QString& question) {
    return windows_.questionWindow->ask(QStringLiteral("Подтверждение удаления"), question);
}

bool OrganizationCard::refuseWhileUnsaved() {
    if (EditedOrgID != 0) return false;
    showMessage(kNotSavedYet);
    return true;
}

}  // namespace vdm::orgs
