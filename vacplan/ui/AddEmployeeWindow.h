#pragma once

#include "common/ui/ModuleWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vdm::vacplan {

struct VacplanWindows;

// Adds one employee, on one of his current positions, to the current schedule.
class AddEmployeeWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit AddEmployeeWindow(VacplanWindows& windows);

    int OrgID = 0;          // handed in by the caller
    int ScheduleID = 0;     // handed in by the caller
    int ChosenAgentID = 0;  // the chosen employee (0 = none)

    QLineEdit* employeeEdit;  // the employee
    QToolButton* employeePickButton;
    QComboBox* placementBox;    // "Место работы"
    QPushButton* createButton;  // "Создать"
    QPushButton* cancelButton;  // "Отмена"

protected:
    void done(int result) override;

private:
    void pickEmployee();
    void addChosenEmployee();

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
