#pragma once

#include "ui/ModuleWindow.h"

namespace vdm::orgs {

struct Windows;

// "Загрузка данных организации": fills the card from the DaData service by INN.
class TLoadAgent : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit TLoadAgent(Windows& windows);

private:
    Windows& windows_;
};

}  // namespace vdm::orgs
