/*
 * Runs the organisation card from opening to saving, with one window object reused for showing
 * after showing. The constructor builds the tabs, whose helpers enter each text control in a map
 * from ORGS column to control; loading, saving and the Enter keys all go through that map. A
 * showing starts with prepare(), which only sets the state, and prepareToShow() then empties the
 * inputs and loads the row. save() gathers the controls into a record and passes it on together
 * with the row as last read, so that another user's changes can be noticed. orgId_, isNew_,
 * loaded_ and savedId_ carry the state between these steps.
 */
#include "orgs/ui/OrganizationCard.h"

#include "common/data/SaveRule.h"
#include "common/db/DbError.h"
#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"
#include "common/frame/RunContext.h"
#include "common/ui/EmployeePicker.h"
#include "common/ui/FilterGrid.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/ReferencePicker.h"
#include "orgs/data/ApiData.h"
#include "orgs/data/DaDataAnswer.h"
#include "orgs/data/DocumentNameForm.h"
#include "orgs/data/ModuleState.h"
#include "orgs/data/MultiLineText.h"
#include "orgs/data/OrgCaptions.h"
#include "orgs/data/OrgFiles.h"
#include "orgs/ui/CardControls.h"
#include "orgs/ui/DaDataLoadWindow.h"
#include "orgs/ui/MoneyField.h"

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

// The smaller of the caller's limit and the column's size: 250 asked for a column of 200 gives
// 200, for a column of 300 it stays 250. An unknown column, or one without a positive size, leaves
// the caller's limit.
int maxLengthFor(const char* column, int maxLength) {
    const OrgColumn* c = orgCardColumn(QString::fromLatin1(column));
    return c && c->size > 0 ? std::min(maxLength, c->size) : maxLength;
}

// Turns a zero-based array index into a column name counted from one: "N%1_SUMM" with 0 gives
// N1_SUMM, with 4 gives N5_SUMM.
QString indexed(const char* stem, size_t i) { return QString::fromLatin1(stem).arg(i + 1); }

}  // namespace

