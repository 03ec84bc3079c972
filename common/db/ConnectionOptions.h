#pragma once

#include "common/db/Database.h"

namespace vdm {
class KeyValueFile;
}

namespace vdm::db {

// Connection settings from options.ini: `bdpath`, and `user_name`,
// `password`, `lock_timeout` (seconds) with their defaults when absent.
ConnectionSettings connectionSettingsFrom(const KeyValueFile& options);

}  // namespace vdm::db
