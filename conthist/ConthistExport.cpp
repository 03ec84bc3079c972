// The module's one export: one call is one run of an employee's contact history.

#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/ConthistWindows.h"

#include <cstdint>

VDM_EXPORT void HisModule(std::int32_t user, std::int32_t org, std::int32_t* agent) {
    // The employee is read once, at entry; the caller's variable is never written.
    const std::int32_t agentId = agent ? *agent : 0;
    vdm::runModule([&] {
        vdm::conthist::ConthistWindows windows;
        windows.main->CurrentUserID = user;
        windows.main->CurrentOrgID = org;
        windows.main->CurrentAgentID = agentId;
        windows.main->showModal();
    });
}
