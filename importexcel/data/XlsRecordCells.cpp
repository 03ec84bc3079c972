// What FreeXL 1.0.6 reads wrong in a BIFF8 workbook, read here from its
// records: formula cells (FreeXL leaves them empty) with their stored result,
// error cells (FreeXL gives 1) as empty cells, and date cells from their
// serial number (FreeXL counts every fourth year a leap year: dates after
// 28.02.2100 drift by days).

#include "importexcel/data/XlsRecordCells.h"

#include "common/xls/XlsCompound.h"
#include "importexcel/data/ExcelDates.h"

#include <QtEndian>

#include <cstring>
#include <map>
#include <optional>

namespace vdm::importexcel::detail {
namespace {

constexpr quint16 kFormula = 0x0006;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kString = 0x0207;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kBof = 0x0809;

// A view of one record's body; the bytes belong to the stream and must outlive it. A read past the
// body's end gives 0 instead of bytes of the next record.
struct Record {
    quint16 type = 0;
    const uchar* data = nullptr;
    int size = 0;

    quint16 u16(int at) const { return at + 2 <= size ? qFromLittleEndian<quint16>(data + at) : 0; }
    quint32 u32(int at) const { return at + 4 <= size ? qFromLittleEndian<quint32>(data + at) : 0; }
    quint8 u8(int at) const { return at < size ? data[at] : 0; }
    double f64(int at) const {
        if (at + 8 > size) return 0;
        const quint64 bits = qFromLittleEndian<quint64>(data + at);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // An unicode string: `lengthBytes` (1 or 2) of length, flags, then the characters.
    QString text(int at, int lengthBytes) const {
        const int length = lengthBytes == 1 ? u8(at) : u16(at);
        at += lengthBytes;
        const quint8 flags = u8(at++);
        if (flags & 0x08) at += 2;  // rich-text runs
        if (flags & 0x04) at += 4;  // phonetic data
        // Without this flag a character takes one byte, the low half of its UTF-16 unit, so 5
        // characters take 5 bytes instead of 10. A length beyond the record's end gives a shorter
        // text.
        const bool wide = flags & 0x01;
        QString out;
        for (int i = 0; i < length && at + (wide ? 2 : 1) <= size; ++i) {
            out.append(QChar(wide ? u16(at) : u8(at)));
            at += wide ? 2 : 1;
        }
        return out;
    }
};

class RecordReader {
public:
    explicit RecordReader(const QByteArray& stream) : stream_(stream) {}
    void seek(qint64 at) { at_ = at; }
    // A record is a type and a body size of two bytes each, then the body. One that does not fit
    // into the stream ends the reading, and the position stays put.
    bool next(Record& r) {
        if (at_ < 0 || at_ + 4 > stream_.size()) return false;
        const auto* p = reinterpret_cast<const uchar*>(stream_.constData() + at_);
        r.type = qFromLittleEndian<quint16>(p);
        r.size = qFromLittleEndian<quint16>(p + 2);
        if (at_ + 4 + r.size > stream_.size()) return false;
        r.data = p + 4;
        at_ += 4 + r.size;
        return true;
    }

private:
    const QByteArray& stream_;
    qint64 at_ = 0;
};

// An RK packs a number into 30 bits above two flags. Bit 1 means a signed integer, otherwise the
// bits are the top of a double whose rest is zero; bit 0 divides by 100. So 49383, which is 12345
// * 4 + 3, gives 123.45, and 0x3FF00000 gives 1.
double rkNumber(quint32 rk) {
    double value;
    if (rk & 0x02) {
        value = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

struct Globals {
    // Day 0 of the 1900 date system: serial 61 is then 01.03.1900, as in Excel, which counts a
    // 29.02.1900.
    QDate origin{1899, 12, 30};
    // Indexed by the XF number that a cell record carries.
    std::vector<bool> dateXf;
    std::vector<std::pair<QString, quint32>> sheets;  // name, offset of its BOF
};

// Expects the Bof of the globals to be read already and goes on to their Eof. Formats are matched
// to XFs only after the loop, so the order of these records does not matter.
Globals readGlobals(RecordReader& in) {
    Globals g;
    std::map<int, QString> formats;
    std::vector<int> xfFormats;
    Record r;
    while (in.next(r) && r.type != kEof) {
        switch (r.type) {
            case kDateMode:
                if (r.u16(0) == 1) g.origin = QDate(1904, 1, 1);
                break;
            case kFormat:
                formats[r.u16(0)] = r.text(2, 2);
                break;
            case kXf:
                xfFormats.push_back(r.u16(2));
                break;
            case kBoundSheet:
                if (r.u8(5) == 0) g.sheets.emplace_back(r.text(6, 1), r.u32(0));  // worksheets only
                break;
            default:
                break;
        }
    }
    for (int id : xfFormats) {
        const auto code = formats.find(id);
        // Built-in formats may have no Format record; they are judged by id with an empty code.
        g.dateXf.push_back(isDateFormat(id, code == formats.end() ? QString() : code->second));
    }
    return g;
}

}  // namespace

// Returns the corrections by sheet name; cells that are not listed keep FreeXL's value, and so
// does the whole book when the result is empty.
QHash<QString, std::vector<CellFix>> xlsCellFixes(const QString& path) {
    QHash<QString, std::vector<CellFix>> fixes;
    xls::WorkbookStream stream;
    try {
        stream = xls::readWorkbookStream(path);
    } catch (const std::exception&) {
        return fixes;  // FreeXL's reading stands
    }
    RecordReader in(stream.bytes);
    Record r;
    if (!in.next(r) || r.type != kBof || r.u16(0) != 0x0600) return fixes;  // BIFF8 only
    const Globals g = readGlobals(in);
    auto isDate = [&](quint16 xf) { return xf < g.dateXf.size() && g.dateXf[xf]; };
    for (const auto& [name, offset] : g.sheets) {
        std::vector<CellFix>& cells = fixes[name];
        in.seek(offset);
        if (!in.next(r) || r.type != kBof) continue;
        std::optional<std::pair<int, int>> pendingString;  // a formula whose text result follows
        while (in.next(r) && r.type != kEof) {
            // Cell records begin with row, column and XF, 6 bytes in all. A String record has no
            // such start, so it may be shorter, and its place comes from the formula before it.
            if (r.size < 6 && r.type != kString) continue;
            const int row = r.u16(0);
            const int column = r.u16(2);
            const quint16 xf = r.u16(4);
            switch (r.type) {
                case kFormula: {
                    pendingString.reset();
                    if (r.size < 20) break;
                    // The 8-byte result at offset 6 is a double unless its last two bytes are
                    // 0xFFFF; then byte 6 tells the kind and byte 8 holds a boolean.
                    if (r.u16(12) != 0xFFFF) {
                        const double number = r.f64(6);
                        cells.push_back({row, column, isDate(xf) ? Cell(dateFromSerial(number, g.origin)) : number});
                    } else if (r.u8(6) == 0) {
                        // The text is not in this record; the place is kept until a String record
                        // comes, even when records of other types lie between.
                        pendingString = std::make_pair(row, column);
                    } else if (r.u8(6) == 1) {
                        cells.push_back({row, column, r.u8(8) != 0});
                    } else {
                        cells.push_back({row, column, Cell()});  // an error or an empty text
                    }
                    break;
                }
                case kString:
                    if (pendingString) cells.push_back({pendingString->first, pendingString->second, r.text(0, 2)});
                    pendingString.reset();
                    break;
                case kBoolErr:
                    // Byte 7 marks an error code; a plain boolean is left to FreeXL.
                    if (r.u8(7) != 0) cells.push_back({row, column, Cell()});
                    break;
                case kNumber:
                    if (isDate(xf)) cells.push_back({row, column, dateFromSerial(r.f64(6), g.origin)});
                    break;
                case kRk:
                    if (isDate(xf)) cells.push_back({row, column, dateFromSerial(rkNumber(r.u32(6)), g.origin)});
                    break;
                case kMulRk:
                    // After the row and first column come pairs of XF and RK, 6 bytes each, then
                    // the last column in 2 bytes. A body of 24 bytes gives `at` 4, 10 and 16:
                    // three cells side by side.
                    for (int at = 4, c = column; at + 6 <= r.size - 2; at += 6, ++c) {
                        if (isDate(r.u16(at)))
                            cells.push_back({row, c, dateFromSerial(rkNumber(r.u32(at + 2)), g.origin)});
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return fixes;
}

}  // namespace vdm::importexcel::detail
