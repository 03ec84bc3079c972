#include "common/xls/XlsBiff.h"

#include "common/xls/BiffRecords.h"

#include "common/xls/XlsWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vdm::xls {
namespace {

using namespace record;

constexpr int kMaxRecordData = 8224;  // bytes of data in one record, header not counted

// Cell styles: 15 style records (Excel expects them), then ours.
constexpr quint16 kGeneralXf = 15;
constexpr quint16 kDateXf = 16;
constexpr quint16 kDateFormat = 164;  // first number of the custom formats
// Escaped dots: some readers take a plain "." after a time part for fractions of seconds.
const char16_t kDateFormatCode[] = u"dd\\.mm\\.yyyy";

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}

    int size() const { return static_cast<int>(out_.size()); }
    void u8(quint8 v) { out_.append(static_cast<char>(v)); }
    void u16(quint16 v) { put(qToLittleEndian(v)); }
    void u32(quint32 v) { put(qToLittleEndian(v)); }
    void f64(double v) {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        put(qToLittleEndian(bits));
    }
    void utf16(const QChar* chars, qsizetype count) {
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            out_.append(reinterpret_cast<const char*>(chars), count * 2);
        } else {
            for (qsizetype i = 0; i < count; ++i) u16(chars[i].unicode());
        }
    }
    void latin1(const QChar* chars, qsizetype count) {
        const qsizetype at = out_.size();
        out_.resize(at + count);
        char* p = out_.data() + at;
        for (qsizetype i = 0; i < count; ++i) p[i] = static_cast<char>(chars[i].unicode());
    }

    // A record whose length is filled in by endRecord().
    void beginRecord(quint16 type) {
        u16(type);
        lengthAt_ = size();
        u16(0);
    }
    void endRecord() {
        const quint16 length = qToLittleEndian(static_cast<quint16>(size() - lengthAt_ - 2));
        std::memcpy(out_.data() + lengthAt_, &length, 2);
    }
    void record(quint16 type, std::initializer_list<quint16> words) {
        u16(type);
        u16(static_cast<quint16>(words.size() * 2));
        for (quint16 w : words) u16(w);
    }
    void patchU32(int at, quint32 v) {
        v = qToLittleEndian(v);
        std::memcpy(out_.data() + at, &v, 4);
    }

private:
    template <class T>
    void put(T v) {
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }

    QByteArray& out_;
    int lengthAt_ = 0;
};

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// A short string (character count in one byte), always 16-bit characters.
void shortString(ByteWriter& w, const QString& text) {
    w.u8(static_cast<quint8>(text.size()));
    w.u8(0x01);
    w.utf16(text.constData(), text.size());
}

void bof(ByteWriter& w, quint16 substream) {
    w.beginRecord(kBof);
    w.u16(0x0600);  // BIFF8
    w.u16(substream);
    w.u16(0x0DBB);  // build
    w.u16(0x07CC);  // year
    w.u32(0);       // file history
    w.u32(0x0006);  // lowest version that can read the file
    w.endRecord();
}

void font(ByteWriter& w, quint16 weight) {
    w.beginRecord(kFont);
    w.u16(200);     // 10 pt, in twentieths of a point
    w.u16(0);       // not italic, not struck out
    w.u16(0x7FFF);  // automatic colour
    w.u16(weight);
    w.u16(0);   // no super- or subscript
    w.u8(0);    // not underlined
    w.u8(2);    // swiss family
    w.u8(204);  // Cyrillic character set
    w.u8(0);
    shortString(w, QStringLiteral("Arial"));
    w.endRecord();
}

void xf(ByteWriter& w, quint16 font, quint16 format, bool style, quint8 usedAttributes) {
    w.beginRecord(kXf);
    w.u16(font);
    w.u16(format);
    w.u16(style ? 0xFFF5 : 0x0001);  // locked; style records have no parent
    w.u8(0x20);                      // general alignment, bottom
    w.u8(0);
    w.u8(0);
    w.u8(usedAttributes);
    w.u32(0);       // no borders
    w.u32(0);       // no border colours, no fill
    w.u16(0x20C0);  // automatic pattern colours
    w.endRecord();
}

