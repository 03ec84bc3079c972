/*
 * Hands out one shared ModuleState, created on the first call.
 */
#include "orgs/data/ModuleState.h"

namespace vdm::orgs {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

}  // namespace vdm::orgs
