#pragma once

#include "common/db/Database.h"

namespace vdm::orgs {

// The root row of an organisation's staffing tree in SHTAT (IS_OTDEL -1,
// PARENT its own ID) carries the organisation's names. The rest of the tree
// belongs to the product's staffing part.

// Creates the root row of a new organisation (key from SP_GEN__ID); returns
// the row's ID.
int createStaffRoot(db::WriteUnit& unit, int orgId, const QString& fullName, const QString& shortName);

// Gives the organisation's root row (every row of it whose ID equals its
// PARENT) the new names; nothing happens when it has none.
void updateStaffRoot(db::WriteUnit& unit, int orgId, const QString& fullName, const QString& shortName);

}  // namespace vdm::orgs
