/*
 * Splits a workbook stream into its records, decodes the shared strings and can write the stream
 * again with the empty ones filled in. The rewrite changes the table's length, so everything after
 * it shifts; each record therefore keeps its old offset, from which the sheet positions are mapped
 * to the new ones. The three public functions each split the whole stream first, so a record
 * running past the end throws from any of them.
 */
#include "importexcel/data/BiffRepair.h"

#include <QList>
#include <QMap>
#include <QtEndian>

#include <stdexcept>

namespace vdm::importexcel {
namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kContinue = 0x003C;
// Limit for a record's body; the four header bytes are not counted in it.
constexpr int kMaxRecord = 8224;

struct Record {
    quint16 type = 0;
    QByteArray body;
    // Where the record's header began in the source stream; the rewrite uses it to recognise a
    // sheet's old position.
    qsizetype offset = 0;
};

// Each record is a two-byte type, a two-byte body length and the body: a length of 8 at offset 0
// puts the next record at 12. One to three bytes left at the end are ignored.
QList<Record> records(const QByteArray& stream) {
    QList<Record> out;
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        Record record;
        record.type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        if (at + 4 + length > stream.size()) throw std::runtime_error("record past the end of the stream");
        record.offset = at;
        record.body = stream.mid(at + 4, length);
        out << record;
        at += 4 + length;
    }
    return out;
}

// Reads the shared strings across the SST record and its CONTINUE records.
class StringTableReader {
public:
    explicit StringTableReader(QList<QByteArray> segments) : segments_(std::move(segments)) {}

    // The sizes of the formatting runs and of the extra data stand before the text, the data
    // themselves after it. Both are read and dropped, as the next string starts right behind them:
    // two runs take 8 bytes.
    QString next() {
        const quint16 count = qFromLittleEndian<quint16>(bytes(2).constData());
        const quint8 flags = static_cast<quint8>(bytes(1)[0]);
        quint16 runs = 0;
        quint32 extra = 0;
        if (flags & 0x08) runs = qFromLittleEndian<quint16>(bytes(2).constData());
        if (flags & 0x04) extra = qFromLittleEndian<quint32>(bytes(4).constData());
        const QString text = characters(count, flags & 0x01);
        bytes(qsizetype(runs) * 4);
        bytes(extra);
        return text;
    }

private:
    // Joins plain data across records; unlike text, it has no width flag at the start of a
    // continuation.
    QByteArray bytes(qsizetype n) {
        QByteArray out;
        while (out.size() < n) {
            if (segment_ >= segments_.size()) throw std::runtime_error("shared strings past their records");
            const QByteArray& current = segments_[segment_];
            const qsizetype take = qMin(n - out.size(), current.size() - position_);
            out.append(current.constData() + position_, take);
            position_ += take;
            // When a read ends exactly at a record's end, the position stays there. characters()
            // recognises the boundary by this and takes the width flag; moving on early would make
            // it read the flag as text.
            if (position_ == current.size() && out.size() < n) {
                ++segment_;
                position_ = 0;
            }
        }
        return out;
    }

    // Characters split over records: the next record begins with the width flag.
    QString characters(qsizetype count, bool wide) {
        QString text;
        text.reserve(count);
        while (text.size() < count) {
            if (segment_ < segments_.size() && position_ == segments_[segment_].size()) {
                ++segment_;
                position_ = 0;
                if (segment_ >= segments_.size()) throw std::runtime_error("shared strings past their records");
                wide = segments_[segment_].at(0) & 0x01;
                position_ = 1;
            }
            if (segment_ >= segments_.size()) throw std::runtime_error("shared strings past their records");
            const QByteArray& current = segments_[segment_];
            // Whole characters left in this record: 10 bytes hold 5 wide or 10 narrow ones.
            const qsizetype available = (current.size() - position_) / (wide ? 2 : 1);
            const qsizetype take = qMin(count - text.size(), available);
            // Half a wide character, or a continuation with nothing after its flag, would
            // otherwise keep the loop running without progress.
            if (take == 0) throw std::runtime_error("broken shared string");
            if (wide) {
                text.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(current.constData() + position_), take));
            } else {
                text.append(QString::fromLatin1(current.constData() + position_, take));
            }
            position_ += take * (wide ? 2 : 1);
        }
        return text;
    }

    QList<QByteArray> segments_;
    qsizetype segment_ = 0;
    qsizetype position_ = 0;
};

struct StringTable {
    // Stays -1 when there is no SST record, so no index matches it and the rewrite leaves all
    // strings alone.
    qsizetype first = -1;  // index of the SST record
    qsizetype end = -1;    // one past its last CONTINUE
    quint32 total = 0;
    QStringList strings;
};

