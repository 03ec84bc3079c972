#include "common/xls/FreeXlWorkbook.h"

#include "common/xls/BiffRecords.h"

#include "common/xls/XlsBiff.h"
#include "common/xls/XlsCompound.h"
#include "common/xls/XlsWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QtEndian>

#include <freexl.h>

#include <cstring>
#include <optional>
#include <vector>

namespace vdm::xls {
namespace {

using namespace record;

struct Record {
    quint16 type;
    int offset;  // of its header in the stream
    QByteArray data;
};

// Calls visit(type, data, length, offset) for each record of the stream in
// turn; false when the last one runs past the stream's end (it is not visited).
template <typename Visit>
bool forEachRecord(const QByteArray& stream, Visit&& visit) {
    int at = 0;
    while (at + 4 <= stream.size()) {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData() + at);
        const quint16 type = qFromLittleEndian<quint16>(p);
        const quint16 length = qFromLittleEndian<quint16>(p + 2);
        if (at + 4 + length > stream.size()) return false;
        if (!visit(type, p + 4, length, at)) return true;
        at += 4 + length;
    }
    return true;
}

std::optional<std::vector<Record>> splitRecords(const QByteArray& stream) {
    std::vector<Record> records;
    const bool whole = forEachRecord(stream, [&](quint16 type, const uchar*, quint16 length, int at) {
        records.push_back({type, at, stream.mid(at + 4, length)});
        return true;
    });
    if (!whole) return std::nullopt;
    return records;
}

// Reads the strings of an SST record and its CONTINUE records. Bytes run on
// from one record into the next, except characters: a record that continues
// them starts with a byte telling their width.
class SstReader {
public:
    explicit SstReader(std::vector<QByteArray> parts) : parts_(std::move(parts)) {}

    std::optional<std::vector<QString>> strings(quint32 count) {
        std::vector<QString> result;
        result.reserve(std::min<quint32>(count, 1u << 16));
        for (quint32 i = 0; i < count; ++i) {
            quint16 length;
            quint8 flags;
            if (!read(&length) || !read(&flags)) return std::nullopt;
            quint16 runs = 0;
            quint32 extended = 0;
            if ((flags & 0x08) && !read(&runs)) return std::nullopt;
            if ((flags & 0x04) && !read(&extended)) return std::nullopt;
            QString text;
            if (!readChars(length, flags & 0x01, text)) return std::nullopt;
            if (!skip(qint64(runs) * 4 + extended)) return std::nullopt;
            result.push_back(std::move(text));
        }
        return result;
    }

private:
    qsizetype left() const { return parts_[part_].size() - at_; }
    bool nextPart() {
        if (part_ + 1 >= parts_.size()) return false;
        ++part_;
        at_ = 0;
        return true;
    }
    bool bytes(char* out, qint64 n) {
        while (n > 0) {
            if (left() == 0 && !nextPart()) return false;
            const qsizetype take = std::min<qint64>(n, left());
            if (out) {
                std::memcpy(out, parts_[part_].constData() + at_, static_cast<size_t>(take));
                out += take;
            }
            at_ += take;
            n -= take;
        }
        return true;
    }
    template <class T>
    bool read(T* value) {
        char raw[sizeof(T)];
        if (!bytes(raw, sizeof(T))) return false;
        *value = qFromLittleEndian<T>(raw);
        return true;
    }
    bool skip(qint64 n) { return bytes(nullptr, n); }
    bool readChars(int count, bool wide, QString& text) {
        text.reserve(count);
        while (count > 0) {
            if (left() == 0) {
                quint8 flags;
                if (!nextPart() || !bytes(reinterpret_cast<char*>(&flags), 1)) return false;
                wide = flags & 0x01;
            }
            const int size = wide ? 2 : 1;
            const int take = std::min<qint64>(count, left() / size);
            if (take == 0) return false;
            const auto* p = reinterpret_cast<const uchar*>(parts_[part_].constData() + at_);
            for (int i = 0; i < take; ++i) text.append(QChar(wide ? qFromLittleEndian<quint16>(p + 2 * i) : p[i]));
            at_ += take * size;
            count -= take;
        }
        return true;
    }

