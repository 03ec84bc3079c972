#pragma once

// Marks a function a module exports to the host; everything else is hidden.
#define VDM_EXPORT extern "C" __attribute__((visibility("default")))