// Decodes the first SST record together with the CONTINUE records directly behind it. The body
// opens with two counts: the total, which is carried over unchanged, and the number of strings
// stored, which drives the reading.
StringTable stringTable(const QList<Record>& all) {
    StringTable table;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].type != kSst) continue;
        if (all[i].body.size() < 8) throw std::runtime_error("short SST record");
        table.first = i;
        table.end = i + 1;
        while (table.end < all.size() && all[table.end].type == kContinue) ++table.end;
        table.total = qFromLittleEndian<quint32>(all[i].body.constData());
        const quint32 unique = qFromLittleEndian<quint32>(all[i].body.constData() + 4);
        QList<QByteArray> segments{all[i].body.mid(8)};
        for (qsizetype k = i + 1; k < table.end; ++k) segments << all[k].body;
        StringTableReader reader(segments);
        for (quint32 k = 0; k < unique; ++k) table.strings << reader.next();
        break;
    }
    return table;
}

// The table written again, every string in UTF-16, split at character boundaries.
QList<Record> stringTableRecords(quint32 total, const QStringList& strings) {
    QList<Record> out;
    // Room for the two counts, which only the first record has.
    QByteArray current(8, '\0');
    qToLittleEndian<quint32>(total, current.data());
    qToLittleEndian<quint32>(static_cast<quint32>(strings.size()), current.data() + 4);
    quint16 type = kSst;
    auto flush = [&] {
        out << Record{type, current, 0};
        type = kContinue;
        current.clear();
    };
    for (const QString& text : strings) {
        // Keeps the three-byte header and at least one character in the same record: a body of
        // 8219 bytes still fits, one of 8220 is flushed. A record started here begins with the
        // string's header, without a separate width flag.
        if (current.size() + 3 + 2 > kMaxRecord) flush();
        char header[3];
        qToLittleEndian<quint16>(static_cast<quint16>(text.size()), header);
        header[2] = 0x01;
        current.append(header, 3);
        qsizetype written = 0;
        while (written < text.size()) {
            // The text itself is cut here, so the continuation must open with the width flag that
            // the reader expects. That leaves 8223 bytes, or 4111 characters with one byte unused.
            if (current.size() + 2 > kMaxRecord) {
                flush();
                current.append('\x01');
            }
            const qsizetype take = qMin<qsizetype>(text.size() - written, (kMaxRecord - current.size()) / 2);
            current.append(reinterpret_cast<const char*>(text.utf16() + written), take * 2);
            written += take;
        }
    }
    // Writes the last record, and also the bare counts when there are no strings.
    flush();
    return out;
}

}  // namespace

bool biffHasFilePass(const QByteArray& stream) {
    for (const Record& record : records(stream)) {
        if (record.type == kFilePass) return true;
        if (record.type == kBoundSheet || record.type == kSst) return false;
    }
    return false;
}

bool biffHasEmptySharedString(const QByteArray& stream) {
    const StringTable table = stringTable(records(stream));
    for (const QString& text : table.strings) {
        if (text.isEmpty()) return true;
    }
    return false;
}

QByteArray biffWithMarkedEmptyStrings(const QByteArray& stream, const QString& marker) {
    const QList<Record> all = records(stream);
    StringTable table = stringTable(all);
    QList<Record> rebuilt;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i == table.first) {
            for (QString& text : table.strings) {
                if (text.isEmpty()) text = marker;
            }
            rebuilt << stringTableRecords(table.total, table.strings);
            // The loop's own step then lands on the first record after the old CONTINUE records.
            i = table.end - 1;
        } else if (all[i].type != kExtSst) {
            rebuilt << all[i];
        }
    }
    // New positions of the records that begin a sheet.
    QMap<qsizetype, qsizetype> moved;
    // A first pass only adds up sizes, since a sheet's entry comes before the sheet and needs its
    // final position. If the table grows by 20 bytes, a sheet behind it at 5000 moves to 5020.
    qsizetype at = 0;
    for (Record& record : rebuilt) {
        if (record.type == kBof && record.offset >= 0) moved.insert(record.offset, at);
        at += 4 + record.body.size();
    }
    QByteArray out;
    out.reserve(at);
    for (Record& record : rebuilt) {
        if (record.type == kBoundSheet && record.body.size() >= 4) {
            const quint32 old = qFromLittleEndian<quint32>(record.body.constData());
            // A position at which no BOF record began is kept as it was. The body keeps its
            // length, so the positions added up above still hold.
            qToLittleEndian<quint32>(static_cast<quint32>(moved.value(old, old)), record.body.data());
        }
        char header[4];
        qToLittleEndian<quint16>(record.type, header);
        qToLittleEndian<quint16>(static_cast<quint16>(record.body.size()), header + 2);
        out.append(header, 4);
        out.append(record.body);
    }
    return out;
}

}  // namespace vdm::importexcel
