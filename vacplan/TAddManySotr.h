#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// Adds every employee of a department branch to the current schedule.
class TAddManySotr : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TAddManySotr(Windows& windows);


private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
