#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace vdm::conthist {

// Writes the file `name` in `folder` for this user only, and returns its path.
// The folder is made with rights 0700 (an existing one loses the rights of
// others; a link in its place is refused), the file gets 0600. The content,
// written by `fill`, goes to a new file of a name of its own and takes the
// place of `name` by renaming, so a link planted under `name` is replaced,
// never written through, and what was there stays until the copy is whole.
// Throws vdm::Error naming the file and the system's cause ("No
// space left on device", "Permission denied") when it cannot be written;
// whatever `fill` throws passes on. Nothing is left behind on failure.
QString writePrivateCopy(const QString& folder, const QString& name, const std::function<void(QIODevice&)>& fill);

}  // namespace vdm::conthist
