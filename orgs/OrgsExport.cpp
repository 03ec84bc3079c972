// The organizations module's exports. One call is one run of the list of
// organisations; the chosen organisation comes back in the caller's variable.

#include "common/frame/HostExit.h"
#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "orgs/data/ModuleState.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsWindows.h"

#include <cstdint>

namespace {

void runOrganizations(std::int32_t user, std::int32_t* org) {
    bool endHost = false;
    vdm::runModule([&] {
        vdm::orgs::OrgsWindows windows;
        windows.list->CurrentUserID = user;
        windows.list->CurrentOrgID = org ? *org : 0;
        windows.list->showModal();
        if (org) *org = windows.list->CurrentOrgID;
        endHost = windows.list->EndHostRequested;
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
