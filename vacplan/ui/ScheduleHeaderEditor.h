#pragma once

#include "common/ui/ModuleWindow.h"
#include "vacplan/data/ScheduleHeader.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace vdm::ui {
class DateField;
}

namespace vdm::vacplan {

struct VacplanWindows;

// The header editor of a schedule: creates a new schedule or edits the
// schedule EditedScheduleID, as the caller sets Mode before showing it.
class ScheduleHeaderEditor : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleHeaderEditor(VacplanWindows& windows);

    enum class Mode { NewSchedule, EditSchedule };
    Mode EditorMode = Mode::NewSchedule;
    int EditedScheduleID = 0;
    int RequisitesOrgID = 0;  // the organisation whose requisites the header carries (0 = none)

    QLineEdit* numberEdit;             // "Номер графика"
    ui::DateField* compiledDateField;  // "Дата составления"
    QRadioButton* yearRadio;           // "На год"
    QRadioButton* monthRadio;          // "На месяц"
    QSpinBox* yearSpin;                // the year
    QComboBox* monthBox;               // the month
    ui::DateField* approvedDateField;  // "Дата утверждения"
    QLineEdit* organizationEdit;       // "Организация"
    QToolButton* organizationPickButton;
    QLineEdit* directorPositionEdit;        // "Должность руководителя орг."
    QLineEdit* directorNameEdit;            // "ФИО руководителя орг."
    QLineEdit* hrHeadPositionEdit;          // "Должность рук. кадр. службы"
    QLineEdit* hrHeadNameEdit;              // "ФИО рук. кадр. службы"
    ui::DateField* approvalOrderDateField;  // "от"
    QLineEdit* approvalOrderNumberEdit;     // "№"
    QPushButton* saveButton;                // "Сохранить"
    QPushButton* cancelButton;              // "Отмена"

protected:
    void done(int result) override;

private:
    void FormShow() override;
    void showHeader(const ScheduleHeader& header);
    void pickOrganization();
    void save();
    void takeOrganisation(int orgId);

    // What the period controls say: "На месяц" chosen, and the month for a
    // monthly schedule or the year for a yearly one (the other control does
    // not count).
    struct Period {
        bool monthly = false;
        int yearOrMonth = 0;
        bool operator==(const Period&) const = default;
    };
    Period shownPeriod() const;

    // The header as the editor loaded it (edit mode), and its period as shown then.
    std::optional<ScheduleHeader> loaded_;
    Period loadedPeriod_;

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
