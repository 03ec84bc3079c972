#include "orgs/ui/DaDataLoadWindow.h"

#include "orgs/ui/OrgsWindows.h"

namespace vdm::orgs {

DaDataLoadWindow::DaDataLoadWindow(OrgsWindows& windows)
    : ModuleWindow(QStringLiteral("LoadAgent"), QStringLiteral("Загрузка данных организации")), windows_(windows) {
    resize(800, 500);
}

}  // namespace vdm::orgs
