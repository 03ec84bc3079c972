#pragma once

#include "common/core/Error.h"

#include "common/db/Database.h"

#include <optional>
#include <stdexcept>

namespace vdm::conthist {

// Thrown by a change that the user may not make: the record or file is
// neither his nor is he the privileged user, or it belongs to another
// employee. Nothing is written then.
class ChangeDenied : public Error {
public:
    ChangeDenied() : Error(QStringLiteral("change denied")) {}
};

// Thrown by a change of a record that no longer exists (another user deleted
// it). Nothing is written then.
class RecordGone : public Error {
public:
    RecordGone() : Error(QStringLiteral("record gone")) {}
};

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

// What a user may do to a record or file of an employee.
enum class Access {
    Allowed,
    Denied,  // another employee's, or neither the user's nor is he the privileged user
    Gone,    // no such record or file (any more)
};

// The rule as the data stands now, for a window to say why before it starts;
// every change checks again in its own transaction.
Access recordAccess(db::Database& db, int recordId, int agentId, int userId);
Access fileAccess(db::Database& db, int fileId, int agentId, int userId);

// Inside a change: locks the contact record `recordId` until the change ends
// (so that nobody deletes or changes it meanwhile) and checks that it is a
// record of the employee `agentId` that `userId` may change. Throws
// RecordGone or ChangeDenied.
void lockRecordForChange(db::WriteUnit& unit, int recordId, int agentId, int userId);

// Inside a change: checks that the stored file `fileId` is a file of the
// employee `agentId` that `userId` may change. Returns false when the file
// is gone; throws ChangeDenied.
bool checkFileChange(db::WriteUnit& unit, int fileId, int agentId, int userId);

}  // namespace vdm::conthist
