/*
 * Stores, replaces, deletes and copies out the files kept in HIST_FILE. A source path is checked
 * for its name and then opened before the database change begins, so a refused source starts no
 * change. Rights on a record or on an existing file are checked inside the same change as the
 * write, and the content goes from the open file into a blob. Copying out runs the other way, from
 * a blob reader into the callback given to writePrivateCopy, under a name made fit for the disk.
 */
#include "conthist/data/FileStore.h"

#include "common/db/DbError.h"
#include "common/db/Win1251.h"
#include "conthist/data/PrivateCopy.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace vdm::conthist {
namespace {

// Everything after the last slash or backslash.
QString lastPathPart(const QString& path) {
    // With no separator both searches give -1, so the part taken starts at 0 and the whole path is
    // kept. The later of the two kinds wins: "docs\old/a.txt" gives "a.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

db::DbError fileGone(int fileId) {
    return db::DbError(db::ErrorKind::General, QStringLiteral("Файл %1 не найден в базе данных").arg(fileId));
}

[[noreturn]] void refuse(const QString& reason) { throw SourceRefused(reason); }

// Opens the file to be stored: only a regular file, so that a device or a
// pipe (which would be read for ever, or block the opening) is refused.
std::unique_ptr<QFile> openSource(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    // O_NONBLOCK lets a pipe without a writer open at once, so the type check below can refuse it
    // instead of waiting here. That check works on the descriptor, so it concerns the very file
    // that is read later, even if the path is renamed meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                   .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself failed, info is still zeroed, so the general refusal is given and not
        // the one for a folder.
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        refuse(folder ? QStringLiteral("«%1» — папка, а не файл.").arg(shown)
                      : QStringLiteral("«%1» — не обычный файл (устройство или канал); сохранить можно только "
                                       "обычный файл.")
                            .arg(shown));
    }
    auto file = std::make_unique<QFile>();
    // Once this succeeds the QFile owns the descriptor and closes it; after a failure it is still
    // ours to close.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(QStringLiteral("Не удалось прочитать файл «%1»: %2.").arg(shown, file->errorString()));
    }
    return file;
}

// The stored name of the file at `path`, when the column can hold it.
QString storedNameOf(const QString& path) {
    const QString name = lastPathPart(path);
    try {
        // Called only for the exception it throws when the name has no Windows-1251 form; the
        // encoded bytes are not used.
        db::encodeWin1251(name);
    } catch (const db::DbError& e) {
        refuse(QStringLiteral("Имя файла «%1» нельзя сохранить. %2 Переименуйте файл.").arg(name, e.message()));
    }
    if (name.size() > kMaxStoredNameLength)
        refuse(QStringLiteral("Имя файла «%1» длиннее %2 символов (%3). Переименуйте файл.")
                   .arg(name)
                   .arg(kMaxStoredNameLength)
                   .arg(name.size()));
    return name;
}

}  // namespace

QString bareFileName(const QString& storedName, int fileId) {
    QString name = lastPathPart(storedName);
    // Control characters go before the tests below, so a name made only of them, or ".." with one
    // inside, is caught too. Trimming serves the test alone: the returned name keeps its outer
    // spaces.
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Файл %1").arg(fileId);
    return fitNameLength(name);
}

QString fitNameLength(const QString& name) {
    if (name.toUtf8().size() <= kMaxNameBytes) return name;
    // The extension stays when it is a short one after a real stem.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no extension, so ".profile" is all stem. For 200 Cyrillic letters plus
    // ".docx" (405 bytes) the extension takes 5 bytes, room is 250, and the loop leaves 125
    // letters, 255 bytes in all.
    const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - extension.size());
    const qsizetype room = kMaxNameBytes - extension.toUtf8().size();
    while (stem.toUtf8().size() > room) {
        // A character stored as a surrogate pair takes two QChars, and both must go together or
        // half a character would remain.
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    }
    return stem + extension;
}

int storeNewFile(db::Database& db, const NewHistoryFile& file, const Progress& progress) {
    const QString name = storedNameOf(file.sourcePath);
    const std::unique_ptr<QFile> source = openSource(file.sourcePath);
    return db.change([&](db::WriteUnit& unit) {
        // Locking comes first, so a denied or vanished record ends the change before any content
        // is written.
        if (file.recordId != 0) lockRecordForChange(unit, file.recordId, file.agentId, file.userId);
        const int id = unit.newKey(QStringLiteral("SP_GEN_HIST_FILE_ID"));
        const db::BlobId content = db::writeBlobFrom(unit, *source, progress);
        unit.execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, DATE_FILE, DESCRIPTION, "
                                    "FILENAME, OUT_FILE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, file.recordId, file.agentId, file.userId, file.date, file.description, name, content});
        return id;
    });
}

void replaceFile(db::Database& db, const FileReplacement& change, const Progress& progress) {
    QString name;
    std::unique_ptr<QFile> source;
    if (!change.sourcePath.isEmpty()) {
        name = storedNameOf(change.sourcePath);
        source = openSource(change.sourcePath);
    }
    db.change([&](db::WriteUnit& unit) {
        if (!checkFileChange(unit, change.fileId, change.agentId, change.userId)) throw fileGone(change.fileId);
        // Placeholders are matched by position, so each piece added to sets must push its value at
        // the same step. With a valid date and no source the values are agentId, description, date
        // and fileId; the ID stays last for the WHERE.
        QString sets = QStringLiteral("AGENT_ID = ?, DESCRIPTION = ?");
        db::Params params{change.agentId, change.description};
        if (change.date.isValid()) {
            sets += QStringLiteral(", DATE_FILE = ?");
            params.push_back(change.date);
        }
        if (source) {
            sets += QStringLiteral(", FILENAME = ?, OUT_FILE = ?");
            params.push_back(name);
            params.push_back(db::writeBlobFrom(unit, *source, progress));
        }
        params.push_back(change.fileId);
        if (unit.execute(QStringLiteral("UPDATE HIST_FILE SET ") + sets + QStringLiteral(" WHERE ID = ?"), params) == 0)
            throw fileGone(change.fileId);
    });
}

void deleteFile(db::Database& db, int fileId, int agentId, int userId) {
    db.change([&](db::WriteUnit& unit) {
        if (!checkFileChange(unit, fileId, agentId, userId)) return;  // already gone
        unit.execute(QStringLiteral("DELETE FROM HIST_FILE WHERE ID = ?"), {fileId});
    });
}

QString writeFileCopy(db::Database& db, int fileId, const QString& folder, const Progress& progress) {
    // OUT_FILE comes back as a blob ID, and the content is read only in the callback below. A
    // missing row is noticed before any folder or file is made.
    const db::Rows rows = db.query(QStringLiteral("SELECT FILENAME, OUT_FILE FROM HIST_FILE WHERE ID = ?"), {fileId},
                                   db::BlobColumns::Ids);
    if (rows.empty()) throw fileGone(fileId);
    const db::Row& row = rows.first();
    return writePrivateCopy(folder, bareFileName(row[u"FILENAME"].toString(), fileId), [&](QIODevice& copy) {
        // With no content the callback writes nothing, and the result is an empty file, not an
        // error.
        if (row.isNull(u"OUT_FILE")) return;
        db::BlobReader content = db.openBlob(row[u"OUT_FILE"].toBlobId());
        db::readBlobInto(content, copy, progress);
    });
}

}  // namespace vdm::conthist
