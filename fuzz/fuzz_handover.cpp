// The hand-over files (ADO recordset XML): any input is read or refused with
// a FormatError, and what was read is written and read back the same.

#include "common/handover/RecordsetXml.h"
#include "fuzz/FuzzInput.h"

#include <QBuffer>

namespace {

using vdm::handover::FormatError;
using vdm::handover::Recordset;

// The array is taken by value because QBuffer needs a pointer to a modifiable one, which must
// outlive the device.
Recordset readBytes(QByteArray bytes) {
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return vdm::handover::readRecordset(device);
}

QByteArray writtenBytes(const Recordset& recordset) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    vdm::handover::writeRecordset(device, recordset);
    return bytes;
}

// Compares the shape first: the loops below take their bounds from a, and only equal counts make
// the same indexes valid in b. Cells are compared by their text.
bool sameTable(const Recordset& a, const Recordset& b) {
    if (a.headerRow != b.headerRow || a.columns.size() != b.columns.size() || a.rows.size() != b.rows.size())
        return false;
    for (qsizetype c = 0; c < a.columns.size(); ++c) {
        if (a.columns[c].name != b.columns[c].name || a.columns[c].type != b.columns[c].type) return false;
    }
    for (qsizetype r = 0; r < a.rows.size(); ++r) {
        for (int c = 0; c < a.columns.size(); ++c) {
            if (a.text(r, c) != b.text(r, c)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Recordset read;
    try {
        read = readBytes(vdm::fuzz::bytesOf(data, size));
    } catch (const FormatError&) {
        // A refused input is a valid outcome and leaves nothing to write back.
        return 0;
    }
    Recordset again;
    try {
        again = readBytes(writtenBytes(read));
    } catch (const FormatError& e) {
        // Here a FormatError is a failure, unlike above: these bytes come from writeRecordset, so
        // the reader has to accept them.
        vdm::fuzz::fail(e.what());
    }
    if (!sameTable(read, again)) vdm::fuzz::fail("a recordset written and read back differs");
    return 0;
}
