// Files of the contact history: one 100 MB blob written by a bare segment
// loop from memory (the engine's limit), and a 100 MB file stored through the
// module's own path (read from disk a segment at a time into a new row).

#include "bench/Bench.h"

#include "common/db/BlobStream.h"
#include "common/db/DbError.h"
#include "conthist/data/FileStore.h"

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace vdm::bench {
namespace {

constexpr qsizetype kFileBytes = 100 * 1024 * 1024;

QByteArray fileContent() {
    QByteArray data(kFileBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
    return data;
}

// The file the contact history stores, written once per run.
QString scanFile(Context& context) {
    const QString path = context.scratchFile(QStringLiteral("Скан личного дела.pdf"));
    if (QFile::exists(path)) return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fileContent()) != kFileBytes)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("cannot write ") + path);
    return path;
}

// Both ways of writing work on one database, so that both meet the same
// state of the disk.
db::ConnectionSettings blobDatabase(Context& context) {
    return context.sharedDatabase(QStringLiteral("blobs"), [](const db::ConnectionSettings&) {});
}

// The milliseconds of `write` (which returns the ID of the HIST_FILE row it
// wrote), begun with the disk's earlier writes done.
template <class Write>
double timedWrite(db::Database& database, Write write) {
    ::sync();
    QElapsedTimer timer;
    timer.start();
    const int stored = write();
    const double ms = timer.nsecsElapsed() / 1e6;
    const db::Rows rows =
        database.query(QStringLiteral("SELECT OUT_FILE FROM HIST_FILE WHERE ID = ?"), {stored}, db::BlobColumns::Ids);
    if (rows.empty() || database.openBlob(rows.first().at(0).toBlobId()).size() != kFileBytes)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("the stored file is incomplete"));
    return ms;
}

}  // namespace

double rawBlob(Context& context) {
    const QByteArray content = fileContent();
    db::Database database(blobDatabase(context));
    // Far from the IDs the module's own store takes.
    static int nextId = 1000000;
    return context.timeWarm(QStringLiteral("raw_blob"), [&] {
        return timedWrite(database, [&] {
            const int id = nextId++;
            database.change([&](db::WriteUnit& unit) {
                db::BlobWriter writer = unit.createBlob();
                for (qsizetype at = 0; at < content.size(); at += db::kMaxBlobSegment)
                    writer.write(content.constData() + at, std::min(db::kMaxBlobSegment, content.size() - at));
                unit.execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, OUT_FILE) VALUES (?, 0, ?)"),
                             {id, writer.finish()});
            });
            return id;
        });
    });
}

double storeFile(Context& context) {
    const QString path = scanFile(context);
    db::Database database(blobDatabase(context));
    return context.timeWarm(QStringLiteral("store_file"), [&] {
        return timedWrite(database, [&] {
            return conthist::storeNewFile(database, {0, 5, 1, QDate(), QStringLiteral("Личное дело"), path});
        });
    });
}

}  // namespace vdm::bench
