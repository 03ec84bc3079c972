// Blobs written and read segment by segment through the data layer.

#include "tests/support/TestDatabase.h"

#include "common/db/BlobStream.h"
#include "common/db/DbError.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

using namespace vdm;
using namespace vdm::db;
using vdm::test::TestDatabase;

namespace {

// Seeded with the size, so a failing length gives the same bytes on the next run; size 0 gives an
// empty array.
QByteArray randomBytes(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& c : data) c = static_cast<char>(generator.generate() & 0xff);
    return data;
}

// COUNT(*) returns one row even for an empty table, so first() has a row to read.
int countFiles(Database& db) {
    return db.query(QStringLiteral("SELECT COUNT(*) FROM HIST_FILE")).first().at(0).toInt();
}

}  // namespace

TEST(BlobStream, ContentComesBackByteForByteWhateverItsLength) {
    TestDatabase t;
    // Empty, below, at and just past one segment, and several segments with a tail.
    const std::vector<qsizetype> sizes = {0, 1, kMaxBlobSegment, kMaxBlobSegment + 1, 3 * kMaxBlobSegment + 123};
    int id = 0;
    for (qsizetype size : sizes) {
        // Adds the current size to a failure message, as the same checks run for each length.
        SCOPED_TRACE(size);
        const QByteArray content = randomBytes(size);
        QBuffer source;
        source.setData(content);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        std::vector<std::pair<qint64, qint64>> told;
        ++id;
        // The blob and the row that refers to it are written in one change, and the blob's ID is
        // used within the unit that made it.
        t.db().change([&](WriteUnit& unit) {
            const BlobId blob = writeBlobFrom(unit, source, [&](qint64 done, qint64 total) {
                told.emplace_back(done, total);
                return true;
            });
            unit.execute(QStringLiteral("INSERT INTO HIST_FILE (ID, OUT_FILE) VALUES (?, ?)"), {id, blob});
        });
        // Progress has to be reported at least once, even for empty content, and the last report
        // must equal the full size: (0, 0) for the first case.
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), std::make_pair(qint64(size), qint64(size)));

        // Read back through a stream, and as whole content through the old path.
        const Rows rows =
            t.db().query(QStringLiteral("SELECT OUT_FILE FROM HIST_FILE WHERE ID=?"), {id}, BlobColumns::Ids);
        BlobReader reader = t.db().openBlob(rows.first()[u"OUT_FILE"].toBlobId());
        EXPECT_EQ(reader.size(), size);
        QBuffer target;
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        EXPECT_EQ(readBlobInto(reader, target), size);
        EXPECT_EQ(target.data(), content);
        EXPECT_EQ(t.db()
                      .query(QStringLiteral("SELECT OUT_FILE FROM HIST_FILE WHERE ID=?"), {id})
                      .first()[u"OUT_FILE"]
                      .toBytes(),
                  content);
    }
}

TEST(BlobStream, StoppedCopyLeavesNothingBehind) {
    TestDatabase t;
    QBuffer source;
    source.setData(randomBytes(5 * kMaxBlobSegment));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_THROW(t.db().change([&](WriteUnit& unit) {
        // Five segments are offered, and the callback returns false once two or more are done, so
        // the copy stops partway. The exception leaves the lambda before the INSERT and must come
        // out of change as Cancelled, which EXPECT_THROW checks by type.
        const BlobId blob = writeBlobFrom(unit, source, [](qint64 done, qint64) { return done < 2 * kMaxBlobSegment; });
        unit.execute(QStringLiteral("INSERT INTO HIST_FILE (ID, OUT_FILE) VALUES (1, ?)"), {blob});
    }),
                 Cancelled);
    EXPECT_EQ(countFiles(t.db()), 0);
}
