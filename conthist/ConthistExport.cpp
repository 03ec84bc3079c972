// The module's one export: one call is one run of an employee's contact history.

#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "conthist/ui/ContactHistoryWindow.h"
#include "conthist/ui/ConthistRun.h"

#include <cstdint>

VDM_EXPORT void HisModule(std::int32_t user, std::int32_t org, std::int32_t* agent) {
    // The employee is read once, at entry; the caller's variable is never written.
    const std::int32_t agentId = agent ? *agent : 0;
    vdm::runModule([&] {
        vdm::conthist::ConthistRun run(user, org, agentId);
        run.mainWindow().showModal();
    });
}
