#pragma once

#include "common/ui/ModuleWindow.h"

class QComboBox;
class QPushButton;

namespace vdm::vacplan {

struct VacplanWindows;

// Adds everybody who works in a department and the departments below it.
class AddDepartmentWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit AddDepartmentWindow(VacplanWindows& windows);

    int OrgID = 0;       // handed in by the caller
    int ScheduleID = 0;  // handed in by the caller

    QComboBox* departmentBox;   // "Подразделение"
    QPushButton* createButton;  // "Создать"
    QPushButton* cancelButton;  // "Отмена"

protected:
    void FormShow() override;

private:
    void addChosenDepartment();

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
