#pragma once

#include "common/ui/ModuleWindow.h"
#include "orgs/data/OrgCard.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <functional>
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

namespace vdm::ui {
class FilterGrid;
}

namespace vdm::orgs {

struct OrgsWindows;
class EnterKeys;
class MoneyField;

// The organisation card "Организация": one ORGS row on eight tabs, with the
// organisation's files, acquaintance list and clearance sheet. The list
// window sets CardMode and EditedOrgID and shows it modally.
class OrganizationCard : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit OrganizationCard(OrgsWindows& windows);
    ~OrganizationCard() override;

    enum class Mode { ExistingOrganization, NewOrganization };
    Mode CardMode = Mode::ExistingOrganization;
    std::int32_t EditedOrgID = 0;  // 0 until a new organisation is saved

    // "Сохранить": true when the organisation was stored.
    bool Save();
    // Reloads the files, the clearance sheet and the acquaintance list of EditedOrgID.
    void LoadCardLists();
    // The departments of EditedOrgID as the items of "Подразделение".
    void LoadDepartments();
    // Refills the fourteen value lists, each keeping its choice where it still exists.
    void ReloadAllowanceLists();

    // The control holding a text column of ORGS (a line edit, multi-line text
    // or combo box); nullptr for other columns.
    QWidget* textControl(const QString& column) const;

    // Ways out of the window that tests replace: the file dialogs and the
    // opening of a stored file in the application registered for its type.
    std::function<QString()> chooseFileToAdd;
    std::function<QString(const QString& proposedName)> chooseWhereToSave;
    std::function<void(const QString& path)> openInApplication;

    QToolButton* saveButton;          // "Сохранить"
    QToolButton* saveAndCloseButton;  // "Сохранить и закрыть"
    QToolButton* loadByInnButton;     // "Загрузить данные по ИНН"
    QToolButton* closeButton;         // "Закрыть"
    QTabWidget* pages;

    // "Реквизиты"
    QPlainTextEdit* fullNameEdit;        // "Полное наименование"
    QPlainTextEdit* shortNameEdit;       // "Краткое наименование"
    QRadioButton* legalEntityRadio;      // "Юридическое лицо"
    QRadioButton* entrepreneurRadio;     // "Индивидуальный предприниматель"
    QLineEdit* legalAddressEdit;         // "Юридический адрес"
    QLineEdit* websiteEdit;              // "www"
    QLineEdit* okpoEdit;                 // "ОКПО"
    QLineEdit* innEdit;                  // "ИНН"
    QLineEdit* predecessorFullNameEdit;  // "Полное наименование" of the predecessor
    QLineEdit* predecessorShortNameEdit;

    // "Должности и подписи"
    QLineEdit* headPositionEdit;          // "Должность руководителя"
    QLineEdit* headPositionGenitiveEdit;  // "... (в род. падеже)"
    QLineEdit* headInitialsEdit;          // "Фамилия и инициалы руководителя"
    QLineEdit* headFullNameEdit;          // "ФИО руководителя"
    QLineEdit* headFullNameGenitiveEdit;  // "ФИО руководителя (в род. падеже)"
    QLineEdit* personnelInitialsEdit;   // "Фамилия и инициалы работника кад. службы"
    QLineEdit* personnelFullNameEdit;   // "ФИО работника кадровой службы"
    QLineEdit* accountantInitialsEdit;  // "Фамилия и инициалы гл. бухгалтера"
    QLineEdit* accountantFullNameEdit;  // "ФИО гл. бухгалтера"
    QLineEdit* militaryOfficerInitialsEdit;  // "Фамилия и инициалы ответственного за ВУР"
    QLineEdit* timesheetResponsibleEdit;    // "Ответственное лицо"
    QLineEdit* timesheetPersonnelHeadEdit;  // "Начальник кадровой службы"
    QRadioButton* fullNameFormRadio;        // "Полное наименование" in documents
    QRadioButton* shortNameFormRadio;       // "Краткое наименование" in documents

    // "Район. коэффициент/Надбавки"
    MoneyField* regionalCoefficientField;                // "Районный коэф. %"
    QToolButton* allowancesHelpButton;                   // "Помощь"
    std::array<QCheckBox*, 5> allowanceChecks{};         // "Надбавка 1" ... "Надбавка 5"
    std::array<QComboBox*, 5> allowanceLists{};          // which allowance
    std::array<QPushButton*, 5> allowancePickButtons{};  // "..."
    std::array<QCheckBox*, 5> percentOfSalaryChecks{};   // "Процент от оклада"
    std::array<MoneyField*, 5> allowanceSums{};          // the allowance's size

    // "Тарификация"
    std::array<QComboBox*, 9> tariffLists{};          // "Доплата 1" ... "Доплата 9"
    std::array<QPushButton*, 9> tariffPickButtons{};  // "..."
    QLabel* tariffHelpPicture;

    // "Воинский учет"
    std::array<QSpinBox*, 5> militaryNeedCounts{};  // "Руководители" ... "Водители"
    QToolButton* militaryHelpButton;                // "Помощь"

    // "Локальные нормативные акты"
    QToolButton* openFileButton;      // "Открыть"
    QToolButton* addFileButton;       // "Добавить"
    QToolButton* deleteFileButton;    // "Удалить"
    QComboBox* fileTypeBox;           // "Тип"
    QLineEdit* filePathEdit;          // "Файл"
    QToolButton* filePathButton;      // "..."
    QPlainTextEdit* fileCommentEdit;  // "Комментарий"
    ui::FilterGrid* filesGrid;

    // "Лист ознакомления"
    QToolButton* addDocumentButton;      // "Добавить"
    QToolButton* replaceDocumentButton;  // "Заменить"
    QToolButton* deleteDocumentButton;   // "Удалить"
    QLineEdit* documentNameEdit;         // "Наименование документа"
    ui::FilterGrid* documentsGrid;

    // "Обходной лист"
    QToolButton* addSignerButton;     // "Добавить"
    QToolButton* deleteSignerButton;  // "Удалить"
    QComboBox* signerDepartmentBox;   // "Подразделение"
    QLineEdit* signerNameEdit;        // "ФИО"
    QToolButton* signerPickButton;    // "..."
    QLineEdit* signerShortNameEdit;   // "Фамилия инициалы"
    QComboBox* signerPositionBox;     // "Должность"
    ui::FilterGrid* signersGrid;

private:
    void FormShow() override;
    db::Database& db();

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

    OrgsWindows& windows_;
    EnterKeys* enterKeys_;
    QHash<QString, QWidget*> textControls_;  // upper-case column → control
    QList<QWidget*> tabOrder_;
    std::optional<OrgRecord> loaded_;  // the row as the card last read or wrote it
    int loadedNameForm_ = -1;          // LIC.IS_FULL_NAME_ORG as the card showed it
    int chosenSignerId_ = 0;           // the person last chosen for the clearance sheet
};

}  // namespace vdm::orgs
