/*
 * Reads an OLE2 compound file held in memory, and builds a minimal one around a single stream. The
 * constructor works in a fixed order, each step needing the one before: header, list of FAT
 * sectors, FAT, directory, mini FAT, mini stream. After that a stream is found by name in the
 * directory and collected by following its chain, through the FAT for large streams and the mini
 * FAT for small ones. Broken structures met on the way throw CompoundFileError.
 */
#include "importexcel/data/CompoundFile.h"

#include <QtEndian>

namespace vdm::importexcel {
namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
// The lowest of the four marks: a number below it is a real sector, which is what the chain loops
// test.
constexpr quint32 kDifatSector = 0xFFFFFFFC;
const QByteArray kSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

// Offsets come from the file itself, so each read checks its range first.
quint32 u32(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 4 > data.size()) throw CompoundFileError("read past the end of the file");
    return qFromLittleEndian<quint32>(data.constData() + at);
}
quint16 u16(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 2 > data.size()) throw CompoundFileError("read past the end of the file");
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// The writers have no range check: withSingleStream gives the buffer its full size before using
// them.
void put32(QByteArray& data, qsizetype at, quint32 value) { qToLittleEndian<quint32>(value, data.data() + at); }
void put16(QByteArray& data, qsizetype at, quint16 value) { qToLittleEndian<quint16>(value, data.data() + at); }

}  // namespace

bool CompoundFile::hasSignature(const QByteArray& data) { return data.startsWith(kSignature); }

CompoundFile::CompoundFile(QByteArray data) : data_(std::move(data)) {
    if (!hasSignature(data_) || data_.size() < 512) throw CompoundFileError("not a compound file");
    const int sectorShift = u16(data_, 30);
    const int miniShift = u16(data_, 32);
    if (sectorShift != 9 && sectorShift != 12) throw CompoundFileError("bad sector size");
    if (miniShift < 1 || miniShift > sectorShift) throw CompoundFileError("bad mini sector size");
    sectorSize_ = 1 << sectorShift;
    miniSectorSize_ = 1 << miniShift;
    const quint32 fatCount = u32(data_, 44);
    const quint32 directoryStart = u32(data_, 48);
    miniCutoff_ = u32(data_, 56);
    const quint32 miniFatStart = u32(data_, 60);
    quint32 difatSector = u32(data_, 68);
    // Rounded up, so a partly filled last sector counts. It limits the FAT size and the DIFAT walk
    // before either is followed.
    const quint32 sectorCount = static_cast<quint32>((data_.size() + sectorSize_ - 1) / sectorSize_);
    if (fatCount > sectorCount) throw CompoundFileError("bad FAT size");

    QList<quint32> fatSectors;
    // The header has room for 109 FAT sector numbers: 76 + 4 * 109 = 512.
    for (int i = 0; i < 109 && static_cast<quint32>(fatSectors.size()) < fatCount; ++i) fatSectors << u32(data_, 76 + 4 * i);
    for (quint32 guard = 0; difatSector < kDifatSector && static_cast<quint32>(fatSectors.size()) < fatCount; ++guard) {
        if (guard > sectorCount) throw CompoundFileError("DIFAT loop");
        // The header takes the place of one sector, so sector n starts at (n + 1) * size: sector 0
        // at 512 or 4096.
        const qsizetype base = qsizetype(difatSector + 1) * sectorSize_;
        // The last slot links to the next DIFAT sector, which leaves 127 numbers in a 512-byte
        // one.
        const int perSector = sectorSize_ / 4 - 1;
        for (int i = 0; i < perSector && static_cast<quint32>(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(data_, base + 4 * i);
        difatSector = u32(data_, base + 4 * perSector);
    }
    for (quint32 sector : fatSectors) {
        const qsizetype base = qsizetype(sector + 1) * sectorSize_;
        for (int i = 0; i < sectorSize_ / 4; ++i) fat_ << u32(data_, base + 4 * i);
    }

    // The size 0 tells chain() to go on to the end mark, as no length is given for the directory
    // here.
    const QByteArray directory = chain(directoryStart, 0);
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        Entry entry;
        // The stored length is in bytes and includes the closing null: 22 bytes give the 10
        // characters of "Root Entry".
        const int nameBytes = qMin<int>(u16(directory, at + 64), 64);
        entry.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory.constData() + at),
                                        qMax(0, nameBytes / 2 - 1));
        entry.type = static_cast<unsigned char>(directory[at + 66]);
        entry.start = u32(directory, at + 116);
        entry.size = u32(directory, at + 120);
        // The upper half of the size is taken only from files with 4096-byte sectors.
        if (sectorSize_ == 4096) entry.size |= quint64(u32(directory, at + 124)) << 32;
        entries_ << entry;
    }
    if (entries_.isEmpty() || entries_.front().type != 5) throw CompoundFileError("no root entry");
    const QByteArray miniFat = chain(miniFatStart, 0);
    for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4) miniFat_ << u32(miniFat, at);
    // The root entry's own chain holds the mini stream, from which all small streams are cut.
    miniStream_ = chain(entries_.front().start, entries_.front().size);
}

