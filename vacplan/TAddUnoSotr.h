#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// Adds one employee, on one of his current positions, to the current schedule.
class TAddUnoSotr : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TAddUnoSotr(Windows& windows);


private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
