/*
 * Builds the mapping table as a little-endian byte stream and replaces the file on disk with it.
 * Records carry neither field names nor types, so their values must follow the order of the field
 * descriptions written before them.
 */
#include "importexcel/data/MappingSnapshot.h"
#include "common/core/Error.h"

#include "common/files/WriteAll.h"

#include "importexcel/data/AnsiText.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace vdm::importexcel {
namespace {

constexpr quint16 kIntegerType = 3;
constexpr quint16 kTextType = 1;
constexpr double kVersion = 1.91;

void appendInt32(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    out.append(bytes, 4);
}

void appendInt16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian<quint16>(value, bytes);
    out.append(bytes, 2);
}

// Size, type, then the name's length with its closing zero, the name and that zero. For "idRow"
// the length is 6 and the description takes 14 bytes.
void appendField(QByteArray& out, const char* name, qint32 size, quint16 type) {
    appendInt32(out, size);
    appendInt16(out, type);
    appendInt16(out, static_cast<quint16>(std::strlen(name) + 1));
    out.append(name);
    out.append('\0');
}

void appendInteger(QByteArray& out, qint32 value) {
    out.append('\x01');
    appendInt32(out, value);
}

// Empty text is a single zero byte with no length. Otherwise a 1, the length and the bytes follow;
// the length counts the converted bytes, not the characters of the QString.
void appendText(QByteArray& out, const QString& text) {
    if (text.isEmpty()) {
        out.append('\0');
        return;
    }
    const QByteArray bytes = toAnsi(text);
    out.append('\x01');
    appendInt32(out, static_cast<qint32>(bytes.size()));
    out.append(bytes);
}

}  // namespace

QByteArray mappingSnapshot(const std::vector<ParamRow>& mem) {
    QByteArray out("Ver");
    char version[8];
    qToLittleEndian<double>(kVersion, version);
    out.append(version, 8);
    // The number of fields described below; it must change along with them.
    appendInt32(out, 6);
    appendField(out, "idRow", 4, kIntegerType);
    appendField(out, "idParent", 4, kIntegerType);
    appendField(out, "paramVDM", kParamVdmSize, kTextType);
    appendField(out, "paramExcel", kParamExcelSize, kTextType);
    appendField(out, "code", kCodeSize, kTextType);
    appendField(out, "listName", kListNameSize, kTextType);
    for (const ParamRow& row : mem) {
        appendInteger(out, row.idRow);
        appendInteger(out, row.idParent);
        appendText(out, row.paramVDM);
        appendText(out, row.paramExcel);
        appendText(out, row.code);
        appendText(out, row.listName);
    }
    return out;
}

void saveMappingSnapshot(const QString& path, const std::vector<ParamRow>& mem) {
    QFile earlier(path);
    // Removing a file that is not there would fail, hence the exists() test. Once this succeeds, a
    // later failure leaves no mapping at this path.
    if (earlier.exists() && !earlier.remove()) throw Error(earlier.errorString());
    QSaveFile file(path);
    // Without this, QSaveFile could write straight into the target where it cannot create its
    // temporary file.
    file.setDirectWriteFallback(false);
    QString cause;
    if (file.open(QIODevice::WriteOnly) && files::writeAll(file, mappingSnapshot(mem), &cause) && file.commit()) return;
    // writeAll gives its own cause; a failed open or commit leaves it empty, so the file's error
    // text is used.
    if (cause.isEmpty()) cause = file.errorString();
    throw Error(cause);
}

}  // namespace vdm::importexcel
