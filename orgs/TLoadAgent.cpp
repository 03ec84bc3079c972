/*
 * Gives the loading window its object name, title and starting size.
 */
#include "TLoadAgent.h"

#include "Windows.h"

namespace vdm::orgs {

TLoadAgent::TLoadAgent(Windows& windows)
    : ModuleWindow(QStringLiteral("LoadAgent"), QStringLiteral("Загрузка данных организации")), windows_(windows) {
    resize(800, 500);
}

}  // namespace vdm::orgs
