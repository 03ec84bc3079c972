#pragma once

#include "print/data/DocumentModel.h"

namespace vdm::print {

// Writes `document` as a PDF file at `path` (replacing a file of that name)
// and returns its number of pages. Throws DocumentError naming the file when
// it cannot be written.
int writePdf(const Document& document, const QString& path);

}  // namespace vdm::print