quint32 CompoundFile::fatEntry(quint32 sector) const {
    if (sector >= static_cast<quint32>(fat_.size())) throw CompoundFileError("sector outside the FAT");
    return fat_[sector];
}

// Collects sectors until `size` bytes are there, or up to the end mark when `size` is 0. Needs
// fat_ to be filled.
QByteArray CompoundFile::chain(quint32 start, quint64 size) const {
    QByteArray out;
    quint32 sector = start;
    for (qsizetype guard = 0; sector < kDifatSector; ++guard) {
        // A chain without repeats cannot have more steps than the FAT has entries.
        if (guard > fat_.size()) throw CompoundFileError("sector chain loop");
        const qsizetype base = qsizetype(sector + 1) * sectorSize_;
        if (base + sectorSize_ > data_.size()) {
            if (base >= data_.size()) throw CompoundFileError("sector outside the file");
            // A file that stops inside a sector still yields the bytes it has; the size check
            // below decides whether they are enough.
            out.append(data_.mid(base));  // a short last sector
        } else {
            out.append(data_.constData() + base, sectorSize_);
        }
        // Stops before looking up the next sector, so the link of the last one needed is not
        // examined.
        if (size != 0 && static_cast<quint64>(out.size()) >= size) break;
        sector = fatEntry(sector);
    }
    if (size != 0) {
        if (static_cast<quint64>(out.size()) < size) throw CompoundFileError("stream shorter than its size");
        out.truncate(static_cast<qsizetype>(size));
    }
    return out;
}

