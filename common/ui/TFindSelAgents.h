#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::ui {

// The employee picker "Выбор сотрудника": the caller sets OrgID and Mode,
// shows it and reads SelectedID (0 = nothing chosen).
class TFindSelAgents : public ModuleWindow {
    Q_OBJECT
public:
    TFindSelAgents();

    int OrgID = 0;
    int Mode = 0;
    int SelectedID = 0;
};

}  // namespace vdm::ui
