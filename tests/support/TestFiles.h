#pragma once

#include <QByteArray>
#include <QString>

namespace vdm::test {

// The whole file; "<unreadable>" when it cannot be read, so that a missing
// file never passes for an empty one.
QByteArray readFileBytes(const QString& path);

// Writes the whole file, making the folders on the way; a file that cannot
// be written fails the test.
void writeFileBytes(const QString& path, const QByteArray& content);

}  // namespace vdm::test
