// Files of the contact history: one 100 MB blob written by a bare segment
// loop from memory (the engine's limit), and a 100 MB file stored through the
// module's own path (read from disk a segment at a time into a new row).

#include "bench/Bench.h"

#include "common/db/BlobStream.h"
#include "common/db/DbError.h"
#include "conthist/data/FileStore.h"

#include <QElapsedTimer>
#include <QFile>

#include <optional>

#include <unistd.h>

namespace vdm::bench {
namespace {

constexpr qsizetype kFileBytes = 100 * 1024 * 1024;
constexpr int kRuns = 5;

QByteArray fileContent() {
    QByteArray data(kFileBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 2654435761u) >> 13);
    return data;
}

void checkStoredSize(db::Database& database, int id) {
    const db::Rows rows =
        database.query(QStringLiteral("SELECT OUT_FILE FROM HIST_FILE WHERE ID = ?"), {id}, db::BlobColumns::Ids);
    if (rows.empty() || database.openBlob(rows.first().at(0).toBlobId()).size() != kFileBytes)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("the stored file is incomplete"));
}

struct BlobTimes {
    double raw = 0;
    double store = 0;
};

// Both ways of writing, taken in turns on one database so that both meet the
// same state of the disk; the best of each.
BlobTimes measureBlobWrites(Context& context) {
    static std::optional<BlobTimes> measured;
    if (measured) return *measured;
    const QByteArray content = fileContent();
    const QString path = context.scratchFile(QStringLiteral("Скан личного дела.pdf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != kFileBytes)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("cannot write ") + path);
    }
    db::Database database(context.newDatabase(QStringLiteral("blobs")));
    auto writeRaw = [&](int id) {
        database.change([&](db::WriteUnit& unit) {
            db::BlobWriter writer = unit.createBlob();
            for (qsizetype at = 0; at < content.size(); at += db::kMaxBlobSegment)
                writer.write(content.constData() + at, std::min(db::kMaxBlobSegment, content.size() - at));
            unit.execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, OUT_FILE) VALUES (?, 0, ?)"),
                         {id, writer.finish()});
        });
        return id;
    };
    auto storeFile = [&](int) {
        return conthist::storeNewFile(database, {0, 5, 1, QDate(), QStringLiteral("Личное дело"), path});
    };
    // Each write starts with the disk's earlier writes done.
    auto timed = [&](auto write, int id) {
        ::sync();
        QElapsedTimer timer;
        timer.start();
        const int stored = write(id);
        const double ms = timer.nsecsElapsed() / 1e6;
        checkStoredSize(database, stored);
        return ms;
    };
    BlobTimes best;
    for (int run = 0; run < kRuns; ++run) {
        // The order alternates, so that neither way always comes second.
        double raw = 0;
        double store = 0;
        if (run % 2 == 0) {
            raw = timed(writeRaw, 1000 + run);
            store = timed(storeFile, 0);
        } else {
            store = timed(storeFile, 0);
            raw = timed(writeRaw, 1000 + run);
        }
        best.raw = run == 0 ? raw : std::min(best.raw, raw);
        best.store = run == 0 ? store : std::min(best.store, store);
    }
    QFile::remove(path);
    measured = best;
    return best;
}

}  // namespace

double rawBlob(Context& context) { return measureBlobWrites(context).raw; }

double storeFile(Context& context) { return measureBlobWrites(context).store; }

}  // namespace vdm::bench
