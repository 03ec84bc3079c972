#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vdm {

// A settings file of key=value lines (options.ini, help.ini, apidata.ini).
// Lines that are not key=value are kept as they are; the first line with a
// key wins, and keys are compared exactly.
//
// The files may come from Windows, where they are written in Windows-1251.
// A file is read as UTF-8 when it carries a UTF-8 byte-order mark or is valid
// UTF-8, otherwise as Windows-1251; it is written back in the encoding it was
// read in. Every line keeps its own line end ("\n", "\r\n", even "\r\r\n"), so
// a saved file differs from the read one only in the lines of changed keys; a
// new line takes the line end most lines of the file have. A new file is
// UTF-8 with "\n".
class KeyValueFile {
public:
    enum class Encoding { Utf8, Utf8WithByteOrderMark, Windows1251 };

    KeyValueFile() = default;
    explicit KeyValueFile(QStringList lines);

    // nullopt when the file does not exist or cannot be read.
    static std::optional<KeyValueFile> load(const QString& path);
    // Throws vdm::Error with the reason when the file cannot be
    // written, or when a value holds a character the file's encoding lacks.
    void save(const QString& path) const;

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QString value(const QString& key, const QString& fallback = {}) const;
    // Replaces the line of the key, or appends key=value.
    void setValue(const QString& key, const QString& value);
    const QStringList& lines() const { return lines_; }

    Encoding encoding() const { return encoding_; }

private:
    qsizetype indexOf(const QString& key) const;
    QString usualLineEnd() const;
    QStringList lines_;     // the text of each line, without its line end
    QStringList lineEnds_;  // the line end of each line as read; empty for a last line without one
    Encoding encoding_ = Encoding::Utf8;
};

}  // namespace vdm
