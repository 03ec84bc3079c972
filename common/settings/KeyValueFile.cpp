#include "common/settings/KeyValueFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace vdm {
namespace {

constexpr char kWindows1251[] = "windows-1251";
const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

// The text of the file's bytes and the encoding they were in.
QString decode(const QByteArray& bytes, KeyValueFile::Encoding& encoding) {
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        encoding = KeyValueFile::Encoding::Utf8WithByteOrderMark;
        return QString::fromUtf8(bytes.mid(kUtf8ByteOrderMark.size()));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        encoding = KeyValueFile::Encoding::Utf8;
        return text;
    }
    encoding = KeyValueFile::Encoding::Windows1251;
    QStringDecoder windows1251(kWindows1251);
    return windows1251.decode(bytes);
}

QByteArray encode(const QString& text, KeyValueFile::Encoding encoding, const QString& path) {
    switch (encoding) {
        case KeyValueFile::Encoding::Utf8:
            return text.toUtf8();
        case KeyValueFile::Encoding::Utf8WithByteOrderMark:
            return kUtf8ByteOrderMark + text.toUtf8();
        case KeyValueFile::Encoding::Windows1251:
            break;
    }
    QStringEncoder windows1251(kWindows1251);
    const QByteArray bytes = windows1251.encode(text);
    // The converter puts "?" for a character it cannot write; such a file
    // would silently hold another value, so it is not written at all.
    QStringDecoder back(kWindows1251);
    const QString written = back.decode(bytes);
    if (windows1251.hasError() || written != text) {
        qsizetype at = 0;
        while (at < text.size() && at < written.size() && text.at(at) == written.at(at)) ++at;
        throw std::runtime_error(QStringLiteral("Не удалось записать файл %1: символ «%2» нельзя записать "
                                                "в его кодировке Windows-1251.")
                                     .arg(path, text.mid(at, at < text.size() && text.at(at).isHighSurrogate() ? 2 : 1))
                                     .toStdString());
    }
    return bytes;
}

}  // namespace

std::optional<KeyValueFile> KeyValueFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    Encoding encoding = Encoding::Utf8;
    const QString text = decode(file.readAll(), encoding);
    QStringList lines = text.split(QLatin1Char('\n'));
    const bool windowsLineEnds = lines.size() > 1 && lines.first().endsWith(QLatin1Char('\r'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    KeyValueFile result(std::move(lines));
    result.encoding_ = encoding;
    result.windowsLineEnds_ = windowsLineEnds;
    return result;
}

void KeyValueFile::save(const QString& path) const {
    const QString lineEnd = windowsLineEnds_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : lines_) text += line + lineEnd;
    const QByteArray bytes = encode(text, encoding_, path);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return;
    throw std::runtime_error(
        QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()).toStdString());
}

qsizetype KeyValueFile::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const qsizetype eq = lines_[i].indexOf(QLatin1Char('='));
        if (eq > 0 && QStringView(lines_[i]).left(eq) == key) return i;
    }
    return -1;
}

QString KeyValueFile::value(const QString& key, const QString& fallback) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? fallback : lines_[i].mid(lines_[i].indexOf(QLatin1Char('=')) + 1);
}

void KeyValueFile::setValue(const QString& key, const QString& value) {
    const qsizetype i = indexOf(key);
    if (i < 0)
        lines_ << key + QLatin1Char('=') + value;
    else
        lines_[i] = key + QLatin1Char('=') + value;
}

}  // namespace vdm