// The order of the body matters: the tabs create the controls, and only then can the tab order,
// the Enter keys and the leave rules refer to them. The context and the API keys are held by
// reference and must outlive the card.
OrganizationCard::OrganizationCard(RunContext& context, ui::MessageWindow& messages, const ApiKeys& apiKeys,
                                   std::function<void(int orgId)> saved)
    : ModuleWindow(QStringLiteral("Form2"), QStringLiteral("Организация")),
      context_(context),
      apiKeys_(apiKeys),
      saved_(std::move(saved)),
      enterKeys_(new EnterKeys(this)) {
    setEscapeCloses(false);  // Escape would throw away what was typed; "Закрыть" closes
    chooseFileToAdd = [this] { return QFileDialog::getOpenFileName(this); };
    chooseWhereToSave = [this](const QString& name) { return QFileDialog::getSaveFileName(this, QString(), name); };
    // fromLocalFile is needed because a bare path such as C:\a.doc, read as a URL, would take the
    // drive letter for a scheme.
    openInApplication = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    auto* bar = new QToolBar(this);
    saveButton_ = ui::makeToolButton(bar, QStringLiteral("RzToolButton3"), QStringLiteral("Сохранить"));
    saveAndCloseButton_ =
        ui::makeToolButton(bar, QStringLiteral("RzToolButton4"), QStringLiteral("Сохранить и закрыть"));
    loadByInnButton_ = ui::makeToolButton(bar, QStringLiteral("BtnImport"), QStringLiteral("Загрузить данные по ИНН"));
    closeButton_ = ui::makeToolButton(bar, QStringLiteral("BitBtn2"), QStringLiteral("Закрыть"));

    pages_ = ui::named(new QTabWidget(this), "RzPageControl1");
    // pageChanged knows the pages by position: 0 is this tab and 4 is "Лист ознакомления". A tab
    // inserted or moved here needs the same change there, and it also renumbers the object names
    // given below.
    pages_->addTab(buildRequisitesTab(), QStringLiteral("Реквизиты"));
    pages_->addTab(buildSignaturesTab(), QStringLiteral("Должности и подписи"));
    pages_->addTab(buildAllowancesTab(), QStringLiteral("Район. коэффициент/Надбавки"));
    pages_->addTab(buildFilesTab(), QStringLiteral("Локальные нормативные акты"));
    pages_->addTab(buildAcquaintanceTab(), QStringLiteral("Лист ознакомления"));
    pages_->addTab(buildClearanceTab(), QStringLiteral("Обходной лист"));
    pages_->addTab(buildTariffTab(), QStringLiteral("Тарификация"));
    pages_->addTab(buildMilitaryTab(), QStringLiteral("Воинский учет"));
    for (int i = 0; i < pages_->count(); ++i) pages_->widget(i)->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(pages_, 1);
    resize(1320, 780);

    // Links each control with the one before it, so n controls take n - 1 calls. It has to wait
    // until the pages are in the window, since Qt links only widgets of the same window.
    for (qsizetype i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    registerEnterKeys();
    connectLeaveRules();

    connect(saveButton_, &QToolButton::clicked, this, guard([this] { save(); }));
    connect(saveAndCloseButton_, &QToolButton::clicked, this, guard([this] { saveAndClose(); }));
    connect(loadByInnButton_, &QToolButton::clicked, this, guard([this] { loadFromDaData(); }));
    connect(closeButton_, &QToolButton::clicked, this, &QDialog::reject);
    // Connected after the tabs are added, because QTabWidget already emits currentChanged for the
    // first one, when the card is not ready to react.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { guarded([&] { pageChanged(index); }); });

    // The lambdas read the user and the organisation from the context when the picker asks, so a
    // later change there is seen.
    referencePicker_ =
        std::make_unique<ui::OrgsReferencePicker>(context_.connection, messages, [this] { return context_.userId; });
    employeePicker_ =
        std::make_unique<ui::EmployeePicker>(ui::EmployeePicker::Variant::Organizations, context_.connection, messages,
                                             [this] { return context_.organisationId; });
    daDataWindow_ = std::make_unique<DaDataLoadWindow>(context_, apiKeys_);
    for (ui::ModuleWindow* w : std::initializer_list<ui::ModuleWindow*>{this, referencePicker_.get(),
                                                                        employeePicker_.get(), daDataWindow_.get()})
        w->setCentreOver(context_.mainWindow);
}

// Defined here, where the picker and window types are complete; the header only declares them, and
// unique_ptr needs the full type to delete its object.
OrganizationCard::~OrganizationCard() = default;

// The result tells whether a save succeeded during this showing, not how the card was closed:
// after "Сохранить" followed by "Закрыть" the ID is still returned.
std::optional<int> OrganizationCard::edit(int orgId) {
    prepare(orgId);
    showModal();
    return savedId_;
}

std::optional<int> OrganizationCard::create() {
    prepare(std::nullopt);
    showModal();
    return savedId_;
}

// Returns at once, so the outcome reaches the caller only through the callback given to the
// constructor.
void OrganizationCard::showWithoutWaiting(std::optional<int> orgId) {
    prepare(orgId);
    show();
}

// Touches no control; prepareToShow() does that from these values. Clearing savedId_ keeps the ID
// of an earlier showing from being returned by this one.
void OrganizationCard::prepare(std::optional<int> orgId) {
    isNew_ = !orgId.has_value();
    orgId_ = orgId.value_or(0);
    savedId_.reset();
}

// The name may come in either case, "inn" as well as "INN"; a column without a text control gives
// nullptr.
QWidget* OrganizationCard::textControl(const QString& column) const { return textControls_.value(column.toUpper()); }

// The column must be written in upper case, because textControl() looks it up that way and this
// method stores it as given. Registering a column twice would replace the first control, which
// would then be neither loaded nor saved.
void OrganizationCard::holdsColumn(QWidget* control, const char* column) {
    textControls_.insert(QString::fromLatin1(column), control);
    // The column the control holds, for those who look for it from outside.
    control->setProperty("column", QString::fromLatin1(column));
}

QLineEdit* OrganizationCard::textField(const char* name, const char* column, int maxLength) {
    auto* field = inTabOrder(ui::named(new QLineEdit(this), name));
    limitLength(field, maxLengthFor(column, maxLength));
    holdsColumn(field, column);
    return field;
}

QPlainTextEdit* OrganizationCard::memoField(const char* name, const char* column, int maxLength) {
    auto* memo = inTabOrder(ui::named(new QPlainTextEdit(this), name));
    // Without this, Tab would type a tab character instead of moving to the next field.
    memo->setTabChangesFocus(true);
    if (maxLength > 0) limitLength(memo, maxLengthFor(column, maxLength));
    holdsColumn(memo, column);
    return memo;
}

QComboBox* OrganizationCard::insurerCodeBox(const char* name, const char* column) {
    auto* box = inTabOrder(ui::named(new QComboBox(this), name));
    box->setEditable(true);
    // A code typed by hand is kept as the field's text but not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("ИП01"), QStringLiteral("ИП02"), QStringLiteral("ФЛ01"), QStringLiteral("ФЛ02"),
                   QStringLiteral("ФЛ03"), QStringLiteral("ФЛ04"), QStringLiteral("ФЛ05"), QStringLiteral("ФЛ06"),
                   QStringLiteral("ФЛ07")});
    // 32767 is QLineEdit's own default maximum, so in effect only the column's size limits the
    // text.
    box->lineEdit()->setMaxLength(maxLengthFor(column, 32767));
    // Adding items to an empty box selects the first one; without this line the box would start
    // with ИП01 as if chosen.
    box->setCurrentIndex(-1);
    holdsColumn(box, column);
    return box;
}

