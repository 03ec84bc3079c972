#pragma once

#include "common/ui/ModuleWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vdm {
struct RunContext;
}
namespace vdm::ui {
class EmployeePicker;
}

namespace vdm::vacplan {

// Adds one employee of the run's organisation, on one of his current
// positions, to a schedule.
class AddEmployeeWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    AddEmployeeWindow(RunContext& context, ui::EmployeePicker& employeePicker);

    // Shows the window over schedule `scheduleId`; true when an employee was added.
    bool addTo(int scheduleId);

protected:
    void done(int result) override;

private:
    void pickEmployee();
    void addChosenEmployee();

    RunContext& context_;
    ui::EmployeePicker& employeePicker_;
    int scheduleId_ = 0;
    int chosenEmployeeId_ = 0;  // 0 = none chosen

    QLineEdit* employeeEdit_;  // the employee
    QToolButton* employeePickButton_;
    QComboBox* placementBox_;    // "Место работы"
    QPushButton* createButton_;  // "Создать"
    QPushButton* cancelButton_;  // "Отмена"
};

}  // namespace vdm::vacplan
