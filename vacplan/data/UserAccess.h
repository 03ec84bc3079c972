#pragma once

#include "common/db/Database.h"

namespace vdm::vacplan {

// 1 when the user may only look at vacation schedules (USERS.IS_EDIT_GRAF_OTP
// = 1), else 0: another value, NULL and a user with no row give full access.
int readViewOnly(db::Database& db, int userId);

// LIC.IS_FULL_NAME_ORG of the first settings row; 0 when there is none.
int readFullOrgNameMode(db::Database& db);

}  // namespace vdm::vacplan
