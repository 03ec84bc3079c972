#pragma once

#include "common/ui/ModuleWindow.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace vdm {
struct RunContext;
}

namespace vdm::vacplan {

// "Печать": a schedule printed for the whole organisation (form 7) or for
// one department (form 80) by the print module.
class PrintSelectionWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit PrintSelectionWindow(RunContext& context);

    // Shows the window for schedule `scheduleId`; true when a form was sent to print.
    bool print(int scheduleId);

private:
    void prepareToShow() override;
    void printChosenForm();

    RunContext& context_;
    int scheduleId_ = 0;

    QRadioButton* wholeScheduleRadio_;  // "по всем"
    QRadioButton* departmentRadio_;     // "по подразделению"
    QComboBox* departmentBox_;          // the departments
    QPushButton* continueButton_;       // "Продолжить"
    QPushButton* cancelButton_;         // "Отмена"
};

}  // namespace vdm::vacplan
