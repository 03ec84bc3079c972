#pragma once

#include "common/ui/ModuleWindow.h"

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

    QLineEdit* numberEdit;        // "Номер графика"
    ui::DateField* compiledDateField;    // "Дата составления"
    QRadioButton* yearRadio;  // "На год"
    QRadioButton* monthRadio;  // "На месяц"
    QSpinBox* yearSpin;         // the year
    QComboBox* monthBox;        // the month
    ui::DateField* approvedDateField;    // "Дата утверждения"
    QLineEdit* organizationEdit;      // "Организация"
    QToolButton* organizationPickButton;
    QLineEdit* directorPositionEdit;        // "Должность руководителя орг."
    QLineEdit* directorNameEdit;        // "ФИО руководителя орг."
    QLineEdit* hrHeadPositionEdit;        // "Должность рук. кадр. службы"
    QLineEdit* hrHeadNameEdit;        // "ФИО рук. кадр. службы"
    ui::DateField* approvalOrderDateField;    // "от"
    QLineEdit* approvalOrderNumberEdit;        // "№"
    QPushButton* saveButton;        // "Сохранить"
    QPushButton* cancelButton;        // "Отмена"

protected:
    void done(int result) override;

private:
    void FormShow() override;
    void pickOrganization();
    void save();
    void takeOrganisation(int orgId);

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
