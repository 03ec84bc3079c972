#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vdm::test {

// A small tmpfs mounted on a temporary folder, for tests of what happens on a
// full disk or in a read-only folder (root ignores file permissions, so a
// chmod cannot make a folder unwritable for it). Mounting needs root, as CI
// has; where it is not permitted, available() is false and the test skips.
class ScratchDisk {
public:
    explicit ScratchDisk(qint64 sizeBytes = 256 * 1024);
    // Mounted over an existing folder (the host folder, say), which it hides
    // until the disk goes away.
    ScratchDisk(const QString& mountOn, qint64 sizeBytes);
    ~ScratchDisk();
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool available() const { return mounted_; }
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Every further write fails with "Read-only file system".
    void makeReadOnly();
    // Takes the space that is left, so that a further write fails with "No
    // space left on device".
    void fill();

private:
    void mount(qint64 sizeBytes);
    QTemporaryDir dir_;
    QString path_;
    bool mounted_ = false;
};

}  // namespace vdm::test
