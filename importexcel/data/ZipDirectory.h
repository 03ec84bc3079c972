#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The table of contents of a zip package (.xlsx, .ods), read before any part
// is unpacked, so that a part whose declared size passes the limits is never
// unpacked at all.
namespace vdm::importexcel::detail {

// The most bytes one part may unpack to, and the most parts a package may have.
inline constexpr qint64 kMaxPartBytes = 200LL * 1024 * 1024;
inline constexpr int kMaxParts = 10000;

struct ZipEntry {
    QString name;
    qint64 packedSize = 0;
    qint64 size = 0;  // unpacked, the larger of what the central directory and the local header declare
};

// The entries of the zip file at `path`; nullopt when it has no readable
// central directory (not a zip, or cut short).
std::optional<QList<ZipEntry>> zipEntries(const QString& path);

// Throws WorkbookError when a part of the package at `path` declares more
// than kMaxPartBytes unpacked, there are more than kMaxParts parts, or the
// package's directory cannot be read; the message names the limit.
void checkPackageLimits(const QString& path);

}  // namespace vdm::importexcel::detail