// Finds the controls by column name, so every tab holding one of them must be built first.
// SMALL_NAME, PSMALL_NAME and WWW are left out of the list because they get fixed targets at the
// end.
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
    enterKeys_->moveTo(shortNameEdit_, legalAddressEdit_);
    enterKeys_->moveTo(predecessorShortNameEdit_, legalAddressEdit_);
    enterKeys_->moveTo(timesheetPersonnelHeadEdit_, legalAddressEdit_);
    enterKeys_->moveTo(websiteEdit_, okpoEdit_);
}

// Each rule runs when the focus leaves a field and copies text as a first suggestion. The lambdas
// take fillIfEmpty by value, since the local one is gone once this method returns.
void OrganizationCard::connectLeaveRules() {
    auto fillIfEmpty = [](QWidget* target, QWidget* source) {
        // Only an empty target is filled, so typed text is not overwritten. "Директор" copied into
        // an empty genitive field arrives unchanged, and the user supplies the ending.
        if (controlText(target).isEmpty()) setControlText(target, controlText(source));
    };
    // E1: the short name, when empty, takes the full name.
    for (QWidget* field :
         std::initializer_list<QWidget*>{fullNameEdit_, predecessorFullNameEdit_, timesheetResponsibleEdit_})
        onFocusLeave(field, [=, this] { fillIfEmpty(shortNameEdit_, fullNameEdit_); });
    // E15: the head's position in the genitive.
    onFocusLeave(headPositionEdit_, [=, this] { fillIfEmpty(headPositionGenitiveEdit_, headPositionEdit_); });
    // E16: the head's full names, only while both are empty.
    onFocusLeave(headInitialsEdit_, [this] {
        // One filled name is enough to stop both copies, unlike the other rules, which look at a
        // single target.
        if (!headFullNameEdit_->text().isEmpty() || !headFullNameGenitiveEdit_->text().isEmpty()) return;
        headFullNameEdit_->setText(headInitialsEdit_->text());
        headFullNameGenitiveEdit_->setText(headInitialsEdit_->text());
    });
    // E17: the chief accountant's full name.
    onFocusLeave(accountantInitialsEdit_, [=, this] { fillIfEmpty(accountantFullNameEdit_, accountantInitialsEdit_); });
    // E19: the personnel officer's full name.
    for (QWidget* field : std::initializer_list<QWidget*>{personnelInitialsEdit_, militaryOfficerInitialsEdit_})
        onFocusLeave(field, [=, this] { fillIfEmpty(personnelFullNameEdit_, personnelInitialsEdit_); });
}

