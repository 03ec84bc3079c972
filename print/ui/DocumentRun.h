#pragma once

#include "common/db/Database.h"
#include "print/data/DocumentModel.h"

#include <cstdint>
#include <functional>

namespace vdm::print {

// One call of a document module, inside the run's frame (runModule): reads
// options.ini beside the host and connects (a failure is reported once, by
// the frame, in its words), builds the document from the database now, and
// shows it in the print preview. A document that cannot be made (a schedule
// or employee that no longer exists, an unknown form) is told to the user
// instead; no empty preview opens.
void showDocument(std::int32_t user, std::int32_t organisation, const std::function<Document(db::Database&)>& build);

// The modules' messages: a plain message box (objectName "PrintMessage").
void showPrintMessage(const QString& text);

}  // namespace vdm::print
