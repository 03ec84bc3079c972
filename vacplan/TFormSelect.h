#pragma once

#include "ui/ModuleWindow.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace vdm::vacplan {

struct Windows;

// "Печать": the current schedule printed for the whole organisation (form 7)
// or for one department (form 80) by the print module.
class TFormSelect : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TFormSelect(Windows& windows);

    int ScheduleID = 0;  // handed in by the caller

    QRadioButton* cxRadioButton1;  // "по всем"
    QRadioButton* cxRadioButton2;  // "по подразделению"
    QComboBox* cxImageComboBox1;   // the departments
    QPushButton* cxButton2;        // "Продолжить"
    QPushButton* cxButton1;        // "Отмена"

private:
    void FormShow() override;
    void cxButton2Click();

    Windows& windows_;
};

}  // namespace vdm::vacplan
