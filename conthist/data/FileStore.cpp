#include "conthist/data/FileStore.h"

#include "common/db/DbError.h"
#include "conthist/data/PrivateCopy.h"

#include <QFile>

namespace vdm::conthist {
namespace {

// Everything after the last slash or backslash.
QString lastPathPart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

db::DbError fileGone(int fileId) {
    return db::DbError(db::ErrorKind::General, QStringLiteral("Файл %1 не найден в базе данных").arg(fileId));
}

// Opens the file to be stored; throws when it cannot be read.
std::unique_ptr<QFile> openSource(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file->errorString()).toStdString());
    return file;
}

}  // namespace

QString bareFileName(const QString& storedName, int fileId) {
    QString name = lastPathPart(storedName);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Файл %1").arg(fileId);
    return fitNameLength(name);
}

QString fitNameLength(const QString& name) {
    if (name.toUtf8().size() <= kMaxNameBytes) return name;
    // The extension stays when it is a short one after a real stem.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - extension.size());
    const qsizetype room = kMaxNameBytes - extension.toUtf8().size();
    while (stem.toUtf8().size() > room) {
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    }
    return stem + extension;
}

int storeNewFile(db::Database& db, const NewHistoryFile& file, const db::BlobProgress& progress) {
    const std::unique_ptr<QFile> source = openSource(file.sourcePath);
    return db.change([&](db::WriteUnit& unit) {
        if (file.recordId != 0) lockRecordForChange(unit, file.recordId, file.agentId, file.userId);
        const int id = unit.newKey(QStringLiteral("SP_GEN_HIST_FILE_ID"));
        const db::BlobId content = db::writeBlobFrom(unit, *source, progress);
        unit.execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, AGENT_ID, USER_ID, DATE_FILE, DESCRIPTION, "
                                    "FILENAME, OUT_FILE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, file.recordId, file.agentId, file.userId, file.date, file.description,
                      lastPathPart(file.sourcePath), content});
        return id;
    });
}

void replaceFile(db::Database& db, const FileReplacement& change, const db::BlobProgress& progress) {
    std::unique_ptr<QFile> source;
    if (!change.sourcePath.isEmpty()) source = openSource(change.sourcePath);
    db.change([&](db::WriteUnit& unit) {
        if (!checkFileChange(unit, change.fileId, change.agentId, change.userId)) throw fileGone(change.fileId);
        QString sets = QStringLiteral("AGENT_ID = ?, DESCRIPTION = ?");
        db::Params params{change.agentId, change.description};
        if (change.date.isValid()) {
            sets += QStringLiteral(", DATE_FILE = ?");
            params.push_back(change.date);
        }
        if (source) {
            sets += QStringLiteral(", FILENAME = ?, OUT_FILE = ?");
            params.push_back(lastPathPart(change.sourcePath));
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

QString writeFileCopy(db::Database& db, int fileId, const QString& folder, const db::BlobProgress& progress) {
    const db::Rows rows = db.query(QStringLiteral("SELECT FILENAME, OUT_FILE FROM HIST_FILE WHERE ID = ?"), {fileId},
                                   db::BlobColumns::Ids);
    if (rows.empty()) throw fileGone(fileId);
    const db::Row& row = rows.first();
    return writePrivateCopy(folder, bareFileName(row[u"FILENAME"].toString(), fileId), [&](QIODevice& copy) {
        if (row.isNull(u"OUT_FILE")) return;
        db::BlobReader content = db.openBlob(row[u"OUT_FILE"].toBlobId());
        db::readBlobInto(content, copy, progress);
    });
}

}  // namespace vdm::conthist
