#pragma once

#include "common/db/Database.h"
#include "print/data/DocumentModel.h"

namespace vdm::print {

// The contact history of employee `agentId` (AGENTS.ID) as user `userId` may
// see it by the contact history's own rule: the employee, then the records
// in the order they were made with their date, category, description, note
// and user. Throws DocumentError naming the employee that does not exist.
Document loadContactHistoryForm(db::Database& db, int agentId, int userId);

}  // namespace vdm::print
