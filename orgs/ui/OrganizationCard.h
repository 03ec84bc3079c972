#pragma once

#include "common/ui/ModuleWindow.h"

#include <cstdint>

class QToolButton;

namespace vdm::orgs {

struct OrgsWindows;

// The organisation card "Организация".
class OrganizationCard : public ui::ModuleWindow {
    Q_OBJECT
public:
    explicit OrganizationCard(OrgsWindows& windows);

    enum class Mode { ExistingOrganization, NewOrganization };
    Mode CardMode = Mode::ExistingOrganization;
    std::int32_t EditedOrgID = 0;  // 0 until a new organisation is saved

    QToolButton* saveButton;  // "Сохранить"
    QToolButton* saveAndCloseButton;  // "Сохранить и закрыть"
    QToolButton* loadByInnButton;      // "Загрузить данные по ИНН"
    QToolButton* closeButton;        // "Закрыть"

private:
    OrgsWindows& windows_;
};

}  // namespace vdm::orgs
