/*
 * Reads objects out of a CHM archive through chmlib. The constructor opens a handle that stays
 * null on failure, and contains() and read() give up at once on a null one. Both pass the object's
 * path through normalizePath() and hand it to the library as UTF-8. defaultTopic() is built on
 * read() and parses the bytes of one object itself.
 */
#include "common/help/ChmFile.h"

#include <QFile>

#include <chm_lib.h>

#include <utility>

namespace vdm::help {
namespace {

// Help pages and pictures are small; anything larger is a damaged file.
constexpr LONGUINT64 kMaxObjectSize = 64ull * 1024 * 1024;

// #SYSTEM record holding the default topic.
constexpr quint16 kSystemDefaultTopic = 2;

// The casts to unsigned char keep bytes from 0x80 up from turning negative: 2C 01 gives 0x012C,
// which is 300. The caller makes sure that at + 1 is inside data.
quint16 readLe16(const QByteArray& data, qsizetype at) {
    return static_cast<quint16>(static_cast<unsigned char>(data[at]) | (static_cast<unsigned char>(data[at + 1]) << 8));
}

}  // namespace

ChmFile::ChmFile(const QString& path) : path_(path) {
    if (path.isEmpty()) return;
    handle_ = chm_open(QFile::encodeName(path).constData());
}

ChmFile::~ChmFile() { close(); }

ChmFile::ChmFile(ChmFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, nullptr)) {}

ChmFile& ChmFile::operator=(ChmFile&& other) noexcept {
    if (this != &other) {
        // The handle held so far is closed first, because handle_ is the only pointer to it and is
        // overwritten below.
        close();
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void ChmFile::close() {
    if (handle_) chm_close(handle_);
    handle_ = nullptr;
}

QString ChmFile::normalizePath(const QString& pathInside) {
    QString p = pathInside;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
    return p;
}

bool ChmFile::contains(const QString& pathInside) const {
    if (!handle_ || pathInside.isEmpty()) return false;
    chmUnitInfo ui{};
    const QByteArray name = normalizePath(pathInside).toUtf8();
    return chm_resolve_object(handle_, name.constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> ChmFile::read(const QString& pathInside) const {
    if (!handle_ || pathInside.isEmpty()) return std::nullopt;
    chmUnitInfo ui{};
    const QByteArray name = normalizePath(pathInside).toUtf8();
    if (name.size() > CHM_MAX_PATHLEN || chm_resolve_object(handle_, name.constData(), &ui) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // The length comes from the file itself, so it is checked before memory of that size is
    // requested.
    if (ui.length > kMaxObjectSize) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), Qt::Uninitialized);
    if (ui.length == 0) return data;
    const LONGINT64 got = chm_retrieve_object(handle_, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              static_cast<LONGINT64>(ui.length));
    if (got != static_cast<LONGINT64>(ui.length)) return std::nullopt;
    return data;
}

QString ChmFile::defaultTopic() const {
    const QString fallback = QStringLiteral("/index.htm");
    const auto system = read(QStringLiteral("/#SYSTEM"));
    if (!system) return fallback;
    // A 4-byte version, then records: code (LE16), length (LE16), data.
    const QByteArray& d = *system;
    qsizetype at = 4;
    // The condition guarantees the four header bytes, and the length check below stops at a record
    // that runs past the end. For example, a record at offset 4 with code 2 and length 9 has its
    // data at offsets 8 to 16; "page.htm" plus a NUL is cut at the NUL and returned as
    // "/page.htm".
    while (at + 4 <= d.size()) {
        const quint16 code = readLe16(d, at);
        const quint16 length = readLe16(d, at + 2);
        at += 4;
        if (at + length > d.size()) break;
        if (code == kSystemDefaultTopic) {
            QByteArray topic = d.mid(at, length);
            const qsizetype nul = topic.indexOf('\0');
            if (nul >= 0) topic.truncate(nul);
            const QString text = QString::fromUtf8(topic).trimmed();
            return text.isEmpty() ? fallback : normalizePath(text);
        }
        at += length;
    }
    return fallback;
}

}  // namespace vdm::help