void styleRecords(ByteWriter& w) {
    // Fonts 0-3 and 5 (number 4 is never used by readers, so five records make fonts 0-5).
    for (quint16 weight : {400, 700, 400, 400, 400}) font(w, weight);

    w.beginRecord(kFormat);
    w.u16(kDateFormat);
    const qsizetype length = static_cast<qsizetype>(std::size(kDateFormatCode)) - 1;
    w.u16(static_cast<quint16>(length));
    w.u8(0x01);
    w.utf16(reinterpret_cast<const QChar*>(kDateFormatCode), length);
    w.endRecord();

    xf(w, 0, 0, true, 0x00);
    for (quint16 i = 1; i < 15; ++i) xf(w, i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0, true, 0xF4);
    xf(w, 0, 0, false, 0x00);            // kGeneralXf
    xf(w, 0, kDateFormat, false, 0x04);  // kDateXf: number format set

    w.beginRecord(kStyle);  // the built-in style "Normal"
    w.u16(0x8000);
    w.u8(0);
    w.u8(0xFF);
    w.endRecord();
}

// The shared-string table: SST, continued in CONTINUE records past 8224
// bytes, and its index EXTSST. A string's header is never split; its
// characters may be, and the continuation starts with their option byte.
class SstWriter {
public:
    explicit SstWriter(ByteWriter& w) : w_(w) {}

    void write(const std::vector<QString>& texts, quint32 references) {
        const int count = static_cast<int>(texts.size());
        perBucket_ = std::max(8, (count + 127) / 128);
        w_.beginRecord(kSst);
        recordStart_ = w_.size() - 4;
        w_.u32(references);
        w_.u32(static_cast<quint32>(count));
        for (int i = 0; i < count; ++i) {
            const QString& text = texts[static_cast<size_t>(i)];
            const bool narrow = fitsLatin1(text);
            const int charSize = narrow ? 1 : 2;
            const int minimum = 3 + (text.isEmpty() ? 0 : charSize);
            if (room() < minimum) continueRecord();
            if (i % perBucket_ == 0) buckets_.push_back({w_.size(), w_.size() - recordStart_});
            w_.u16(static_cast<quint16>(text.size()));
            w_.u8(narrow ? 0x00 : 0x01);
            qsizetype done = 0;
            while (done < text.size()) {
                if (room() < charSize) {
                    continueRecord();
                    w_.u8(narrow ? 0x00 : 0x01);
                }
                const qsizetype part = std::min<qsizetype>(text.size() - done, room() / charSize);
                if (narrow)
                    w_.latin1(text.constData() + done, part);
                else
                    w_.utf16(text.constData() + done, part);
                done += part;
            }
        }
        w_.endRecord();

        w_.beginRecord(kExtSst);
        w_.u16(static_cast<quint16>(perBucket_));
        for (const Bucket& b : buckets_) {
            w_.u32(static_cast<quint32>(b.position));
            w_.u16(static_cast<quint16>(b.offsetInRecord));
            w_.u16(0);
        }
        w_.endRecord();
    }

private:
    struct Bucket {
        int position;        // of the string's first byte in the stream
        int offsetInRecord;  // from the start of its record, header included
    };

    int room() const { return kMaxRecordData - (w_.size() - recordStart_ - 4); }
    void continueRecord() {
        w_.endRecord();
        w_.beginRecord(kContinue);
        recordStart_ = w_.size() - 4;
    }

    ByteWriter& w_;
    int recordStart_ = 0;
    int perBucket_ = 8;
    std::vector<Bucket> buckets_;
};

// A number as an RK value when it is a whole number of 30 bits; false otherwise.
bool toRk(double value, quint32* rk) {
    constexpr double kLow = -(1 << 29);
    constexpr double kHigh = (1 << 29) - 1;
    if (!(value >= kLow && value <= kHigh)) return false;
    const auto whole = static_cast<qint32>(value);
    if (static_cast<double>(whole) != value) return false;
    if (value == 0 && std::signbit(value)) return false;
    *rk = (static_cast<quint32>(whole) << 2) | 0x2;
    return true;
}

