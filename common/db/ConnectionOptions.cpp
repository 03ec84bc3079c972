/*
 * Turns the key-value options into ConnectionSettings, replacing a default only where the options
 * supply a usable value.
 */
#include "common/db/ConnectionOptions.h"

#include "common/settings/KeyValueFile.h"

namespace vdm::db {

ConnectionSettings connectionSettingsFrom(const KeyValueFile& options) {
    ConnectionSettings s;
    s.database = options.value(QStringLiteral("bdpath")).trimmed();
    if (options.contains(QStringLiteral("user_name"))) s.userName = options.value(QStringLiteral("user_name"));
    if (options.contains(QStringLiteral("password"))) s.password = options.value(QStringLiteral("password"));
    bool ok = false;
    const int timeout = options.value(QStringLiteral("lock_timeout")).toInt(&ok);
    // Text that is no number, 0 and negative values leave the default wait in place.
    if (ok && timeout > 0) s.lockTimeoutSeconds = timeout;
    return s;
}

}  // namespace vdm::db