db::Database& OrganizationCard::db() { return context_.db(); }

// Starts from blank controls and then lays the stored row over them. When the row is not found,
// loaded_ stays empty and the card stays blank.
void OrganizationCard::prepareToShow() {
    pages_->setCurrentIndex(0);
    // The lists need their items before showRecord looks for stored values in them.
    fillAllowanceLists();
    resetInputs();
    // A row left from the previous showing would otherwise serve recordFromControls() as the model
    // for this organisation's multi-line texts.
    loaded_.reset();
    if (!isNew_) {
        registerTemplates(db(), orgId_, hostFolder());
        loaded_ = loadOrganization(db(), orgId_);
        if (loaded_) showRecord(*loaded_);
    }
    // Runs for a new organisation too, so that the lists are reread for the present orgId_.
    loadCardLists();
    // Read apart from the row because the name form is not a column of ORGS.
    loadedNameForm_ = readFullOrgNameMode(db());
    showNameForm(loadedNameForm_);
    fullNameEdit_->setFocus();
}

void OrganizationCard::resetInputs() {
    // as_const keeps the loop from detaching the hash, which Qt would copy if it were shared.
    for (QWidget* control : std::as_const(textControls_)) setControlText(control, QString());
    for (QCheckBox* box : allowanceChecks_) box->setChecked(false);
    for (QCheckBox* box : percentOfSalaryChecks_) box->setChecked(false);
    for (QComboBox* list : allowanceLists_) list->setCurrentIndex(-1);
    for (QComboBox* list : tariffLists_) list->setCurrentIndex(-1);
    regionalCoefficientField_->setValue({0, 2});
    for (MoneyField* sum : allowanceSums_) sum->setValue({0, 2});
    for (QSpinBox* count : militaryNeedCounts_) count->setValue(0);
    legalEntityRadio_->setChecked(true);
    fullNameFormRadio_->setChecked(false);
    // The inputs of the list tabs start empty for every organisation.
    fileTypeBox_->setCurrentText(QString());
    filePathEdit_->clear();
    fileCommentEdit_->clear();
    documentNameEdit_->clear();
    signerDepartmentBox_->setCurrentText(QString());
    signerNameEdit_->clear();
    signerShortNameEdit_->clear();
    // Removes the items as well as the text, whereas the department and file type boxes only lose
    // their text.
    signerPositionBox_->clear();
    // Otherwise the person picked for the previous organisation would still count as chosen.
    chosenSignerId_ = 0;
}

// Puts a record into the controls without touching loaded_. save() relies on this after a refusal,
// when it shows a mix of typed and stored values while loaded_ holds the stored row alone.
void OrganizationCard::showRecord(const OrgRecord& record) {
    for (auto it = textControls_.cbegin(); it != textControls_.cend(); ++it)
        showStoredText(it.value(), record.text(it.key()));
    regionalCoefficientField_->setValue(record.money(QStringLiteral("RAION_COFF")));
    for (size_t i = 0; i < 5; ++i) {
        const int allowance = record.integer(indexed("N%1", i));
        allowanceChecks_[i]->setChecked(allowance >= 1);
        // N1 = 7 ticks the first box and looks for the item with value 7; N1 = 0 clears the tick
        // and looks for -1.
        chooseItemWithValue(allowanceLists_[i], allowance >= 1 ? allowance : -1);
        percentOfSalaryChecks_[i]->setChecked(record.integer(indexed("NTYPE%1", i)) == 1);
        allowanceSums_[i]->setValue(record.money(indexed("N%1_SUMM", i)));
    }
    for (size_t j = 0; j < 9; ++j) {
        const int supplement = record.integer(indexed("T%1", j));
        if (supplement > 0)
            chooseItemWithValue(tariffLists_[j], supplement);
        else
            tariffLists_[j]->setCurrentIndex(-1);
    }
    (record.integer(QStringLiteral("ORG_TYPE")) == 1 ? entrepreneurRadio_ : legalEntityRadio_)->setChecked(true);
    // The order must match the array of spin boxes and the same list in recordFromControls(), or a
    // count would be stored under another column.
    const char* counts[] = {"COUNT_RUK", "COUNT_SPEC", "COUNT_SLUG", "COUNT_RAB", "COUNT_DRIVE"};
    for (size_t i = 0; i < 5; ++i) militaryNeedCounts_[i]->setValue(record.integer(QString::fromLatin1(counts[i])));
}

