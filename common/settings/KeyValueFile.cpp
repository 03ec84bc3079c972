#include "common/settings/KeyValueFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <stdexcept>

namespace vdm {

std::optional<KeyValueFile> KeyValueFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return KeyValueFile(std::move(lines));
}

void KeyValueFile::save(const QString& path) const {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        for (const QString& line : lines_) out << line << '\n';
        out.flush();
        if (file.commit()) return;
    }
    throw std::runtime_error(QStringLiteral("Не удалось записать файл %1: %2")
                                 .arg(path, file.errorString()).toStdString());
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
    if (i < 0) lines_ << key + QLatin1Char('=') + value;
    else lines_[i] = key + QLatin1Char('=') + value;
}

}  // namespace vdm
