#pragma once

// The reference-book picker of the contact-history module; see SpravPicker.h.
#include "ui/SpravPicker.h"
