// The organizations module's exports. One call is one run of the list of
// organisations; the chosen organisation comes back in the caller's variable.

#include "common/frame/HostExit.h"
#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "orgs/data/ModuleState.h"
#include "orgs/ui/OrganizationList.h"
#include "orgs/ui/OrgsRun.h"

#include <cstdint>

namespace {

void runOrganizations(std::int32_t user, std::int32_t* org) {
    bool endHost = false;
    vdm::runModule([&] {
        vdm::orgs::OrgsRun run(user, org ? *org : 0);
        run.list().showModal();
        if (org) *org = run.context().organisationId;
        endHost = run.list().endHostRequested();
    });
    if (endHost) vdm::endHostProgram();
}

}  // namespace

VDM_EXPORT void CreateOrgsForm(std::int32_t user, std::int32_t* org, std::int32_t /*unused*/) {
    runOrganizations(user, org);
}

VDM_EXPORT void ChangeOrg(std::int32_t user, std::int32_t* org, std::int32_t keepHostOnExit) {
    vdm::orgs::moduleState().keepHostOnExit = keepHostOnExit;
    runOrganizations(user, org);
}
