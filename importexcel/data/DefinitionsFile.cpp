/*
 * Reads a definitions file in three steps: the bytes are decoded by their byte-order mark, line
 * breaks are unified and the text is split into lines. Taking a line apart into fields is separate
 * and left to the caller.
 */
#include "importexcel/data/DefinitionsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace vdm::importexcel {

DefinitionFields definitionFields(const QString& line) {
    DefinitionFields fields;
    QString* const targets[] = {&fields.idRow, &fields.idParent, &fields.name, &fields.code};
    qsizetype start = 0;
    for (QString* target : targets) {
        const qsizetype end = line.indexOf(u';', start);
        if (end < 0) {
            *target = line.mid(start);
            return fields;
        }
        *target = line.mid(start, end - start);
        start = end + 1;
    }
    // Field 5: up to the sixth ";", so a fifth one stays in it.
    const qsizetype fifth = line.indexOf(u';', start);
    // In "1;2;a;b;c;d;e" the fifth field is "c;d", and "e" is dropped.
    const qsizetype sixth = fifth < 0 ? -1 : line.indexOf(u';', fifth + 1);
    fields.listName = sixth < 0 ? line.mid(start) : line.mid(start, sixth - start);
    return fields;
}

QString decodeDefinitions(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder decoder("windows-1251");
    // If Qt has no converter for this code page, Latin-1 still gives one character per byte and
    // keeps the separators.
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder(bytes);
}

QStringList readDefinitionLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DefinitionsError(QStringLiteral("Не удалось прочитать файл описаний «%1»: %2")
                                   .arg(QFileInfo(path).fileName(), file.errorString()));
    QString text = decodeDefinitions(file.readAll());
    // Pairs go first; otherwise CR LF would become two breaks and add empty lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Removes one empty piece only: blank lines before it stay, and an empty file gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last line break
    return lines;
}

}  // namespace vdm::importexcel
