/*
 * Moves blob contents between Qt devices and a Firebird attachment in pieces of at most
 * kMaxBlobSegment bytes. A writer creates its blob on construction, takes writes and yields the id
 * in finish(); a reader opens by id, asks the engine for the length and hands out bytes until the
 * end. Both hold a raw IBlob pointer, where null means closed or moved from, and their destructors
 * end what is still open. The copy functions drive these two with one reused buffer.
 */
#include "common/db/BlobStream.h"

#include "common/db/Database.h"
#include "common/db/Session.h"

#include <ibase.h>

#include <QIODevice>

#include <cstring>
#include <vector>

using namespace Firebird;

namespace vdm::db {
namespace {

// Copies the halves as raw bytes, high first, so their bit patterns stay unchanged. fromQuad()
// must keep the same order, or an id would not survive the round trip.
ISC_QUAD toQuad(const BlobId& id) {
    ISC_QUAD quad{};
    static_assert(sizeof quad == sizeof id.high + sizeof id.low);
    std::memcpy(&quad, &id.high, sizeof id.high);
    std::memcpy(reinterpret_cast<unsigned char*>(&quad) + sizeof id.high, &id.low, sizeof id.low);
    return quad;
}

BlobId fromQuad(const ISC_QUAD& quad) {
    BlobId id;
    std::memcpy(&id.high, &quad, sizeof id.high);
    std::memcpy(&id.low, reinterpret_cast<const unsigned char*>(&quad) + sizeof id.high, sizeof id.low);
    return id;
}

// The whole length the engine reports for an open blob.
qint64 totalLength(Session& s, IBlob* blob) {
    const unsigned char items[] = {isc_info_blob_total_length, isc_info_end};
    unsigned char answer[32] = {};
    Status st(s.master);
    blob->getInfo(&st, sizeof items, items, sizeof answer, answer);
    // -1 stands for an unknown length and ends up in BlobReader::size().
    if (answer[0] != isc_info_blob_total_length) return -1;
    // The answer is one item byte, a two-byte length with the low byte first, then the value.
    // Length bytes 4 and 0 give 4 | (0 << 8) = 4, so four bytes are read from offset 3.
    const int length = answer[1] | (answer[2] << 8);
    if (length <= 0 || length > 8) return -1;
    return static_cast<qint64>(isc_portable_integer(answer + 3, static_cast<short>(length)));
}

}  // namespace

ISC_QUAD blobQuad(const BlobId& id) { return toQuad(id); }
BlobId blobIdOf(const ISC_QUAD& quad) { return fromQuad(quad); }

// --- BlobWriter -------------------------------------------------------------

BlobWriter::BlobWriter(Session& session, ITransaction* transaction) : session_(&session) {
    translated(session_->util, [&] {
        Status st(session_->master);
        ISC_QUAD quad{};
        blob_ = session_->attachment->createBlob(&st, transaction, &quad, 0, nullptr);
        id_ = fromQuad(quad);
    });
}

BlobWriter::BlobWriter(BlobWriter&& other) noexcept : session_(other.session_), blob_(other.blob_), id_(other.id_) {
    // The source gives up its pointer, so just one of the two destructors cancels the blob.
    other.blob_ = nullptr;
}

BlobWriter::~BlobWriter() {
    if (!blob_) return;
    try {
        Status st(session_->master);
        blob_->cancel(&st);
    } catch (...) {
        // A successful cancel() frees the interface; after a failed one the reference is still
        // held and is dropped here.
        blob_->release();
    }
}

void BlobWriter::write(const char* data, qsizetype size) {
    if (!blob_) throw DbError(ErrorKind::General, QStringLiteral("Запись в закрытый blob"));
    translated(session_->util, [&] {
        Status st(session_->master);
        // 150000 bytes go out as 65535, 65535 and 18930; a size of 0 sends no segment.
        for (qsizetype at = 0; at < size; at += kMaxBlobSegment) {
            const auto n = static_cast<unsigned>(std::min(kMaxBlobSegment, size - at));
            blob_->putSegment(&st, n, data + at);
        }
    });
}

BlobId BlobWriter::finish() {
    if (!blob_) throw DbError(ErrorKind::General, QStringLiteral("Blob уже закрыт"));
    // If close() throws, blob_ stays set and the destructor cancels the blob.
    translated(session_->util, [&] {
        Status st(session_->master);
        blob_->close(&st);
    });
    blob_ = nullptr;  // close() released it
    return id_;
}

// --- BlobReader -------------------------------------------------------------

BlobReader::BlobReader(Session& session, ITransaction* transaction, const BlobId& id) : session_(&session) {
    translated(session_->util, [&] {
        Status st(session_->master);
        ISC_QUAD quad = toQuad(id);
        blob_ = session_->attachment->openBlob(&st, transaction, &quad, 0, nullptr);
    });
    try {
        size_ = translated(session_->util, [&] { return totalLength(*session_, blob_); });
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the open blob is dropped
        // here.
        blob_->release();
        throw;
    }
}

BlobReader::BlobReader(BlobReader&& other) noexcept
    : session_(other.session_), blob_(other.blob_), size_(other.size_), atEnd_(other.atEnd_) {
    other.blob_ = nullptr;
}

BlobReader::~BlobReader() {
    if (!blob_) return;
    try {
        Status st(session_->master);
        blob_->close(&st);
    } catch (...) {
        blob_->release();
    }
}

qsizetype BlobReader::read(char* into, qsizetype max) {
    if (!blob_ || atEnd_ || max <= 0) return 0;
    return translated(session_->util, [&]() -> qsizetype {
        Status st(session_->master);
        qsizetype got = 0;
        // A segment may be longer or shorter than the room left: keep asking
        // until the room is full or the blob ends.
        while (got < max) {
            unsigned length = 0;
            const auto room = static_cast<unsigned>(std::min(max - got, kMaxBlobSegment));
            const int result = blob_->getSegment(&st, room, into + got, &length);
            if (result == IStatus::RESULT_NO_DATA) {
                // Remembered, so later calls return 0 without asking the engine; bytes gathered
                // before the end are still returned.
                atEnd_ = true;
                break;
            }
            got += length;
        }
        return got;
    });
}

// --- Copies -------------------------------------------------------------------

BlobId writeBlobFrom(WriteUnit& unit, QIODevice& source, const Progress& progress) {
    BlobWriter writer = unit.createBlob();
    // Only the part after the current position is copied: a 100-byte file at position 20 gives 80.
    // A sequential device has no known size, hence -1.
    const qint64 total = source.isSequential() ? -1 : source.size() - source.pos();
    std::vector<char> buffer(static_cast<size_t>(kMaxBlobSegment));
    qint64 done = 0;
    reportProgress(progress, done, total);
    for (;;) {
        const qint64 got = source.read(buffer.data(), kMaxBlobSegment);
        // An exception leaving this loop finds the writer unfinished, and its destructor discards
        // the partial blob.
        if (got < 0) throw Error(source.errorString());
        if (got == 0) break;
        writer.write(buffer.data(), got);
        done += got;
        reportProgress(progress, done, total);
    }
    return writer.finish();
}

qint64 readBlobInto(BlobReader& reader, QIODevice& target, const Progress& progress) {
    std::vector<char> buffer(static_cast<size_t>(kMaxBlobSegment));
    qint64 done = 0;
    reportProgress(progress, done, reader.size());
    for (;;) {
        const qsizetype got = reader.read(buffer.data(), kMaxBlobSegment);
        if (got == 0) break;
        // A short write counts as a failure, because the rest of the piece would be missing from
        // the target.
        if (target.write(buffer.data(), got) != got) throw Error(target.errorString());
        done += got;
        reportProgress(progress, done, reader.size());
    }
    return done;
}

}  // namespace vdm::db
