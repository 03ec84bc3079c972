/*
 * Moves whole files between disk and QByteArray for the tests: a failed read comes back as marker
 * text, and a write that fails or falls short is reported by a non-fatal EXPECT_TRUE.
 */
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vdm::test {

QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFileBytes(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    EXPECT_TRUE(written) << "cannot write " << path.toStdString();
}

}  // namespace vdm::test
