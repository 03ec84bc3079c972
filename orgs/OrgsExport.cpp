// The organizations module's exports. One call is one run of the list of
// organisations; the chosen organisation comes back in the caller's variable.

#include "ModuleState.h"
#include "TForm1.h"
#include "Windows.h"
#include "frame/Export.h"
#include "frame/HostExit.h"
#include "frame/ModuleRun.h"

#include <cstdint>

namespace {

void runOrganizations(std::int32_t user, std::int32_t* org) {
    bool endHost = false;
    vdm::runModule([&] {
        vdm::orgs::Windows windows;
        windows.Form1->CurrentUserID = user;
        windows.Form1->CurrentOrgID = org ? *org : 0;
        windows.Form1->showModal();
        if (org) *org = windows.Form1->CurrentOrgID;
        endHost = windows.Form1->EndHostRequested;
    });
    if (endHost) vdm::endHostProgram();
}

}  // namespace

VDM_EXPORT void CreateOrgsForm(std::int32_t user, std::int32_t* org, std::int32_t /*unused*/) {
    runOrganizations(user, org);
}

VDM_EXPORT void ChangeOrg(std::int32_t user, std::int32_t* org, std::int32_t keepHostOnExit) {
    vdm::orgs::moduleState().KeepHostOnExit = keepHostOnExit;
    runOrganizations(user, org);
}
