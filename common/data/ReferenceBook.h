#pragma once

#include "common/core/Error.h"

#include "common/data/ReferenceKinds.h"
#include "common/db/Database.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace vdm::data {

// The values of one reference kind, as the picker lists them: ID, SPR_VALUE,
// SPR_CODE, ordered by the value.
db::Rows loadSprValues(db::Database& db, int context);

// Whether the user may add and correct reference values: USERS.IS_EDIT_SPR
// = 1 forbids it; another value, NULL and a user without a row allow it.
bool userMayEditSpr(db::Database& db, int userId);

// Whether a typed value is saved at all: never when empty; the
// contact-history window also refuses a value of exactly one blank.
bool sprValueAccepted(SprVariant variant, const QString& value);

// One value to write: a correction of the row `id`, or a new value when `id` is 0.
struct SprEdit {
    int id = 0;
    int context = 0;
    QString contextName;  // stored in CONTEXT_NAME of a new value
    QString value;
    QString code;
};

// Thrown by saveSprValue when the user's right forbids the change.
class SprEditDenied : public Error {
public:
    SprEditDenied();
};

// Saves one value in one change and returns its ID (the corrected row's or
// the new one from SP_GEN_SPR_ID). In the organizations variant the right of
// `userId` is read inside the same change and a user with IS_EDIT_SPR = 1 is
// refused (SprEditDenied, nothing written); the contact-history variant
// consults no right. A correction of a row that no longer exists fails with
// a DbError instead of silently changing nothing.
int saveSprValue(db::Database& db, SprVariant variant, const SprEdit& edit, int userId);

// The class name of an error ("DbError", "SprEditDenied", ...) and its own
// message, for the organizations window's report of a failed save.
QString errorClassName(const std::exception& error);
QString errorMessage(const std::exception& error);

}  // namespace vdm::data
