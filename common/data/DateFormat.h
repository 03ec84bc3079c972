#pragma once

// The date texts now live below the database layer, in common/text. This
// name stays only for the contact-history tree until it includes
// common/text/DateFormat.h itself; then this file goes.
#include "common/text/DateFormat.h"
