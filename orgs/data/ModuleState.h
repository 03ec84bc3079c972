#pragma once

#include <cstdint>

namespace vdm::orgs {

// Values that live in the loaded module from run to run (0 when loaded).
struct ModuleState {
    // 1: "Выход" only closes the list; otherwise it ends the host program.
    // Set by every ChangeOrg call from its third argument.
    std::int32_t keepHostOnExit = 0;
    // 1: personnel documents name an organisation by its full name; set by
    // the card's name-form buttons and its save.
    std::int32_t fullOrgNameMode = 0;
};

ModuleState& moduleState();

}  // namespace vdm::orgs
