#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace vdm::files {

// Writes all of `bytes` to `device`. A write the disk cannot take whole comes
// back short with no error set (Qt then says "Unknown error"), so the rest is
// written again until it is done or the system says why it cannot be: false
// then, with `cause` in the system's words ("No space left on device",
// "Permission denied").
bool writeAll(QIODevice& device, QByteArrayView bytes, QString* cause);

}  // namespace vdm::files