    std::vector<QByteArray> parts_;
    size_t part_ = 0;
    qsizetype at_ = 0;
};

void appendU16(QByteArray& out, quint16 v) {
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&v), 2);
}

void appendRecord(QByteArray& out, quint16 type, const QByteArray& data) {
    appendU16(out, type);
    appendU16(out, static_cast<quint16>(data.size()));
    out.append(data);
}

quint16 u16At(const QByteArray& data, int at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(data.constData() + at));
}
quint32 u32At(const QByteArray& data, int at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.constData() + at));
}

}  // namespace

QByteArray withoutEmptySharedStrings(const QByteArray& stream) {
    auto parsed = splitRecords(stream);
    if (!parsed || parsed->empty()) return stream;
    std::vector<Record>& records = *parsed;
    const Record& bof = records.front();
    if (bof.type != kBof || bof.data.size() < 2 || u16At(bof.data, 0) != 0x0600) return stream;

    // A LABEL record with an empty text (FreeXL refuses the file) becomes a
    // BLANK one; the sheets' offsets are mended below as for the strings.
    bool blanked = false;
    for (Record& r : records) {
        if (r.type == kLabel && r.data.size() >= 8 && u16At(r.data, 6) == 0) {
            r.type = kBlank;
            r.data = r.data.left(6);  // row, column, style
            blanked = true;
        }
    }

    size_t sst = 0;
    while (sst < records.size() && records[sst].type != kSst && records[sst].type != kEof) ++sst;
    const bool hasSst = sst < records.size() && records[sst].type == kSst && records[sst].data.size() >= 8;
    std::vector<QByteArray> parts{hasSst ? records[sst].data.mid(8) : QByteArray()};
    size_t afterSst = sst + 1;
    while (hasSst && afterSst < records.size() && records[afterSst].type == kContinue)
        parts.push_back(records[afterSst++].data);
    const auto texts = hasSst ? SstReader(std::move(parts)).strings(u32At(records[sst].data, 4))
                              : std::optional<std::vector<QString>>(std::vector<QString>());
    if (!texts) return stream;

    // Old index -> new index, -1 for the empty strings.
    std::vector<qint64> newIndex;
    std::vector<QString> kept;
    for (const QString& t : *texts) {
        newIndex.push_back(t.isEmpty() ? -1 : static_cast<qint64>(kept.size()));
        if (!t.isEmpty()) kept.push_back(t);
    }
    if (kept.size() == texts->size() && !blanked) return stream;
    auto mapped = [&](const Record& r) -> qint64 {
        if (r.data.size() < 10) return -1;
        const quint32 old = u32At(r.data, 6);
        return old < newIndex.size() ? newIndex[old] : -1;
    };
    quint32 references = 0;
    for (const Record& r : records)
        if (r.type == kLabelSst && mapped(r) >= 0) ++references;

    QByteArray out;
    out.reserve(stream.size());
    QHash<int, int> movedTo;                       // old record offset -> new one
    std::vector<std::pair<int, quint32>> sheetAt;  // where a BOUNDSHEET's offset is, and its old value
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        movedTo.insert(r.offset, static_cast<int>(out.size()));
        if (hasSst && i == sst) {
            appendSharedStrings(out, kept, references);
            i = afterSst - 1;
        } else if (r.type == kExtSst || r.type == kIndex || r.type == kDbCell) {
            // Indexes into the stream that no longer hold; readers do without.
        } else if (r.type == kBoundSheet && r.data.size() >= 4) {
            sheetAt.emplace_back(static_cast<int>(out.size()) + 4, u32At(r.data, 0));
            appendRecord(out, r.type, r.data);
        } else if (r.type == kLabelSst && r.data.size() >= 10) {
            const qint64 to = mapped(r);
            if (to >= 0) {
                QByteArray data = r.data;
                const quint32 index = qToLittleEndian(static_cast<quint32>(to));
                std::memcpy(data.data() + 6, &index, 4);
                appendRecord(out, kLabelSst, data);
            } else {
                appendRecord(out, kBlank, r.data.left(6));  // row, column, style
            }
        } else {
            appendRecord(out, r.type, r.data);
        }
    }
    for (const auto& [at, old] : sheetAt) {
        const auto found = movedTo.constFind(static_cast<int>(old));
        if (found == movedTo.cend()) continue;
        const quint32 now = qToLittleEndian(static_cast<quint32>(found.value()));
        std::memcpy(out.data() + at, &now, 4);
    }
    return out;
}

