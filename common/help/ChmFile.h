#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct chmFile;

namespace vdm::help {

// A compiled HTML help file (.chm) opened for reading through chmlib.
// Paths inside the file are absolute and start with '/', e.g. "/index.htm";
// a path without the leading '/' is taken as if it had one.
class ChmFile {
public:
    // Opens the file; isOpen() tells whether that worked.
    explicit ChmFile(const QString& path);
    ~ChmFile();

    ChmFile(ChmFile&& other) noexcept;
    ChmFile& operator=(ChmFile&& other) noexcept;
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }

    bool contains(const QString& pathInside) const;
    // The object's bytes; nullopt when the file is not open, the object is
    // absent or cannot be read whole.
    std::optional<QByteArray> read(const QString& pathInside) const;
    // The start page named in the file's #SYSTEM object ("/index.htm" when
    // it names none), always with the leading '/'.
    QString defaultTopic() const;

    // "page.htm" -> "/page.htm"; backslashes become slashes.
    static QString normalizePath(const QString& pathInside);

private:
    void close();

    QString path_;
    ::chmFile* handle_ = nullptr;
};

}  // namespace vdm::help
