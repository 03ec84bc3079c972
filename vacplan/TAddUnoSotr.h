#pragma once

#include "ui/ModuleWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vdm::vacplan {

struct Windows;

// Adds one employee, on one of his current positions, to the current schedule.
class TAddUnoSotr : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TAddUnoSotr(Windows& windows);

    int OrgID = 0;       // handed in by the caller
    int ScheduleID = 0;  // handed in by the caller
    int AgentTag = 0;    // the chosen employee (0 = none)

    QLineEdit* cxButtonEdit1;  // the employee
    QToolButton* cxButtonEdit1Button;
    QComboBox* cxImageComboBox1;  // "Место работы"
    QPushButton* cxButton1;       // "Создать"
    QPushButton* cxButton2;       // "Отмена"

protected:
    void done(int result) override;

private:
    void cxButtonEdit1PropertiesButtonClick();
    void cxButton1Click();

    Windows& windows_;
};

}  // namespace vdm::vacplan
