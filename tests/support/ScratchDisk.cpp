/*
 * Mounts a size-limited tmpfs over a folder and detaches it in the destructor; whether the mount
 * succeeded decides if there is anything to remount or detach.
 */
#include "tests/support/ScratchDisk.h"

#include <QByteArray>
#include <QFile>

#include <sys/mount.h>

namespace vdm::test {

ScratchDisk::ScratchDisk(qint64 sizeBytes) : path_(dir_.path()) {
    if (dir_.isValid()) mount(sizeBytes);
}

ScratchDisk::ScratchDisk(const QString& mountOn, qint64 sizeBytes) : path_(mountOn) { mount(sizeBytes); }

void ScratchDisk::mount(qint64 sizeBytes) {
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.constData()) == 0;
}

ScratchDisk::~ScratchDisk() {
    // The lazy detach succeeds even while a file on the disk is still open, and it runs before
    // dir_ removes its folder.
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

void ScratchDisk::makeReadOnly() {
    if (!mounted_) return;
    ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
}

void ScratchDisk::fill() {
    QFile filler(file(QStringLiteral(".filler")));
    // Unbuffered, so that each write's result comes from the disk and not from a buffer that still
    // has room.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size()) {}
    // The last partial block: byte by byte until nothing more fits.
    while (filler.write("x", 1) == 1) {}
}

}  // namespace vdm::test
