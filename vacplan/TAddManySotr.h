#pragma once

#include "ui/ModuleWindow.h"

class QComboBox;
class QPushButton;

namespace vdm::vacplan {

struct Windows;

// Adds everybody who works in a department and the departments below it.
class TAddManySotr : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TAddManySotr(Windows& windows);

    int OrgID = 0;       // handed in by the caller
    int ScheduleID = 0;  // handed in by the caller

    QComboBox* cxImageComboBox1;  // "Подразделение"
    QPushButton* cxButton1;       // "Создать"
    QPushButton* cxButton2;       // "Отмена"

protected:
    void FormShow() override;

private:
    void cxButton1Click();

    Windows& windows_;
};

}  // namespace vdm::vacplan
