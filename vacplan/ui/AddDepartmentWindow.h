#pragma once

#include "common/ui/ModuleWindow.h"

class QComboBox;
class QPushButton;

namespace vdm {
struct RunContext;
}

namespace vdm::vacplan {

// Adds everybody who works in a department of the run's organisation and the
// departments below it.
class AddDepartmentWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit AddDepartmentWindow(RunContext& context);

    // Shows the window over schedule `scheduleId`; true when a department was added.
    bool addTo(int scheduleId);

protected:
    void prepareToShow() override;

private:
    void addChosenDepartment();

    RunContext& context_;
    int scheduleId_ = 0;

    QComboBox* departmentBox_;   // "Подразделение"
    QPushButton* createButton_;  // "Создать"
    QPushButton* cancelButton_;  // "Отмена"
};

}  // namespace vdm::vacplan
