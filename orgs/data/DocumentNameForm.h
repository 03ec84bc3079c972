#pragma once

#include "common/db/Database.h"

namespace vdm::orgs {

// The installation-wide choice of the organisation name used in personnel
// documents, LIC.IS_FULL_NAME_ORG: 1 the full name, 0 the short name.

// IS_FULL_NAME_ORG of the first LIC row; 0 when it is NULL or LIC is empty.
int readFullOrgNameMode(db::Database& db);

// Sets the value in every LIC row.
void writeFullOrgNameMode(db::WriteUnit& unit, int mode);

}  // namespace vdm::orgs
