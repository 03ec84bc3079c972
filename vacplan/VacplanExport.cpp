// The module's one export: one call is one run of the vacation schedules.

#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "vacplan/ui/ScheduleWorkspace.h"
#include "vacplan/ui/VacplanFrame.h"

#include <cstdint>

VDM_EXPORT void CreateVacplanForm(std::int32_t user, std::int32_t org) {
    vdm::runModule([&] {
        vdm::vacplan::VacplanFrame frame(user, org);
        frame.workspace().showModal();
    });
}
