#pragma once

#include <QString>

namespace vdm::print {

// A file name from a document's own words: characters a file name may not
// hold become spaces.
QString fileNameOf(const QString& words);

}  // namespace vdm::print
