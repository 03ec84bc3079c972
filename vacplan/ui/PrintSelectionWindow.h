#pragma once

#include "common/ui/ModuleWindow.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace vdm::vacplan {

struct VacplanWindows;

// "Печать": the current schedule printed for the whole organisation (form 7)
// or for one department (form 80) by the print module.
class PrintSelectionWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit PrintSelectionWindow(VacplanWindows& windows);

    int ScheduleID = 0;  // handed in by the caller

    QRadioButton* wholeScheduleRadio;  // "по всем"
    QRadioButton* departmentRadio;     // "по подразделению"
    QComboBox* departmentBox;          // the departments
    QPushButton* continueButton;       // "Продолжить"
    QPushButton* cancelButton;         // "Отмена"

private:
    void FormShow() override;
    void printChosenForm();

    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
