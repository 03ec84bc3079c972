#pragma once

#include "common/ui/ModuleWindow.h"

namespace vdm::vacplan {

struct VacplanWindows;

// Loads the rows of a spreadsheet into the current schedule.
class ScheduleImportWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit ScheduleImportWindow(VacplanWindows& windows);


private:
    VacplanWindows& windows_;
};

}  // namespace vdm::vacplan
