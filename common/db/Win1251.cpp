#include "common/db/Win1251.h"

#include "common/db/DbError.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace vdm::db {
namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;

    Tables() {
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&c, 1));
            char16_t unit = decoded.size() == 1 ? decoded.at(0).unicode() : u'\uFFFD';
            toUnicode[byte] = unit;
            if (unit != u'\uFFFD') fromUnicode.insert(unit, static_cast<unsigned char>(byte));
        }
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

QString describeCharacter(const QString& text, qsizetype at) {
    char32_t code = text.at(at).unicode();
    qsizetype length = 1;
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
        length = 2;
    }
    return QStringLiteral("«%1» (U+%2)")
        .arg(text.mid(at, length))
        .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

}  // namespace

QByteArray encodeWin1251(const QString& text) {
    const Tables& t = tables();
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            dst[i] = static_cast<char>(unit);
            continue;
        }
        auto found = t.fromUnicode.constFind(unit);
        if (found == t.fromUnicode.constEnd()) {
            throw DbError(ErrorKind::Encoding, QStringLiteral("Символ %1 нельзя сохранить в базе данных: "
                                                              "кодировка Windows-1251 его не содержит.")
                                                   .arg(describeCharacter(text, i)));
        }
        dst[i] = static_cast<char>(found.value());
    }
    return out;
}

QString decodeWin1251(const char* data, qsizetype size) {
    const Tables& t = tables();
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) dst[i] = QChar(t.toUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

}  // namespace vdm::db
