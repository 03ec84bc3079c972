/*
 * Encodes text as Windows-1251 with a reverse table, made on first use by decoding the bytes 0x80
 * to 0xFF one at a time. Code units below 0x80 are copied without a lookup.
 */
#include "importexcel/data/AnsiText.h"

#include <QHash>
#include <QStringDecoder>

namespace vdm::importexcel {
namespace {

// Unicode → byte for the upper half of Windows-1251.
const QHash<char16_t, char>& upperHalf() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> map;
        QStringDecoder decoder("windows-1251");
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char raw = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&raw, 1));
            // A byte without a character of its own stays out of the table.
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter) map.insert(decoded[0].unicode(), raw);
        }
        return map;
    }();
    return table;
}

}  // namespace

QByteArray toAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const auto& table = upperHalf();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        // A surrogate pair is one character in two code units; skipping the second gives one "?"
        // for it, not two.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) ++i;
        out.append(table.value(c, '?'));
    }
    return out;
}

}  // namespace vdm::importexcel
