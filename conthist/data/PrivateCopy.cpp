#include "conthist/data/PrivateCopy.h"
#include "common/core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vdm::conthist {
namespace {

constexpr mode_t kFolderRights = 0700;
constexpr mode_t kFileRights = 0600;

const QString kCannotWrite = QStringLiteral("Не удалось записать файл");

[[noreturn]] void fail(const QString& what, const QString& path, const QString& cause) {
    throw Error(QStringLiteral("%1 «%2»: %3.").arg(what, QDir::toNativeSeparators(path), cause), cause);
}

[[noreturn]] void fail(const QString& what, const QString& path, int error) {
    fail(what, path, QString::fromLocal8Bit(std::strerror(error)));
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now; the system's error number, 0 when it closed cleanly.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Makes the folder with rights 0700, and the folders above it when missing.
void makeFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), kFolderRights) == 0 || errno == EEXIST) return;
    if (errno == ENOENT && QDir().mkpath(QFileInfo(folder).absolutePath()) &&
        (::mkdir(path.constData(), kFolderRights) == 0 || errno == EEXIST))
        return;
    fail(QStringLiteral("Не удалось создать папку"), folder, errno);
}

// The folder, made when missing, opened without following a link, and closed
// to other users.
Descriptor openFolder(const QString& folder) {
    makeFolder(folder);
    Descriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) fail(QStringLiteral("Не удалось открыть папку"), folder, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(QStringLiteral("Не удалось открыть папку"), folder, errno);
    if ((info.st_mode & 077) != 0 && ::fchmod(fd.get(), info.st_mode & kFolderRights) != 0)
        fail(QStringLiteral("Не удалось закрыть для других пользователей папку"), folder, errno);
    return fd;
}

// A new file of a hidden name of its own in the folder; -1 with errno set
// when it cannot be made.
int createScratch(int folder, QByteArray& name) {
    for (;;) {
        name = QByteArrayLiteral(".copy-") + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
               QByteArrayLiteral(".part");
        const int fd =
            ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileRights);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

}  // namespace

QString writePrivateCopy(const QString& folder, const QString& name, const std::function<void(QIODevice&)>& fill) {
    const QString path = QDir(folder).filePath(name);
    const Descriptor dir = openFolder(folder);
    QByteArray scratchName;
    Descriptor scratch(createScratch(dir.get(), scratchName));
    if (scratch.get() < 0) fail(kCannotWrite, path, errno);
    // From here on the scratch file goes, unless it became the copy.
    bool placed = false;
    const auto removeScratch = qScopeGuard([&] {
        if (!placed) ::unlinkat(dir.get(), scratchName.constData(), 0);
    });
    (void)::fchmod(scratch.get(), kFileRights);  // whatever the umask took away
    QFile file;
    if (!file.open(scratch.get(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        fail(kCannotWrite, path, file.errorString());
    try {
        fill(file);
    } catch (const Error&) {
        // A write the system refused: the file keeps the system's words for it.
        if (file.error() != QFileDevice::NoError) fail(kCannotWrite, path, file.errorString());
        throw;
    }
    file.close();
    if (const int error = scratch.close()) fail(kCannotWrite, path, error);
    if (::renameat(dir.get(), scratchName.constData(), dir.get(), QFile::encodeName(name).constData()) != 0)
        fail(kCannotWrite, path, errno);
    placed = true;
    return path;
}

}  // namespace vdm::conthist
