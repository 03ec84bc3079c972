#pragma once

#include <functional>

namespace vdm {

// The frame of one run of a module export: makes sure a QApplication exists
// (a host without one gets one for the run), sets the application title,
// watches for F1 in every window, and reports whatever error escapes the run
// after the windows (owned by `run`) have been released. Never throws.
void runModule(const std::function<void()>& run);

}  // namespace vdm