// The reverse of showRecord. It collects the controls whether changed or not; save() sends loaded_
// along for the comparison.
OrgRecord OrganizationCard::recordFromControls() const {
    OrgRecord record;
    for (auto it = textControls_.cbegin(); it != textControls_.cend(); ++it) {
        QString text = controlText(it.value());
        // Restores the line ends of the loaded text, so that an untouched text does not look
        // edited. A new organisation has no loaded text, and its texts go as typed.
        if (loaded_ && qobject_cast<const QPlainTextEdit*>(it.value()))
            text = multiLineTextToStore(text, loaded_->text(it.key()));
        record.set(it.key(), text);
    }
    record.set(QStringLiteral("RAION_COFF"), regionalCoefficientField_->value());
    for (size_t i = 0; i < 5; ++i) {
        // The tick decides: with item 7 chosen, N1 is 7 while ticked and 0 when not. The sum and
        // the percent mark are written in both cases.
        const int allowance = allowanceChecks_[i]->isChecked() ? chosenValue(allowanceLists_[i]) : 0;
        record.set(indexed("N%1", i), allowance);
        record.set(indexed("NTYPE%1", i), percentOfSalaryChecks_[i]->isChecked() ? 1 : 0);
        record.set(indexed("N%1_SUMM", i), allowanceSums_[i]->value());
    }
    // A supplement without a choice is not written: NULL in a new row, the
    // stored value in an existing one.
    for (size_t j = 0; j < 9; ++j) {
        if (tariffLists_[j]->currentIndex() >= 0) record.set(indexed("T%1", j), chosenValue(tariffLists_[j]));
    }
    const char* counts[] = {"COUNT_RUK", "COUNT_SPEC", "COUNT_SLUG", "COUNT_RAB", "COUNT_DRIVE"};
    for (size_t i = 0; i < 5; ++i) record.set(QString::fromLatin1(counts[i]), militaryNeedCounts_[i]->value());
    record.set(QStringLiteral("ORG_TYPE"), entrepreneurRadio_->isChecked() ? 1 : 0);
    return record;
}

// A mode other than 0 or 1 leaves both buttons as they are.
void OrganizationCard::showNameForm(int mode) {
    if (mode == 1)
        chooseNameForm(true);
    else if (mode == 0)
        chooseNameForm(false);
}

void OrganizationCard::chooseNameForm(bool fullName) {
    fullNameFormRadio_->setChecked(fullName);
    shortNameFormRadio_->setChecked(!fullName);
}

