#pragma once

#include "common/db/Database.h"

namespace vdm::host {

// Stores the demo contact-history files of employee 5 (a PDF application, an
// explanatory note as a text document, a photo, and an order the privileged
// user keeps) through the module's own file store. Needs a QGuiApplication.
void addDemoContactFiles(db::Database& db);

}  // namespace vdm::host
