#pragma once

// Blobs written and read segment by segment, so that a large file passes
// through the program without ever being held whole in memory.
//
//   db.change([&](db::WriteUnit& unit) {
//       const db::BlobId content = db::writeBlobFrom(unit, file, progress);
//       unit.execute("INSERT INTO T (ID, DATA) VALUES (?, ?)", {id, content});
//   });
//
//   const db::Rows rows = db.query("SELECT DATA FROM T WHERE ID=?", {id}, db::BlobColumns::Ids);
//   db::BlobReader reader = db.openBlob(rows.first()[u"DATA"].toBlobId());
//   db::readBlobInto(reader, target, progress);

#include "common/core/Progress.h"
#include "common/db/Value.h"

#include <QtGlobal>

#include <functional>

class QIODevice;

namespace Firebird {
class IBlob;
class ITransaction;
}  // namespace Firebird

namespace vdm::db {

struct Session;
class Database;
class WriteUnit;

// The longest segment the engine takes in one call.
constexpr qsizetype kMaxBlobSegment = 65535;

// A new blob being written in one WriteUnit (WriteUnit::createBlob). Its id
// binds to a blob column of a statement of the same unit; a writer dropped
// before finish() discards what it wrote.
class BlobWriter {
public:
    BlobWriter(BlobWriter&& other) noexcept;
    BlobWriter& operator=(BlobWriter&&) = delete;
    ~BlobWriter();

    // Appends data, in segments of at most kMaxBlobSegment bytes.
    void write(const char* data, qsizetype size);
    // Closes the blob and returns its id.
    BlobId finish();

private:
    friend class WriteUnit;
    BlobWriter(Session& session, Firebird::ITransaction* transaction);

    Session* session_;
    Firebird::IBlob* blob_ = nullptr;
    BlobId id_;
};

// A stored blob read from its start (Database::openBlob, WriteUnit::openBlob).
class BlobReader {
public:
    BlobReader(BlobReader&& other) noexcept;
    BlobReader& operator=(BlobReader&&) = delete;
    ~BlobReader();

    // The blob's whole length in bytes.
    qint64 size() const { return size_; }
    // Reads up to `max` bytes into `into`; returns how many, 0 at the end.
    qsizetype read(char* into, qsizetype max);

private:
    friend class Database;
    friend class WriteUnit;
    BlobReader(Session& session, Firebird::ITransaction* transaction, const BlobId& id);

    Session* session_;
    Firebird::IBlob* blob_ = nullptr;
    qint64 size_ = 0;
    bool atEnd_ = false;
};

// Copies what is left of `source` into a new blob of `unit`, a segment at a
// time, and returns the blob's id. Throws vdm::Error when the device
// cannot be read and Cancelled when `progress` says stop.
BlobId writeBlobFrom(WriteUnit& unit, QIODevice& source, const Progress& progress = {});

// Copies a stored blob into `target` a segment at a time; returns the bytes
// copied. Throws vdm::Error when the device refuses to write and
// Cancelled when `progress` says stop.
qint64 readBlobInto(BlobReader& reader, QIODevice& target, const Progress& progress = {});

}  // namespace vdm::db