// Returns true only when the row was stored. The failing ways out leave isNew_, orgId_ and
// savedId_ alone, so the user can correct the card and press the button again.
bool OrganizationCard::save() {
    if (fullNameEdit_->toPlainText().isEmpty()) {
        showMessage(QStringLiteral("Введите полное наименование организации!"));
        fullNameEdit_->setFocus();
        return false;
    }
    // 1 for the full name, 0 for the short one; with neither button chosen the form last kept in
    // the module state goes on.
    const int nameForm = fullNameFormRadio_->isChecked()    ? 1
                         : shortNameFormRadio_->isChecked() ? 0
                                                            : moduleState().fullOrgNameMode;
    const bool isNew = isNew_;
    OrgSave save;
    save.orgId = isNew ? 0 : orgId_;
    save.fields = recordFromControls();
    if (!isNew) save.loaded = loaded_;
    save.fullOrgNameMode = nameForm;
    // For a new organisation -1 is passed, which equals neither button's value.
    save.loadedFullOrgNameMode = isNew ? -1 : loadedNameForm_;

    OrgSaved saved;
    try {
        saved = saveOrganization(db(), save);
    } catch (const db::DbError& error) {
        // The log gets the database's own message, the user a readable text that may need the lock
        // timeout in seconds.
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
            // The next save is measured against the row as the other user left it; with the old
            // row kept, the same differences would turn up again.
            loaded_ = saved.stored;
            showRecord(shown);
            showMessage(QStringLiteral("Данные организации не сохранены!\n") + data::refusalMessage(saved.result));
            return false;
        }
    }

    // The state moves on only here, after the store succeeded. From now on orgId_ is a real ID,
    // which also opens the acquaintance page for an organisation just created.
    moduleState().fullOrgNameMode = nameForm;
    loadedNameForm_ = nameForm;
    orgId_ = saved.orgId;
    loaded_ = saved.stored;
    // The row as it stands now: ours, and another user's values in the fields we left alone.
    showRecord(*loaded_);
    savedId_ = saved.orgId;
    // An empty std::function throws when called, hence the test.
    if (saved_) saved_(saved.orgId);
    // Templates are registered under the organisation's ID, which a new one gets only from the
    // save. Clearing isNew_ makes the next save update this row instead of adding another.
    if (isNew) {
        registerTemplates(db(), orgId_, hostFolder());
        isNew_ = false;
    }
    loadCardLists();
    showMessage(QStringLiteral("Данные сохранены!"));
    return true;
}

// After a failed save the card stays open with what was typed.
void OrganizationCard::saveAndClose() {
    if (save()) accept();
}

// Keeps the user off the acquaintance page until the organisation has an ID; on other changes of
// page it rereads the departments while the connection is open.
void OrganizationCard::pageChanged(int index) {
    if (index == 4 && orgId_ == 0) {
        // Switching back emits currentChanged again, so this method runs once more with index 0
        // before the message appears.
        pages_->setCurrentIndex(0);
        showMessage(kNotSavedYet);
        return;
    }
    if (context_.connection.isConnected()) loadDepartments();
}

// Fills the controls only; nothing reaches the database until the user saves. When the window
// returns no row, the card is left as it was.
void OrganizationCard::loadFromDaData() {
    const std::optional<db::Row> row = daDataWindow_->load(innEdit_->text());
    if (!row) return;
    QStringList shortened;
    for (const CardValue& value : partyValuesForCard(*row)) {
        showStoredText(textControl(value.column), value.text);
        if (!value.shortened.isEmpty()) shortened << value.shortened;
    }
    // Checked after the loop, so a short name from the answer, or one already on the card, wins.
    // Otherwise the full name is cut to the size of SMALL_NAME.
    if (controlText(shortNameEdit_).isEmpty()) {
        const CardValue shortName = fitToOrgColumn(QStringLiteral("SMALL_NAME"), controlText(fullNameEdit_));
        showStoredText(shortNameEdit_, shortName.text);
        if (!shortName.shortened.isEmpty()) shortened << shortName.shortened;
    }
    // One message names all the shortened values instead of one for each field.
    if (!shortened.isEmpty()) showMessage(shortenedValuesMessage(shortened));
}

void OrganizationCard::showHelp(const QString& topic) { context_.showHelpTopic(topic); }

void OrganizationCard::showMessage(const QString& text) { context_.tell(text); }

bool OrganizationCard::askToDelete(const QString& question) {
    return context_.ask({QStringLiteral("Подтверждение удаления"), question});
}

// True means the caller must stop: the organisation has no ID yet, and the user has been told to
// save first.
bool OrganizationCard::refuseWhileUnsaved() {
    if (orgId_ != 0) return false;
    showMessage(kNotSavedYet);
    return true;
}

}  // namespace vdm::orgs
