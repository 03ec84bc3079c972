// The module's one export: one call is one run of the vacation schedules.

#include "TForm1.h"
#include "Windows.h"
#include "frame/Export.h"
#include "frame/ModuleRun.h"

#include <cstdint>

VDM_EXPORT void CreateVacplanForm(std::int32_t user, std::int32_t org) {
    vdm::runModule([&] {
        vdm::vacplan::Windows windows;
        windows.Form1->CurrentUserID = user;
        windows.Form1->CurrentOrgID = org;
        windows.Form1->showModal();
    });
}