namespace {

// FreeXL 1.0.6 refuses a sheet whose DIMENSIONS record declares more than
// 256 MB of its 16-byte cells, as too little memory. When an earlier
// DIMENSIONS of the same sheet was smaller, FreeXL has already taken cells
// for that size, and on refusing frees them as if they were the large size:
// the process comes down. Such a workbook gets FreeXL's answer without FreeXL.
// FreeXL reads every record into one buffer and takes a DIMENSIONS shorter
// than its layout with the bytes an earlier record left there: so do we.
bool declaresMoreCellsThanFreeXlTakes(const QByteArray& stream) {
    constexpr double kCellBytes = 16;
    constexpr double kMostBytes = 256.0 * 1024 * 1024;
    uchar buffer[0x10000] = {};
    bool biff5 = false;
    bool tooMany = false;
    forEachRecord(stream, [&](quint16 type, const uchar* data, quint16 length, int at) {
        std::memcpy(buffer, data, length);
        // The first record (BOF) tells the version: Excel 5/95 keeps rows in 16 bits.
        if (at == 0) biff5 = type == kBof && qFromLittleEndian<quint16>(buffer) == 0x0500;
        if (type == kDimensions) {
            const double rows = biff5 ? qFromLittleEndian<quint16>(buffer + 2) : qFromLittleEndian<quint32>(buffer + 4);
            const double columns = qFromLittleEndian<quint16>(buffer + (biff5 ? 6 : 10));
            tooMany = rows * columns * kCellBytes > kMostBytes;
        }
        return !tooMany;
    });
    return tooMany;
}

// A workbook holds one shared-string table. FreeXL 1.0.6 takes a second one
// with what it kept of the first and reads far outside its buffers.
bool holdsMoreThanOneSharedStringTable(const QByteArray& stream) {
    int tables = 0;
    forEachRecord(stream, [&](quint16 type, const uchar*, quint16, int) { return !(type == kSst && ++tables > 1); });
    return tables > 1;
}

// FreeXL's answer, with "opened nothing" made an error.
int openInFreeXl(const QString& path, const void** handle) {
    *handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), handle);
    if (rc != FREEXL_OK) {
        *handle = nullptr;  // FreeXL frees what it had itself
        return rc;
    }
    return *handle ? FREEXL_OK : FREEXL_NULL_HANDLE;
}

}  // namespace

FreeXlWorkbook::FreeXlWorkbook(const QString& path) {
    if (!QFileInfo(path).isReadable()) {
        fileError_ = FREEXL_FILE_NOT_FOUND;
        return;
    }
    const WorkbookStream stream = readWorkbookStream(path);
    if (stream.bytes.isEmpty()) {
        fileError_ = FREEXL_NULL_HANDLE;
        return;
    }
    const QByteArray mended = withoutEmptySharedStrings(stream.bytes);
    if (declaresMoreCellsThanFreeXlTakes(mended)) {
        fileError_ = FREEXL_INSUFFICIENT_MEMORY;
        return;
    }
    if (holdsMoreThanOneSharedStringTable(mended)) {
        fileError_ = FREEXL_BIFF_INVALID_SST;
        return;
    }
    QByteArray copy;
    try {
        copy = compoundFile(mended, stream.name.toLatin1().constData());
    } catch (const XlsError&) {
        fileError_ = FREEXL_NULL_HANDLE;
        return;
    }
    copy_ = std::make_unique<QTemporaryFile>();
    if (!copy_->open() || copy_->write(copy) != copy.size() || !copy_->flush()) {
        fileError_ = FREEXL_FILE_NOT_FOUND;
        return;
    }
    fileError_ = openInFreeXl(copy_->fileName(), &handle_);
}

FreeXlWorkbook::~FreeXlWorkbook() {
    if (handle_) freexl_close(handle_);
}

}  // namespace vdm::xls
