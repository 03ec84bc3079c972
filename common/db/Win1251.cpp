/*
 * Converts text to and from Windows-1251 through two lookup tables filled once from Qt's decoder.
 * The encoding functions share one loop that either writes bytes or just checks, so both refuse
 * the same characters with the same error. Decoding is a plain lookup per byte and has no error
 * path.
 */
#include "common/db/Win1251.h"

#include "common/db/DbError.h"

#include <QStringDecoder>

#include <array>

namespace vdm::db {
namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // The byte of every UTF-16 unit; 0 for a unit Windows-1251 lacks (no
    // unit past ASCII becomes byte 0, and ASCII never looks here).
    std::array<unsigned char, 0x10000> fromUnicode{};

    Tables() {
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            // A byte that doesn't decode to one unit reads as U+FFFD. It gets no reverse entry, so
            // U+FFFD in a text is refused when encoding.
            char16_t unit = decoded.size() == 1 ? decoded.at(0).unicode() : u'\uFFFD';
            toUnicode[byte] = unit;
            if (unit != u'\uFFFD') fromUnicode[unit] = static_cast<unsigned char>(byte);
        }
    }
};

// Built on the first call; initialization of a local static is thread-safe.
const Tables& tables() {
    static const Tables instance;
    return instance;
}

// A surrogate pair is joined so that the message names one character, such as U+1F600, and not
// half of it. Short codes are padded: U+00E9.
QString describeCharacter(QStringView text, qsizetype at) {
    char32_t code = text.at(at).unicode();
    qsizetype length = 1;
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
        length = 2;
    }
    return QStringLiteral("«%1» (U+%2)")
        .arg(text.mid(at, length).toString())
        .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Writes the bytes of `text` to `out` (when given); throws for the first
// unit Windows-1251 lacks.
void encode(QStringView text, char* out) {
    const Tables& t = tables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const unsigned char byte = unit < 0x80 ? static_cast<unsigned char>(unit) : t.fromUnicode[unit];
        // Zero marks a missing character except for the NUL unit itself, which encodes as byte 0.
        if (byte == 0 && unit != 0) {
            throw DbError(ErrorKind::Encoding, QStringLiteral("Символ %1 нельзя сохранить в базе данных: "
                                                              "кодировка Windows-1251 его не содержит.")
                                                   .arg(describeCharacter(text, i)));
        }
        // One byte per unit and no terminator, so the buffer needs exactly text.size() bytes.
        if (out) out[i] = static_cast<char>(byte);
    }
}

}  // namespace

QByteArray encodeWin1251(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    encode(text, out.data());
    return out;
}

void encodeWin1251(QStringView text, char* out) { encode(text, out); }

void checkWin1251(QStringView text) { encode(text, nullptr); }

QString decodeWin1251(const char* data, qsizetype size) {
    const Tables& t = tables();
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed: 0xC0
    // must read entry 192.
    for (qsizetype i = 0; i < size; ++i) dst[i] = QChar(t.toUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

}  // namespace vdm::db
