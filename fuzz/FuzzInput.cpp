/*
 * Passes the fuzzer's bytes on in memory or through one of two temporary files. Their names carry
 * the process ID, so harnesses running in parallel do not overwrite each other's files.
 */
#include "fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace vdm::fuzz {
namespace {

QString pathOf(const char* kind) {
    return QDir::temp().filePath(QStringLiteral("vdm-fuzz-%1-%2").arg(::getpid()).arg(QLatin1String(kind)));
}

void removeFiles() {
    QFile::remove(pathOf("input"));
    QFile::remove(pathOf("scratch"));
}

}  // namespace

QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString fileOf(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once, so the removal is registered for the first input only.
    // std::abort runs no exit handlers, hence the files stay on disk after fail().
    static const bool cleanUp = std::atexit(removeFiles) == 0;
    (void)cleanUp;
    const QString path = pathOf("input");
    QFile file(path);
    // A short write counts as a failure too, so no reader is given a truncated input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        fail("the input file cannot be written");
    return path;
}

QString scratchFile() { return pathOf("scratch"); }

void fail(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

}  // namespace vdm::fuzz
