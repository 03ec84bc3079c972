#pragma once

#include "common/ui/ModuleWindow.h"

namespace vdm::orgs {

struct OrgsWindows;

// "Загрузка данных организации": fills the card from the DaData service by INN.
class DaDataLoadWindow : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit DaDataLoadWindow(OrgsWindows& windows);

private:
    OrgsWindows& windows_;
};

}  // namespace vdm::orgs
