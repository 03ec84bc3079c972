#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// Chooses whether the schedule is printed for the whole organisation or for one department.
class TFormSelect : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TFormSelect(Windows& windows);


private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
