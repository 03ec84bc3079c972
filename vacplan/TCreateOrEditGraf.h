#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// The header editor of a schedule: number, dates, year or month, the organisation whose requisites it carries.
class TCreateOrEditGraf : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TCreateOrEditGraf(Windows& windows);

    QPushButton* cxButton1;  // "Сохранить"
    QPushButton* cxButton2;  // "Отмена"

private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
