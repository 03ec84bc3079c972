#pragma once

// The reference-book picker of the organizations module; see SpravPicker.h.
#include "ui/SpravPicker.h"
