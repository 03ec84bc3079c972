#pragma once

namespace vdm {

// Ends the host program this module runs in, cleanly: a quit request is
// posted to the host's event loop, which then returns from its exec(), so
// that the host closes its windows and connections and flushes its files.
// Only our own process is ended, never another program of the same name.
void endHostProgram();

}  // namespace vdm
