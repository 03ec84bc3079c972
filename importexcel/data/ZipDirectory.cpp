/*
 * Reads the central directory of a zip file without unpacking anything, and rejects packages that
 * are damaged or too large before a reader opens them. The end record at the tail of the file, or
 * its zip64 counterpart, gives the directory's place; the directory is then walked entry by entry,
 * and each size is compared with the part's local header. A directory that cannot be read whole
 * gives no list at all, which checkPackageLimits turns into an exception.
 */
#include "importexcel/data/ZipDirectory.h"

#include "importexcel/data/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace vdm::importexcel::detail {
namespace {

// Record signatures as little-endian numbers: this one is stored as the bytes 50 4B 05 06, "PK"
// and two more.
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64EndOfDirectory = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

// These three read little-endian numbers at any alignment. They do not check the bounds: the
// caller must make sure the bytes are there.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}
quint64 u64(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint64>(reinterpret_cast<const uchar*>(b.constData() + at));
}

// Gives fewer bytes than asked for near the end of the file, and none for a place outside it, so
// callers check the length of what they get.
QByteArray readAt(QFile& file, qint64 at, qint64 size) {
    if (at < 0 || size < 0 || at > file.size() || !file.seek(at)) return {};
    return file.read(std::min(size, file.size() - at));
}

struct Directory {
    qint64 offset = 0;
    qint64 size = 0;
    qint64 entries = 0;
};

// Where the central directory is, from the end records.
std::optional<Directory> directoryOf(QFile& file) {
    // The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557
    // bytes before the end of the file.
    constexpr qint64 kTail = 22 + 0xFFFF;  // the end record and the longest comment
    const qint64 tailAt = std::max<qint64>(0, file.size() - kTail);
    const QByteArray tail = readAt(file, tailAt, kTail);
    // Searches backwards, so the last signature in the file wins. Starting 22 bytes before the end
    // keeps the whole fixed record inside tail; a file shorter than that never enters the loop.
    for (qsizetype at = tail.size() - 22; at >= 0; --at) {
        if (u32(tail, at) != kEndOfDirectory) continue;
        Directory d{u32(tail, at + 16), u32(tail, at + 12), u16(tail, at + 10)};
        // The zip64 locator is 20 bytes long and stands directly before the end record. At its
        // offset 8 is the place of the zip64 end record, whose 64-bit values replace the short
        // ones read above.
        if (at >= 20 && u32(tail, at - 20) == kZip64Locator) {
            const QByteArray end64 = readAt(file, static_cast<qint64>(u64(tail, at - 20 + 8)), 56);
            if (end64.size() < 56 || u32(end64, 0) != kZip64EndOfDirectory) return std::nullopt;
            d = Directory{static_cast<qint64>(u64(end64, 48)), static_cast<qint64>(u64(end64, 40)),
                          static_cast<qint64>(u64(end64, 32))};
        }
        if (d.offset < 0 || d.size < 0 || d.offset + d.size > file.size()) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

// The 64-bit sizes of a zip64 extra field, for those the header marks 0xFFFFFFFF.
void zip64Sizes(const QByteArray& extra, bool sizeIn64, bool packedIn64, qint64& size, qint64& packed) {
    for (qsizetype at = 0; at + 4 <= extra.size();) {
        const quint16 id = u16(extra, at);
        const quint16 length = u16(extra, at + 2);
        if (id == 0x0001) {
            qsizetype field = at + 4;
            if (sizeIn64 && field + 8 <= extra.size()) {
                size = static_cast<qint64>(u64(extra, field));
                field += 8;
            }
            if (packedIn64 && field + 8 <= extra.size()) packed = static_cast<qint64>(u64(extra, field));
            return;
        }
        at += 4 + length;
    }
}

}  // namespace

// Returns nothing when the file cannot be opened or its directory is damaged, as opposed to an
// empty list for an archive without entries.
std::optional<QList<ZipEntry>> zipEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const std::optional<Directory> directory = directoryOf(file);
    if (!directory) return std::nullopt;
    const QByteArray bytes = readAt(file, directory->offset, directory->size);
    QList<ZipEntry> entries;
    qsizetype at = 0;
    // 46 bytes is the fixed part of a directory entry; the name, the extra field and the comment
    // follow it. The walk ends at the first bytes that are no entry.
    while (at + 46 <= bytes.size() && u32(bytes, at) == kDirectoryEntry) {
        const quint16 nameLength = u16(bytes, at + 28);
        const quint16 extraLength = u16(bytes, at + 30);
        const quint16 commentLength = u16(bytes, at + 32);
        if (at + 46 + nameLength + extraLength > bytes.size()) return std::nullopt;
        ZipEntry entry;
        entry.name = QString::fromUtf8(bytes.mid(at + 46, nameLength));
        const quint32 packed = u32(bytes, at + 20);
        const quint32 size = u32(bytes, at + 24);
        entry.packedSize = packed;
        entry.size = size;
        zip64Sizes(bytes.mid(at + 46 + nameLength, extraLength), size == 0xFFFFFFFF, packed == 0xFFFFFFFF, entry.size,
                   entry.packedSize);
        // The local header may declare another size; a reader may trust either.
        const QByteArray local = readAt(file, u32(bytes, at + 42), 30);
        // The larger size counts: with 100 in the directory and 5000 here, the entry gets 5000.
        // Writers that stream their output leave 0 here, and then the directory's size stays.
        // 0xFFFFFFFF is only the zip64 mark, not a size.
        if (local.size() == 30 && u32(local, 0) == kLocalHeader && u32(local, 22) != 0xFFFFFFFF)
            entry.size = std::max<qint64>(entry.size, u32(local, 22));
        entries << entry;
        at += 46 + nameLength + extraLength + commentLength;
        // Stops one entry past the limit, which is enough for checkPackageLimits to see that there
        // are too many.
        if (entries.size() > kMaxParts) break;
    }
    // Fewer entries than the end record declares means a broken directory: 10 declared and 7 read
    // gives nothing. The declared count is capped at kMaxParts because the walk above stops early
    // on larger archives.
    if (entries.size() < std::min<qint64>(directory->entries, kMaxParts)) return std::nullopt;
    return entries;
}

// Returns normally only when every check passes. Damage is reported before excess size, so a
// broken directory is not described to the user as a workbook that is too large.
void checkPackageLimits(const QString& path) {
    const std::optional<QList<ZipEntry>> entries = zipEntries(path);
    if (!entries)
        throw WorkbookError::unreadable(path, QStringLiteral("оглавление архива zip повреждено или файл записан не "
                                                             "до конца"));
    const qint64 fileSize = QFileInfo(path).size();
    for (const ZipEntry& entry : *entries) {
        // Packed, a part lies inside the file: a larger claim is damage, and
        // a reader would take that much memory for it.
        if (entry.packedSize > fileSize || entry.packedSize < 0)
            throw WorkbookError::unreadable(
                path, QStringLiteral("оглавление архива zip повреждено: часть %1 объявлена длиннее самого файла")
                          .arg(entry.name));
    }
    if (entries->size() > kMaxParts)
        throw WorkbookError(
            WorkbookError::Kind::TooLarge,
            QStringLiteral("Книга «%1» не прочитана: в ней больше %2 частей.").arg(bookFileName(path)).arg(kMaxParts));
    for (const ZipEntry& entry : *entries) {
        // Tests the larger of the two declared unpacked sizes, as zipEntries stored it.
        if (entry.size > kMaxPartBytes || entry.size < 0)
            throw WorkbookError(WorkbookError::Kind::TooLarge,
                                QStringLiteral("Книга «%1» не прочитана: её часть %2 занимает в распакованном виде "
                                               "больше %3 МБ (предел для одной части).")
                                    .arg(bookFileName(path), entry.name)
                                    .arg(kMaxPartBytes / (1024 * 1024)));
    }
}

}  // namespace vdm::importexcel::detail
