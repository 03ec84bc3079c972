#pragma once

#include "common/db/Database.h"

#include <optional>

namespace vdm::conthist {

// The privileged user of contact history: IS_USER_DIR of the settings row
// (LIC, ID 1); none when the row or the value is missing.
std::optional<int> readPrivilegedUser(db::Database& db);
std::optional<int> readPrivilegedUser(db::WriteUnit& unit);

// Whether the lists hide the privileged user's records and files from the
// current user: when there is a privileged user and it is someone else.
bool hidesPrivilegedUser(std::optional<int> privilegedUser, int currentUser);

// Whether the current user may change a record or file owned by `owner`: the
// owner himself, or the privileged user. No privileged user counts as user 0.
bool mayChange(int owner, std::optional<int> privilegedUser, int currentUser);

}  // namespace vdm::conthist