void sheetStream(ByteWriter& w, const Sheet& sheet, bool first) {
    const std::vector<Cell>& cells = sheet.orderedCells();
    bof(w, 0x0010);

    w.record(kDefColWidth, {8});
    const auto& widths = sheet.columnWidths();
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        const auto column = static_cast<quint16>(it.key());
        const auto width = static_cast<quint16>(std::clamp(it.value() * 256.0 + 0.5, 0.0, 255.0 * 256));
        w.record(kColInfo, {column, column, width, kGeneralXf, 0, 0});
    }

    w.beginRecord(kDimensions);
    w.u32(cells.empty() ? 0 : cells.front().row);
    w.u32(static_cast<quint32>(sheet.rowCount()));
    quint16 firstColumn = cells.empty() ? 0 : 0xFFFF;
    for (const Cell& c : cells) firstColumn = std::min(firstColumn, c.column);
    w.u16(firstColumn);
    w.u16(static_cast<quint16>(sheet.columnCount()));
    w.u16(0);
    w.endRecord();

    for (const Cell& c : cells) {
        const auto row = static_cast<quint16>(c.row);
        switch (c.kind) {
            case CellKind::Text:
                w.u16(kLabelSst);
                w.u16(10);
                w.u16(row);
                w.u16(c.column);
                w.u16(kGeneralXf);
                w.u32(c.text);
                break;
            case CellKind::Number:
            case CellKind::Date: {
                const quint16 style = c.kind == CellKind::Date ? kDateXf : kGeneralXf;
                quint32 rk;
                if (toRk(c.number, &rk)) {
                    w.u16(kRk);
                    w.u16(10);
                    w.u16(row);
                    w.u16(c.column);
                    w.u16(style);
                    w.u32(rk);
                } else {
                    w.u16(kNumber);
                    w.u16(14);
                    w.u16(row);
                    w.u16(c.column);
                    w.u16(style);
                    w.f64(c.number);
                }
                break;
            }
            case CellKind::Empty:
                break;
        }
    }

    w.beginRecord(kWindow2);
    // Grid lines, headings, zeros, automatic grid colour, outline symbols;
    // the first sheet is also selected and shown.
    w.u16(first ? 0x06B6 : 0x00B6);
    w.u16(0);   // top row
    w.u16(0);   // left column
    w.u32(64);  // grid colour: automatic
    w.u16(0);   // zoom of the page-break preview: default
    w.u16(0);   // zoom: default
    w.u32(0);
    w.endRecord();
    w.record(kEof, {});
}

}  // namespace

void appendSharedStrings(QByteArray& stream, const std::vector<QString>& texts, quint32 references) {
    ByteWriter w(stream);
    SstWriter(w).write(texts, references);
}

QByteArray encodeWorkbookStream(const std::vector<const Sheet*>& sheets, const SharedStrings& strings) {
    // Size the buffer once: a text takes at most 3 bytes and two per
    // character (plus a record header now and then), a cell at most 18 bytes.
    qsizetype textBytes = 0;
    for (const QString& t : strings.texts()) textBytes += 3 + t.size() * 2;
    qsizetype cellBytes = 0;
    quint32 references = 0;
    for (const Sheet* s : sheets) {
        const std::vector<Cell>& cells = s->orderedCells();
        cellBytes += static_cast<qsizetype>(cells.size()) * 18;
        for (const Cell& c : cells) references += c.kind == CellKind::Text ? 1 : 0;
    }
    QByteArray out;
    out.reserve(4096 + textBytes + textBytes / kMaxRecordData * 5 + cellBytes +
                1024 * static_cast<qsizetype>(sheets.size()));
    ByteWriter w(out);

    bof(w, 0x0005);
    w.record(kCodepage, {1200});  // UTF-16
    w.beginRecord(kWindow1);
    w.u16(0);  // position and size of the window
    w.u16(0);
    w.u16(0x4000);
    w.u16(0x2000);
    w.u16(0x0038);  // scroll bars and sheet tabs shown
    w.u16(0);       // shown sheet
    w.u16(0);       // first tab shown
    w.u16(1);       // selected tabs
    w.u16(600);     // width of the tab bar, in thousandths
    w.endRecord();
    w.record(kDateMode, {0});  // the 1900 date system
    w.record(kPrecision, {1});
    styleRecords(w);

    std::vector<int> sheetOffsetAt;
    for (const Sheet* s : sheets) {
        w.beginRecord(kBoundSheet);
        sheetOffsetAt.push_back(w.size());
        w.u32(0);  // the sheet's BOF position, filled in below
        w.u8(0);   // visible
        w.u8(0);   // worksheet
        shortString(w, s->name());
        w.endRecord();
    }

    SstWriter(w).write(strings.texts(), references);
    w.record(kEof, {});

    for (size_t i = 0; i < sheets.size(); ++i) {
        w.patchU32(sheetOffsetAt[i], static_cast<quint32>(w.size()));
        sheetStream(w, *sheets[i], i == 0);
    }
    return out;
}

}  // namespace vdm::xls