// Mini sectors are counted from the start of the mini stream, which has no header: with 64 bytes
// each, number 3 starts at 192, with no + 1 as in chain().
QByteArray CompoundFile::miniChain(quint32 start, quint64 size) const {
    QByteArray out;
    quint32 sector = start;
    for (qsizetype guard = 0; sector < kDifatSector && static_cast<quint64>(out.size()) < size; ++guard) {
        if (guard > miniFat_.size()) throw CompoundFileError("mini sector chain loop");
        const qsizetype base = qsizetype(sector) * miniSectorSize_;
        if (base + miniSectorSize_ > miniStream_.size()) throw CompoundFileError("mini sector outside the mini stream");
        out.append(miniStream_.constData() + base, miniSectorSize_);
        if (sector >= static_cast<quint32>(miniFat_.size())) throw CompoundFileError("mini sector outside the mini FAT");
        sector = miniFat_[sector];
    }
    if (static_cast<quint64>(out.size()) < size) throw CompoundFileError("stream shorter than its size");
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QStringList CompoundFile::streamNames() const {
    QStringList names;
    for (const Entry& entry : entries_) {
        if (entry.type == 2) names << entry.name;
    }
    return names;
}

bool CompoundFile::hasStream(const QString& name) const { return streamNames().contains(name); }

// The directory is searched as a flat list and the first stream of that name wins, whichever
// storage it belongs to.
QByteArray CompoundFile::stream(const QString& name) const {
    for (const Entry& entry : entries_) {
        if (entry.type != 2 || entry.name != name) continue;
        // Must return here, because chain() would take a size of 0 as "up to the end mark".
        if (entry.size == 0) return {};
        return entry.size < miniCutoff_ ? miniChain(entry.start, entry.size) : chain(entry.start, entry.size);
    }
    return {};
}

// Lays out the header, then the FAT from sector 0, the DIFAT if needed, one directory sector and
// the data. The padding counts as part of the stream: 100 bytes are read back as 4096.
QByteArray CompoundFile::withSingleStream(const QString& name, QByteArray data) {
    constexpr int kSector = 512;
    constexpr int kPerFatSector = kSector / 4;
    if (data.size() < 4096) data.append(QByteArray(4096 - data.size(), '\0'));
    const quint32 dataSectors = static_cast<quint32>((data.size() + kSector - 1) / kSector);
    // FAT sectors, DIFAT sectors (past the header's 109), one directory sector, the data.
    quint32 fatSectors = 1;
    quint32 difatSectors = 0;
    // The FAT also has to list its own sectors, so its size is recomputed until it no longer
    // changes. With 127 data sectors the total is 129, which needs a second FAT sector; the total
    // of 130 still fits in two.
    for (;;) {
        const quint32 total = fatSectors + difatSectors + 1 + dataSectors;
        const quint32 needFat = (total + kPerFatSector - 1) / kPerFatSector;
        // A DIFAT sector lists 127 FAT sectors, so the 110th FAT sector brings in the first one.
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + kPerFatSector - 2) / (kPerFatSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors) break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const quint32 firstDifat = fatSectors;
    const quint32 directorySector = fatSectors + difatSectors;
    const quint32 firstData = directorySector + 1;
    const quint32 totalSectors = firstData + dataSectors;

    QList<quint32> fat(qsizetype(fatSectors) * kPerFatSector, kFree);
    for (quint32 i = 0; i < fatSectors; ++i) fat[i] = kFatSector;
    for (quint32 i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifatSector;
    fat[directorySector] = kEndOfChain;
    for (quint32 i = 0; i < dataSectors; ++i) fat[firstData + i] = i + 1 < dataSectors ? firstData + i + 1 : kEndOfChain;

    QByteArray out(qsizetype(totalSectors + 1) * kSector, '\0');
    out.replace(0, 8, kSignature);
    put16(out, 24, 0x3E);
    put16(out, 26, 3);
    put16(out, 28, 0xFFFE);
    // Stored as powers of two: 9 for sectors of 512 bytes, 6 for mini sectors of 64.
    put16(out, 30, 9);
    put16(out, 32, 6);
    put32(out, 44, fatSectors);
    put32(out, 48, directorySector);
    put32(out, 56, 4096);
    put32(out, 60, kEndOfChain);
    put32(out, 64, 0);
    put32(out, 68, difatSectors ? firstDifat : kEndOfChain);
    put32(out, 72, difatSectors);
    // The FAT starts at sector 0, so each of its sectors has its own index as number.
    for (int i = 0; i < 109; ++i) put32(out, 76 + 4 * i, static_cast<quint32>(i) < fatSectors ? quint32(i) : kFree);
    for (quint32 d = 0; d < difatSectors; ++d) {
        const qsizetype base = qsizetype(firstDifat + d + 1) * kSector;
        for (int i = 0; i < kPerFatSector - 1; ++i) {
            // Continues after the header's 109: the second DIFAT sector starts with number 236.
            const quint32 fatIndex = 109 + d * (kPerFatSector - 1) + i;
            put32(out, base + 4 * i, fatIndex < fatSectors ? fatIndex : kFree);
        }
        put32(out, base + 4 * (kPerFatSector - 1), d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    for (qsizetype i = 0; i < fat.size(); ++i) put32(out, kSector + 4 * i, fat[i]);

    auto writeEntry = [&](int index, const QString& entryName, int type, quint32 child, quint32 start, quint32 size) {
        const qsizetype base = qsizetype(directorySector + 1) * kSector + 128 * index;
        for (qsizetype i = 0; i < entryName.size() && i < 31; ++i) put16(out, base + 2 * i, entryName[i].unicode());
        // Length in bytes with the closing null, "Workbook" giving 18; names are cut at 31
        // characters to fit the field.
        put16(out, base + 64, entryName.isEmpty() ? 0 : static_cast<quint16>((qMin<qsizetype>(entryName.size(), 31) + 1) * 2));
        out[base + 66] = static_cast<char>(type);
        out[base + 67] = 1;  // black
        put32(out, base + 68, kFree);
        put32(out, base + 72, kFree);
        put32(out, base + 76, child);
        put32(out, base + 116, start);
        put32(out, base + 120, size);
    };
    writeEntry(0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    writeEntry(1, name, 2, kFree, firstData, static_cast<quint32>(data.size()));
    // The unused entries fill the sector and need their links set to kFree, as a zero would point
    // to entry 0.
    writeEntry(2, QString(), 0, kFree, 0, 0);
    writeEntry(3, QString(), 0, kFree, 0, 0);
    // Replaces exactly as many bytes as it inserts, so the buffer keeps its size and the rest of
    // the last sector stays zero.
    out.replace(qsizetype(firstData + 1) * kSector, data.size(), data);
    return out;
}

}  // namespace vdm::importexcel
