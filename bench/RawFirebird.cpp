/*
 * Talks to Firebird through its object API with manual ownership: RawAttachment holds the
 * connection and one status object that its calls share, and RawMessage is a reusable row buffer
 * filled or read at the offsets given by a statement's metadata. A caller attaches, starts a
 * transaction, prepares a statement in it, lays out a message from the metadata and passes data()
 * to the API. API errors arrive as FbException and become db::DbError only inside checked().
 */
#include "bench/RawFirebird.h"

#include "common/db/DbError.h"

#include <ibase.h>

#include <cstring>

using namespace Firebird;

namespace vdm::bench {

RawAttachment::RawAttachment(const db::ConnectionSettings& settings)
    : master_(fb_get_master_interface()), status_(master_->getStatus()), provider_(master_->getDispatcher()) {
    checked([&] {
        IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status_, isc_dpb_user_name, settings.userName.toUtf8().constData());
        dpb->insertString(&status_, isc_dpb_password, settings.password.toUtf8().constData());
        dpb->insertString(&status_, isc_dpb_lc_ctype, "WIN1251");
        // The parameter block must outlive the attach call, which reads its buffer, and is
        // disposed of on both paths because it has no owner that would do it.
        try {
            attachment_ = provider_->attachDatabase(&status_, settings.database.toUtf8().constData(),
                                                    dpb->getBufferLength(&status_), dpb->getBuffer(&status_));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
}

// A successful detach also gives up the interface; after a failed one the reference is still held
// and has to be released by hand. The status object goes last because detach reports through it.
RawAttachment::~RawAttachment() {
    if (attachment_) {
        try {
            attachment_->detach(&status_);
        } catch (const FbException&) {
            attachment_->release();
        }
    }
    provider_->release();
    status_.dispose();
}

// The zeroed buffer and the byte held back from formatStatus() keep the text terminated even when
// a long message is cut.
void RawAttachment::throwError(const FbException& error) {
    char text[2048] = {};
    master_->getUtilInterface()->formatStatus(text, sizeof text - 1, error.getStatus());
    throw db::DbError(db::ErrorKind::General, QString::fromUtf8(text));
}

ITransaction* RawAttachment::startWriteTransaction() {
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_wait};
    return checked([&] { return attachment_->startTransaction(&status_, sizeof tpb, tpb); });
}

ITransaction* RawAttachment::startReadTransaction() {
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    return checked([&] { return attachment_->startTransaction(&status_, sizeof tpb, tpb); });
}

// Not wrapped in checked(), so a failure leaves as FbException; call it inside checked() or
// inTransaction(). The prefetch flag brings the metadata along with the prepare, sparing later
// requests to the server.
IStatement* prepare(RawAttachment& attachment, ITransaction* transaction, const char* sql) {
    return attachment->prepare(attachment.status(), transaction, 0, sql, SQL_DIALECT_V6,
                               IStatement::PREPARE_PREFETCH_METADATA);
}

RawMessage::RawMessage(IMessageMetadata* metadata, ThrowStatusWrapper* status) {
    const unsigned count = metadata->getCount(status);
    for (unsigned i = 0; i < count; ++i) {
        // The lowest bit of a type code only says that the field may be NULL. Clearing it turns
        // 497 into 496, SQL_LONG, so the setters can compare with one constant.
        fields_.push_back({metadata->getType(status, i) & ~1u, metadata->getLength(status, i),
                           metadata->getOffset(status, i), metadata->getNullOffset(status, i)});
    }
    // Rounded up to whole 8-byte words, which also aligns the buffer: 13 bytes take (13 + 7) / 8 =
    // 2 words.
    buffer_.assign((metadata->getMessageLength(status) + 7) / 8, 0);  // every null flag 0: not NULL
}

void RawMessage::setInt(unsigned field, int value) {
    if (fields_.at(field).type != SQL_LONG)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("field %1 is not an INTEGER").arg(field));
    const ISC_LONG v = value;
    std::memcpy(data() + fields_.at(field).offset, &v, sizeof v);
    setNotNull(field);
}

// Day 0 is 17.11.1858, so 1.1.1970 is passed as 40587.
void RawMessage::setDate(unsigned field, int days) {
    if (fields_.at(field).type != SQL_TYPE_DATE)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("field %1 is not a DATE").arg(field));
    const ISC_DATE v = days;
    std::memcpy(data() + fields_.at(field).offset, &v, sizeof v);
    setNotNull(field);
}

// Only the two-byte flag changes; the old value stays in the buffer. The other setters clear the
// flag again, so one message can serve row after row.
void RawMessage::setNull(unsigned field) {
    const short null = -1;
    std::memcpy(data() + fields_.at(field).nullOffset, &null, sizeof null);
}

void RawMessage::setNotNull(unsigned field) {
    const short notNull = 0;
    std::memcpy(data() + fields_.at(field).nullOffset, &notNull, sizeof notNull);
}

// A VARCHAR is a two-byte length followed by the bytes, without a terminator: five bytes of text
// occupy seven. Bytes left from a longer earlier value do no harm, since the length decides what
// is read. The size check keeps the copy inside the field.
void RawMessage::setText(unsigned field, const char* bytes, unsigned size) {
    if (fields_.at(field).type != SQL_VARYING || size > fields_.at(field).length)
        throw db::DbError(db::ErrorKind::General, QStringLiteral("field %1 cannot take %2 bytes").arg(field).arg(size));
    unsigned char* p = data() + fields_.at(field).offset;
    const unsigned short length = static_cast<unsigned short>(size);
    std::memcpy(p, &length, sizeof length);
    std::memcpy(p + sizeof length, bytes, size);
    setNotNull(field);
}

// Checks neither the type nor the NULL flag, so the field must be a VARCHAR. The result counts
// bytes.
unsigned RawMessage::textLength(unsigned field) const {
    unsigned short length = 0;
    std::memcpy(&length, reinterpret_cast<const unsigned char*>(buffer_.data()) + fields_.at(field).offset,
                sizeof length);
    return length;
}

}  // namespace vdm::bench
