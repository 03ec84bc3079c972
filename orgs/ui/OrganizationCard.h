#pragma once

#include "common/ui/ModuleWindow.h"
#include "orgs/data/OrgCard.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class EmployeePicker;
class FilterGrid;
class MessageWindow;
class OrgsReferencePicker;
}  // namespace vdm::ui

namespace vdm::orgs {

struct ApiKeys;
class DaDataLoadWindow;
class EnterKeys;
class MoneyField;

// The organisation card "Организация": one ORGS row on eight tabs, with the
// organisation's files, acquaintance list and clearance sheet.
class OrganizationCard : public ui::ModuleWindow {
    Q_OBJECT
public:
    // `messages`: the run's message window, where the pickers report;
    // `apiKeys`: the DaData settings as the list last read them; `saved`:
    // told the organisation's ID after every save.
    OrganizationCard(RunContext& context, ui::MessageWindow& messages, const ApiKeys& apiKeys,
                     std::function<void(int orgId)> saved);
    ~OrganizationCard() override;

    // Shows the organisation `orgId` and waits until the card closes: the
    // organisation's ID when a save stored it, none otherwise.
    std::optional<int> edit(int orgId);
    // The same for a new organisation.
    std::optional<int> create();
    // Shows the organisation `orgId` (none: a new one) without waiting.
    void showWithoutWaiting(std::optional<int> orgId);
    // The organisation shown: 0 until a new one is saved.
    int organisationId() const { return orgId_; }

    // Ways out of the window that tests replace: the file dialogs and the
    // opening of a stored file in the application registered for its type.
    std::function<QString()> chooseFileToAdd;
    std::function<QString(const QString& proposedName)> chooseWhereToSave;
    std::function<void(const QString& path)> openInApplication;

private:
    // Sets what the next showing shows.
    void prepare(std::optional<int> orgId);
    void prepareToShow() override;
    db::Database& db();

    // "Сохранить": true when the organisation was stored.
    bool save();
    // Reloads the files, the clearance sheet and the acquaintance list of the organisation.
    void loadCardLists();
    // The departments of the organisation as the items of "Подразделение".
    void loadDepartments();
    // Refills the fourteen value lists, each keeping its choice where it still exists.
    void reloadAllowanceLists();
    // The control holding a text column of ORGS (a line edit, multi-line text
    // or combo box); nullptr for other columns.
    QWidget* textControl(const QString& column) const;

    // The tabs, built in the card's tab order.
    QWidget* buildRequisitesTab();
    QWidget* buildSignaturesTab();
    QWidget* buildAllowancesTab();
    QWidget* buildFilesTab();
    QWidget* buildAcquaintanceTab();
    QWidget* buildClearanceTab();
    QWidget* buildTariffTab();
    QWidget* buildMilitaryTab();
    // A text control holding `column`, limited to `maxLength` and the column's size.
    QLineEdit* textField(const char* name, const char* column, int maxLength);
    QPlainTextEdit* memoField(const char* name, const char* column, int maxLength);
    QComboBox* insurerCodeBox(const char* name, const char* column);
    // Registers `control` as the one holding the text column `column`.
    void holdsColumn(QWidget* control, const char* column);
    // Appends a control to the card's tab order (the order of the tabs' tables).
    template <class W>
    W* inTabOrder(W* control) {
        tabOrder_.append(control);
        return control;
    }
    void connectLeaveRules();
    void registerEnterKeys();

    // Loading and saving.
    void resetInputs();
    void showRecord(const OrgRecord& record);
    // What the card holds now; multi-line texts with the line ends they were loaded with.
    OrgRecord recordFromControls() const;
    void showNameForm(int mode);
    void chooseNameForm(bool fullName);
    void saveAndClose();

    // Value lists.
    void fillAllowanceLists();
    void pickAllowance(QComboBox* list);

    void pageChanged(int index);
    void loadFromDaData();
    void showHelp(const QString& topic);
    void showMessage(const QString& text);
    bool askToDelete(const QString& question);
    bool refuseWhileUnsaved();

    // Files.
    void browseForFile();
    void addFile();
    void deleteFile();
    void openFile();
    // Acquaintance list.
    void addDocument();
    void replaceDocument();
    void deleteDocument();
    void takeDocumentName();
    // Clearance sheet.
    void pickSigner();
    void addSigner();
    void deleteSigner();

    RunContext& context_;
    const ApiKeys& apiKeys_;
    std::function<void(int orgId)> saved_;
    int orgId_ = 0;               // the organisation shown (0 until a new one is saved)
    bool isNew_ = false;          // the card shows a new organisation not yet saved
    std::optional<int> savedId_;  // the organisation a save stored during this showing
    EnterKeys* enterKeys_;
    QHash<QString, QWidget*> textControls_;  // upper-case column → control
    QList<QWidget*> tabOrder_;
    std::optional<OrgRecord> loaded_;  // the row as the card last read or wrote it
    int loadedNameForm_ = -1;          // LIC.IS_FULL_NAME_ORG as the card showed it
    int chosenSignerId_ = 0;           // the person last chosen for the clearance sheet

