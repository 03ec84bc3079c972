#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vdm {

// A settings file of key=value lines (options.ini, help.ini, apidata.ini).
// Lines that are not key=value are kept as they are; the first line with a
// key wins, and keys are compared exactly.
class KeyValueFile {
public:
    KeyValueFile() = default;
    explicit KeyValueFile(QStringList lines) : lines_(std::move(lines)) {}

    // nullopt when the file does not exist or cannot be read.
    static std::optional<KeyValueFile> load(const QString& path);
    // Throws std::runtime_error with the reason when the file cannot be written.
    void save(const QString& path) const;

    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QString value(const QString& key, const QString& fallback = {}) const;
    // Replaces the line of the key, or appends key=value.
    void setValue(const QString& key, const QString& value);
    const QStringList& lines() const { return lines_; }

private:
    qsizetype indexOf(const QString& key) const;
    QStringList lines_;
};

}  // namespace vdm
