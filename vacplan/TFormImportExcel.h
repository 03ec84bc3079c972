#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// Loads the rows of a spreadsheet into the current schedule.
class TFormImportExcel : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TFormImportExcel(Windows& windows);


private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
