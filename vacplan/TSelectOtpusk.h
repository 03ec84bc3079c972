#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::vacplan {

struct Windows;

// Fills the current schedule from the vacation orders of the organisation.
class TSelectOtpusk : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TSelectOtpusk(Windows& windows);


private:
    Windows& windows_;
};

}  // namespace vdm::vacplan
