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

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class DateField;
}

namespace vdm::vacplan {

// The header editor of a schedule of the run's organisation. `orgNameMode`
// is LIC.IS_FULL_NAME_ORG: which name of an organisation the header takes.
class ScheduleHeaderEditor : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleHeaderEditor(RunContext& context);

    // A new schedule; its ID when it was saved.
    std::optional<int> create(int orgNameMode);
    // Schedule `scheduleId`; its ID when it was saved.
    std::optional<int> edit(int scheduleId, int orgNameMode);

protected:
    void done(int result) override;

private:
    std::optional<int> showFor(int scheduleId, int orgNameMode);
    void prepareToShow() override;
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

    RunContext& context_;
    int scheduleId_ = 0;  // the schedule edited, 0 for a new one
    int orgNameMode_ = 0;
    int requisitesOrgId_ = 0;  // the organisation whose requisites the header carries (0 = none)
    // The header as the editor loaded it (edit mode), and its period as shown then.
    std::optional<ScheduleHeader> loaded_;
    Period loadedPeriod_;

    QLineEdit* numberEdit_;             // "Номер графика"
    ui::DateField* compiledDateField_;  // "Дата составления"
    QRadioButton* yearRadio_;           // "На год"
    QRadioButton* monthRadio_;          // "На месяц"
    QSpinBox* yearSpin_;                // the year
    QComboBox* monthBox_;               // the month
    ui::DateField* approvedDateField_;  // "Дата утверждения"
    QLineEdit* organizationEdit_;       // "Организация"
    QToolButton* organizationPickButton_;
    QLineEdit* directorPositionEdit_;        // "Должность руководителя орг."
    QLineEdit* directorNameEdit_;            // "ФИО руководителя орг."
    QLineEdit* hrHeadPositionEdit_;          // "Должность рук. кадр. службы"
    QLineEdit* hrHeadNameEdit_;              // "ФИО рук. кадр. службы"
    ui::DateField* approvalOrderDateField_;  // "от"
    QLineEdit* approvalOrderNumberEdit_;     // "№"
    QPushButton* saveButton_;                // "Сохранить"
    QPushButton* cancelButton_;              // "Отмена"
};

}  // namespace vdm::vacplan
