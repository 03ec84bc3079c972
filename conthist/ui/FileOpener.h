#pragma once

#include <QString>

#include <functional>

namespace vdm::conthist {

// Hands a file to the program the desktop associates with it. Tests put an
// opener of their own in place, so that nothing is started.
using FileOpener = std::function<void(const QString& path)>;

void openWithAssociatedProgram(const QString& path);

// Replaces the opener (an empty one restores the desktop's); returns the previous one.
FileOpener setFileOpener(FileOpener opener);

}  // namespace vdm::conthist
