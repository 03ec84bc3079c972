#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// The vacation entry editor of one schedule row: days, planned and actual dates, postponement.
class TEditOtp : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TEditOtp(Windows& windows);

    QPushButton* cxButton1;  // "Сохранить"
    QPushButton* cxButton2;  // "Отмена"

private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
