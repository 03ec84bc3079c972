/*
 * Keeps a settings file as two parallel lists, the text of each line and its line end, so that
 * untouched lines can be written back as they were. load() detects the encoding and splits the
 * text; value() and setValue() find their line through indexOf(); save() joins the lists and
 * encodes the text as it was read. The two lists must have the same length, so code that adds to
 * one has to add to the other.
 */
#include "common/settings/KeyValueFile.h"
#include "common/core/Error.h"

#include "common/files/WriteAll.h"

#include <QFile>
#include <QHash>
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
        // Everything after the mark is the file's text, a second mark too.
        QStringDecoder afterMark(QStringDecoder::Utf8,
                                 QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return afterMark.decode(QByteArrayView(bytes).sliced(kUtf8ByteOrderMark.size()));
    }
    // Stateless makes a sequence cut off at the end of the data count as an error instead of
    // waiting for more input. A Windows-1251 file ending in the single byte CF is thus recognised
    // as not being UTF-8. A file of plain ASCII passes as UTF-8 and is saved as such, even after a
    // Cyrillic value is set.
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
    // Decoding the result again and comparing it shows any loss. The first position that differs
    // is the character named in the message: for "k=😀" that is index 2, and both halves of the
    // surrogate pair are taken.
    const QString written = back.decode(bytes);
    if (windows1251.hasError() || written != text) {
        qsizetype at = 0;
        while (at < text.size() && at < written.size() && text.at(at) == written.at(at)) ++at;
        throw Error(QStringLiteral("Не удалось записать файл %1: символ «%2» нельзя записать "
                                   "в его кодировке Windows-1251.")
                        .arg(path, text.mid(at, at < text.size() && text.at(at).isHighSurrogate() ? 2 : 1)));
    }
    return bytes;
}

}  // namespace

KeyValueFile::KeyValueFile(QStringList lines) : lines_(std::move(lines)) {
    for (qsizetype i = 0; i < lines_.size(); ++i) lineEnds_ << QStringLiteral("\n");
}

std::optional<KeyValueFile> KeyValueFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    Encoding encoding = Encoding::Utf8;
    const QString text = decode(file.readAll(), encoding);
    KeyValueFile result;
    result.encoding_ = encoding;
    qsizetype start = 0;
    // "a=1\r\nb=2" gives the line "a=1" with the end "\r\n", then "b=2" with an empty end. All CRs
    // directly before the "\n" belong to the line end, while a CR in mid-line stays in the text.
    // Text ending in "\n" adds no empty line after it.
    while (start < text.size()) {
        qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = newline < 0 ? text.size() : newline + 1;
        qsizetype end = newline < 0 ? text.size() : newline;
        while (end > start && text.at(end - 1) == QLatin1Char('\r')) --end;
        result.lines_ << text.mid(start, end - start);
        result.lineEnds_ << text.mid(end, next - end);
        start = next;
    }
    return result;
}

void KeyValueFile::save(const QString& path) const {
    QString text;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        text += lineEnds_[i];
        // A line added after a last line without an end (or ending in a CR
        // alone, which ends no line when read) needs one between them.
        if (!lineEnds_[i].endsWith(QLatin1Char('\n')) && i + 1 < lines_.size()) text += usualLineEnd();
    }
    // Encoding comes before the file is opened, so a character that cannot be written leaves the
    // file on disk as it was.
    const QByteArray bytes = encode(text, encoding_, path);
    QSaveFile file(path);
    QString cause;
    // QSaveFile replaces the old file only on commit(); after a failure at an earlier step the old
    // contents remain. The error text of the file is used when writeAll() has reported no cause of
    // its own.
    if (file.open(QIODevice::WriteOnly) && files::writeAll(file, bytes, &cause) && file.commit()) return;
    if (cause.isEmpty()) cause = file.errorString();
    throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, cause), cause);
}

// Line ends without "\n" are not counted. On a tie the one that reached the highest count first
// stays, and "\n" is the answer when there is nothing to count: "\r\n", "\n", "\r\n" gives "\r\n".
QString KeyValueFile::usualLineEnd() const {
    QHash<QString, int> counts;
    QString usual = QStringLiteral("\n");
    for (const QString& end : lineEnds_) {
        if (end.endsWith(QLatin1Char('\n')) && ++counts[end] > counts.value(usual)) usual = end;
    }
    return usual;
}

qsizetype KeyValueFile::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const qsizetype eq = lines_[i].indexOf(QLatin1Char('='));
        // The key ends at the first "=", so a value may hold more of them: "path=a=b" has the
        // value "a=b". A line starting with "=" has no key and is never matched.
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
    if (i < 0) {
        lines_ << key + QLatin1Char('=') + value;
        // The line before may have no end of its own; save() then puts one between the two.
        // Replacing an existing line leaves its entry in lineEnds_ alone.
        lineEnds_ << usualLineEnd();
    } else
        lines_[i] = key + QLatin1Char('=') + value;
}

}  // namespace vdm