    QToolButton* saveButton_;          // "Сохранить"
    QToolButton* saveAndCloseButton_;  // "Сохранить и закрыть"
    QToolButton* loadByInnButton_;     // "Загрузить данные по ИНН"
    QToolButton* closeButton_;         // "Закрыть"
    QTabWidget* pages_;

    // "Реквизиты"
    QPlainTextEdit* fullNameEdit_;        // "Полное наименование"
    QPlainTextEdit* shortNameEdit_;       // "Краткое наименование"
    QRadioButton* legalEntityRadio_;      // "Юридическое лицо"
    QRadioButton* entrepreneurRadio_;     // "Индивидуальный предприниматель"
    QLineEdit* legalAddressEdit_;         // "Юридический адрес"
    QLineEdit* websiteEdit_;              // "www"
    QLineEdit* okpoEdit_;                 // "ОКПО"
    QLineEdit* innEdit_;                  // "ИНН"
    QLineEdit* predecessorFullNameEdit_;  // "Полное наименование" of the predecessor
    QLineEdit* predecessorShortNameEdit_;

    // "Должности и подписи"
    QLineEdit* headPositionEdit_;          // "Должность руководителя"
    QLineEdit* headPositionGenitiveEdit_;  // "... (в род. падеже)"
    QLineEdit* headInitialsEdit_;          // "Фамилия и инициалы руководителя"
    QLineEdit* headFullNameEdit_;          // "ФИО руководителя"
    QLineEdit* headFullNameGenitiveEdit_;  // "ФИО руководителя (в род. падеже)"
    QLineEdit* personnelInitialsEdit_;   // "Фамилия и инициалы работника кад. службы"
    QLineEdit* personnelFullNameEdit_;   // "ФИО работника кадровой службы"
    QLineEdit* accountantInitialsEdit_;  // "Фамилия и инициалы гл. бухгалтера"
    QLineEdit* accountantFullNameEdit_;  // "ФИО гл. бухгалтера"
    QLineEdit* militaryOfficerInitialsEdit_;  // "Фамилия и инициалы ответственного за ВУР"
    QLineEdit* timesheetResponsibleEdit_;    // "Ответственное лицо"
    QLineEdit* timesheetPersonnelHeadEdit_;  // "Начальник кадровой службы"
    QRadioButton* fullNameFormRadio_;        // "Полное наименование" in documents
    QRadioButton* shortNameFormRadio_;       // "Краткое наименование" in documents

    // "Район. коэффициент/Надбавки"
    MoneyField* regionalCoefficientField_;                // "Районный коэф. %"
    QToolButton* allowancesHelpButton_;                   // "Помощь"
    std::array<QCheckBox*, 5> allowanceChecks_{};         // "Надбавка 1" ... "Надбавка 5"
    std::array<QComboBox*, 5> allowanceLists_{};          // which allowance
    std::array<QPushButton*, 5> allowancePickButtons_{};  // "..."
    std::array<QCheckBox*, 5> percentOfSalaryChecks_{};   // "Процент от оклада"
    std::array<MoneyField*, 5> allowanceSums_{};          // the allowance's size

    // "Тарификация"
    std::array<QComboBox*, 9> tariffLists_{};          // "Доплата 1" ... "Доплата 9"
    std::array<QPushButton*, 9> tariffPickButtons_{};  // "..."
    QLabel* tariffHelpPicture_;

    // "Воинский учет"
    std::array<QSpinBox*, 5> militaryNeedCounts_{};  // "Руководители" ... "Водители"
    QToolButton* militaryHelpButton_;                // "Помощь"

    // "Локальные нормативные акты"
    QToolButton* openFileButton_;      // "Открыть"
    QToolButton* addFileButton_;       // "Добавить"
    QToolButton* deleteFileButton_;    // "Удалить"
    QComboBox* fileTypeBox_;           // "Тип"
    QLineEdit* filePathEdit_;          // "Файл"
    QToolButton* filePathButton_;      // "..."
    QPlainTextEdit* fileCommentEdit_;  // "Комментарий"
    ui::FilterGrid* filesGrid_;

    // "Лист ознакомления"
    QToolButton* addDocumentButton_;      // "Добавить"
    QToolButton* replaceDocumentButton_;  // "Заменить"
    QToolButton* deleteDocumentButton_;   // "Удалить"
    QLineEdit* documentNameEdit_;         // "Наименование документа"
    ui::FilterGrid* documentsGrid_;

    // "Обходной лист"
    QToolButton* addSignerButton_;     // "Добавить"
    QToolButton* deleteSignerButton_;  // "Удалить"
    QComboBox* signerDepartmentBox_;   // "Подразделение"
    QLineEdit* signerNameEdit_;        // "ФИО"
    QToolButton* signerPickButton_;    // "..."
    QLineEdit* signerShortNameEdit_;   // "Фамилия инициалы"
    QComboBox* signerPositionBox_;     // "Должность"
    ui::FilterGrid* signersGrid_;

    std::unique_ptr<ui::OrgsReferencePicker> referencePicker_;
    std::unique_ptr<ui::EmployeePicker> employeePicker_;
    std::unique_ptr<DaDataLoadWindow> daDataWindow_;
};

}  // namespace vdm::orgs
