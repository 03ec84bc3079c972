#include "ui/TFindSelAgents.h"

namespace vdm::ui {

TFindSelAgents::TFindSelAgents() : ModuleWindow(QStringLiteral("FindSelAgents"), QStringLiteral("Выбор сотрудника")) {
    resize(800, 560);
}

}  // namespace vdm::ui
