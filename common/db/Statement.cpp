/*
 * Prepares one SQL statement and runs it with parameters, translating between Value objects and
 * the engine's binary messages. The constructor prepares the text and records how parameters and
 * columns are described; each run then fills the input message, executes or opens a cursor, and
 * copies the rows out before it returns. The input layout is kept between runs and rebuilt only
 * when the values call for another one. Both message buffers and the run status belong to the
 * object, so one run must end before the next begins. SQL and text values cross as Windows-1251.
 */
#include "common/db/Statement.h"

#include "common/db/Win1251.h"

#include <ibase.h>

#include <QRegularExpression>

#include <cstring>

using namespace Firebird;

namespace vdm::db {
namespace {

constexpr unsigned kCharSetOctets = 1;
constexpr unsigned kCharSetWin1251 = 52;
constexpr int kJulianDayOfIscDateZero = 2400001;  // 17.11.1858, day 0 of ISC_DATE
constexpr unsigned kBlobChunk = 32768;
// The longest value of a VARCHAR or CHAR field, in bytes. A message field
// carries its length in 16 bits, so a longer text would not fail but wrap
// (65,540 bytes arrive as 4): such a text is refused before anything is sent.
constexpr qsizetype kMaxTextFieldBytes = 32765;

// Fields are read from a raw byte buffer; memcpy does this without relying on the alignment of p
// or breaking the aliasing rules.
template <class T>
T load(const unsigned char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}
// T decides how many bytes are written. Where a literal or a mixed expression is passed, name T
// explicitly: a null flag deduced as int would write four bytes over a two-byte field.
template <class T>
void store(unsigned char* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

// Ten to the power of digits: 3 gives 1000, and 0 gives 1.
std::int64_t scaleFactor(int digits) {
    std::int64_t f = 1;
    while (digits-- > 0) f *= 10;
    return f;
}

// The buffers are vectors of 64-bit words so that the message starts on an address aligned for its
// widest numbers.
unsigned char* bytes(std::vector<std::uint64_t>& buffer) { return reinterpret_cast<unsigned char*>(buffer.data()); }

using Field = Statement::Field;

// Offsets are left out on purpose: a wanted field has none until the metadata is built.
bool sameType(const Field& a, const Field& b) {
    return a.type == b.type && a.length == b.length && a.charSet == b.charSet && a.subType == b.subType &&
           a.scale == b.scale;
}

// The bytes a text or binary value takes in the message: a text takes one
// byte per UTF-16 unit in Windows-1251.
qsizetype sentSize(const Value::Storage& v) {
    if (auto s = std::get_if<QString>(&v)) return s->size();
    if (auto b = std::get_if<QByteArray>(&v)) return b->size();
    return 0;
}

// The type we send for a value: what the server expects for NULL and blobs,
// otherwise the value's own type (the server converts as in an assignment).
Field inputTypeFor(const Value& value, const Field& server) {
    const Value::Storage& v = value.storage();
    // NULL has no type of its own, so the parameter keeps the server's description.
    if (std::holds_alternative<std::monostate>(v)) return server;
    if (std::holds_alternative<std::int64_t>(v)) return {SQL_INT64, 0, 0, 0, 8};
    if (std::holds_alternative<double>(v)) return {SQL_DOUBLE, 0, 0, 0, 8};
    // The scale travels in the description and only the units in the message: 12.34 held as 1234
    // with scale 2 is declared with scale -2.
    if (auto d = std::get_if<Decimal>(&v)) return {SQL_INT64, 0, -d->scale, 0, 8};
    if (std::holds_alternative<QDate>(v)) return {SQL_TYPE_DATE, 0, 0, 0, 4};
    if (std::holds_alternative<QDateTime>(v)) return {SQL_TIMESTAMP, 0, 0, 0, 8};
    // Must come before the text case below: a text or byte array meant for a blob column is sent
    // as a blob id, not inline.
    if (server.type == SQL_BLOB || std::holds_alternative<BlobId>(v))
        return {SQL_BLOB, server.subType, 0, server.charSet, 8};
    const bool binary = std::holds_alternative<QByteArray>(v);
    // Declaring at least the column's own length keeps the layout (and so the
    // prepared message) the same from one value to the next.
    const bool serverText = server.type == SQL_VARYING || server.type == SQL_TEXT;
    // For a text column of 20 bytes, values of 5 and 12 bytes are both declared as 20. One of 30
    // is declared as 30, so that the server sees the whole text and refuses it itself. The 1 keeps
    // an empty text from declaring a zero length.
    const unsigned length = static_cast<unsigned>(
        std::max<qsizetype>({sentSize(v), 1, serverText ? static_cast<qsizetype>(server.length) : 0}));
    return {SQL_VARYING, 0, 0, binary ? kCharSetOctets : kCharSetWin1251, length};
}

// Reads a whole blob into memory, piece by piece, until the engine reports that no data is left.
// The transaction must be one that can see the blob.
QByteArray readBlob(Session& s, ITransaction* transaction, ISC_QUAD id) {
    Status st(s.master);
    IBlob* blob = s.attachment->openBlob(&st, transaction, &id, 0, nullptr);
    QByteArray data;
    try {
        char chunk[kBlobChunk];
        for (;;) {
            unsigned got = 0;
            // A segment longer than the chunk comes back in several calls. Only RESULT_NO_DATA
            // ends the loop, and got tells how much of the chunk was filled this time.
            const int result = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (result == IStatus::RESULT_NO_DATA) break;
            data.append(chunk, got);
        }
        blob->close(&st);
    } catch (...) {
        // A successful close() also gives up the interface, so release() belongs to the failure
        // path alone.
        blob->release();
        throw;
    }
    return data;
}

// Creates a blob in the given transaction and returns its id, which the caller then places in the
// message. Empty data writes no segment but still yields a blob, so an empty text stays different
// from NULL.
ISC_QUAD writeBlob(Session& s, ITransaction* transaction, const QByteArray& data) {
    Status st(s.master);
    ISC_QUAD id{};
    IBlob* blob = s.attachment->createBlob(&st, transaction, &id, 0, nullptr);
    try {
        // 70,000 bytes go out as segments of 32,768, 32,768 and 4,464.
        for (qsizetype at = 0; at < data.size(); at += kBlobChunk) {
            const unsigned n = static_cast<unsigned>(std::min<qsizetype>(kBlobChunk, data.size() - at));
            blob->putSegment(&st, n, data.constData() + at);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

}  // namespace

// Converts the SQL to Windows-1251 before the server is asked for anything. The two describe calls
// come last because they read the metadata objects fetched by the prepare step.
Statement::Statement(Session& session, ITransaction* transaction, const QString& sql)
    : session_(session), sql_(sql), runStatus_(session.master) {
    const QByteArray text = encodeWin1251(sql);
    translated(session_.util, [&] {
        Status st(session_.master);
        statement_ =
            session_.attachment->prepare(&st, transaction, static_cast<unsigned>(text.size()), text.constData(),
                                         SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        statementType_ = statement_->getType(&st);
        serverInput_ = statement_->getInputMetadata(&st);
        output_ = statement_->getOutputMetadata(&st);
    });
    describeInput();
    describeOutput();
}

// Releases whatever was obtained; input_ may still be null if the statement was never run.
Statement::~Statement() {
    if (input_) input_->release();
    if (serverInput_) serverInput_->release();
    if (output_) output_->release();
    if (statement_) {
        try {
            Status st(session_.master);
            // free() gives up the interface when it succeeds. When it throws, the handler releases
            // it instead, and the exception must not leave a destructor.
            statement_->free(&st);
        } catch (...) {
            statement_->release();
        }
    }
}

void Statement::describeInput() {
    translated(session_.util, [&] {
        Status st(session_.master);
        const unsigned count = serverInput_->getCount(&st);
        serverFields_.assign(count, Field{});
        for (unsigned i = 0; i < count; ++i) {
            Field& f = serverFields_[i];
            // The lowest bit of an engine type only says "may be NULL". Clearing it lets the type
            // be compared with the SQL_ constants: 449 becomes 448, SQL_VARYING.
            f.type = serverInput_->getType(&st, i) & ~1u;
            f.subType = serverInput_->getSubType(&st, i);
            f.scale = serverInput_->getScale(&st, i);
            f.charSet = serverInput_->getCharSet(&st, i);
            f.length = serverInput_->getLength(&st, i);
        }
    });
}

void Statement::describeOutput() {
    translated(session_.util, [&] {
        Status st(session_.master);
        const unsigned count = output_->getCount(&st);
        QStringList names;
        outputFields_.clear();
        for (unsigned i = 0; i < count; ++i) {
            Field f;
            f.type = output_->getType(&st, i) & ~1u;
            f.subType = output_->getSubType(&st, i);
            f.scale = output_->getScale(&st, i);
            f.charSet = output_->getCharSet(&st, i);
            f.length = output_->getLength(&st, i);
            f.offset = output_->getOffset(&st, i);
            f.nullOffset = output_->getNullOffset(&st, i);
            outputFields_.push_back(f);
            // The alias is the name a caller looks up: for COUNT(*) AS N it is N.
            names << decodeWin1251(QByteArray(output_->getAlias(&st, i)));
        }
        // One Columns object is shared by all rows of all runs of this statement.
        columns_ = std::make_shared<Columns>(names);
        // Rounds up to whole 64-bit words: a message of 13 bytes takes (13 + 7) / 8 = 2 words.
        outputBuffer_.assign((output_->getMessageLength(&st) + 7) / 8, 0);
    });
}

// Fills the input message in stages: check the count and sizes, settle the layout, store the plain
// values, then write the blobs. Everything that can be refused locally is checked before the first
// blob reaches the server.
void Statement::bindInput(ITransaction* transaction, const Params& params) {
    const auto count = static_cast<unsigned>(serverFields_.size());
    if (params.size() != count) {
        throw DbError(
            ErrorKind::General,
            QStringLiteral("Запросу нужно параметров: %1, передано: %2\n%3").arg(count).arg(params.size()).arg(sql_));
    }
    wantedFields_.resize(count);
    // False on the first run, when input_ is still null. Later a single differing field is enough
    // for a rebuild, for example a NULL after a number in a 32-bit column, since numbers are sent
    // as 64-bit.
    bool sameLayout = input_ && inputFields_.size() == count;
    for (unsigned i = 0; i < count; ++i) {
        const Field& server = serverFields_[i];
        const qsizetype size = sentSize(params[i].storage());
        // Blob columns are exempt because their content travels in segments, outside the message.
        if (server.type != SQL_BLOB && size > kMaxTextFieldBytes) {
            // A character Windows-1251 lacks, up to here, is said first.
            for (unsigned j = 0; j <= i; ++j) {
                if (auto text = std::get_if<QString>(&params[j].storage())) checkWin1251(*text);
            }
            throw DbError(ErrorKind::General,
                          QStringLiteral("Значение параметра № %1 слишком длинное: %2 байт, а текстовое поле "
                                         "базы данных вмещает не больше %3. Запрос не выполнен.\n%4")
                              .arg(i + 1)
                              .arg(size)
                              .arg(kMaxTextFieldBytes)
                              .arg(sql_));
        }
        wantedFields_[i] = inputTypeFor(params[i], server);
        sameLayout = sameLayout && sameType(inputFields_[i], wantedFields_[i]);
    }
    if (!sameLayout) {
        Status st(session_.master);
        IMetadataBuilder* builder = serverInput_->getBuilder(&st);
        try {
            for (unsigned i = 0; i < count; ++i) {
                // Sets the "may be NULL" bit again, for each parameter, so that the same layout
                // can carry a NULL.
                builder->setType(&st, i, wantedFields_[i].type | 1u);
                builder->setSubType(&st, i, wantedFields_[i].subType);
                builder->setLength(&st, i, wantedFields_[i].length);
                builder->setCharSet(&st, i, wantedFields_[i].charSet);
                builder->setScale(&st, i, wantedFields_[i].scale);
            }
            if (input_) input_->release();
            input_ = builder->getMetadata(&st);
        } catch (...) {
            builder->release();
            throw;
        }
        builder->release();
        // The wanted fields have no offsets; those come from the finished metadata, which alone
        // knows how the message is laid out.
        inputFields_ = wantedFields_;
        for (unsigned i = 0; i < count; ++i) {
            inputFields_[i].offset = input_->getOffset(&st, i);
            inputFields_[i].nullOffset = input_->getNullOffset(&st, i);
        }
        inputBuffer_.assign((input_->getMessageLength(&st) + 7) / 8, 0);
    }

    // Every text is converted before anything is sent, so that a character
    // Windows-1251 lacks stops the statement before a blob is written.
    blobContent_.resize(count);
    // Taken only now, since the assign above may have moved the buffer.
    unsigned char* buffer = bytes(inputBuffer_);
    for (unsigned i = 0; i < count; ++i) {
        const Field& f = inputFields_[i];
        const Value::Storage& v = params[i].storage();
        const bool isNull = std::holds_alternative<std::monostate>(v);
        // The engine reads -1 as NULL and 0 as a value. For NULL the value bytes may keep what an
        // earlier run left there.
        store<short>(buffer + f.nullOffset, isNull ? -1 : 0);
        if (isNull) continue;
        unsigned char* p = buffer + f.offset;
        const auto text = std::get_if<QString>(&v);
        const auto binary = std::get_if<QByteArray>(&v);
        // Only prepares the content; the blob's id is stored by the second loop. A BlobId needs
        // nothing here.
        if (f.type == SQL_BLOB) {
            if (text)
                blobContent_[i] = encodeWin1251(*text);
            else if (binary)
                blobContent_[i] = *binary;
        } else if (f.type == SQL_VARYING) {
            // A non-null value gets the SQL_VARYING type only when it is a text or a byte array,
            // so binary is set whenever text is not.
            const qsizetype size = text ? text->size() : binary->size();
            // A varying field is a 16-bit length followed by the bytes. The size check above
            // guarantees that the length fits.
            store<unsigned short>(p, static_cast<unsigned short>(size));
            if (text)
                encodeWin1251(*text, reinterpret_cast<char*>(p + 2));
            else
                std::memcpy(p + 2, binary->constData(), static_cast<size_t>(size));
        } else if (auto n = std::get_if<std::int64_t>(&v)) {
            // From here on the value's own type picks what is stored; it must agree with the type
            // and length that inputTypeFor declared.
            store<std::int64_t>(p, *n);
        } else if (auto d = std::get_if<Decimal>(&v)) {
            store<std::int64_t>(p, d->units);
        } else if (auto x = std::get_if<double>(&v)) {
            store<double>(p, *x);
        } else if (auto date = std::get_if<QDate>(&v)) {
            // 01.01.2000 is Julian day 2451545 and is stored as 51544.
            store<ISC_DATE>(p, static_cast<ISC_DATE>(date->toJulianDay() - kJulianDayOfIscDateZero));
        } else if (auto stamp = std::get_if<QDateTime>(&v)) {
            store<ISC_DATE>(p, static_cast<ISC_DATE>(stamp->date().toJulianDay() - kJulianDayOfIscDateZero));
            // The date takes the first four bytes, the time the next four. Engine time counts
            // ten-thousandths of a second: 1.5 s is 1500 ms, stored as 15000.
            store<ISC_TIME>(p + 4, static_cast<ISC_TIME>(stamp->time().msecsSinceStartOfDay()) * 10u);
        }
    }
    // Second pass, reached only after every text has been converted.
    for (unsigned i = 0; i < count; ++i) {
        const Field& f = inputFields_[i];
        if (f.type != SQL_BLOB || params[i].isNull()) continue;
        unsigned char* p = buffer + f.offset;
        // An existing blob is passed on by its id, without copying its content.
        if (auto blobId = std::get_if<BlobId>(&params[i].storage()))
            store(p, blobQuad(*blobId));
        else
            store(p, writeBlob(session_, transaction, blobContent_[i]));
        // The content has been sent; dropping it keeps a statement held for reuse from holding a
        // large blob in memory.
        blobContent_[i] = QByteArray();
    }
}

namespace {

// The column that parameter `index` (from 0) of a statement of ours goes to,
// as far as its text shows it: "COL = ?" (SET and WHERE), or the matching
// item of "INSERT INTO T (A, B) VALUES (?, ?)". Empty when it does not show.
QString columnOfParameter(const QString& sql, unsigned index) {
    qsizetype at = -1;
    unsigned seen = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        // A doubled quote flips the flag twice and so leaves it as it was: in 'it''s ?' the
        // question mark is not counted.
        if (sql[i] == u'\'') quoted = !quoted;
        if (quoted || sql[i] != u'?') continue;
        if (seen++ == index) {
            at = i;
            break;
        }
    }
    if (at < 0) return {};
    // Anchored to the end of the text before the parameter: "WHERE ID = ?" gives ID, while "ID <=
    // ?" does not match.
    static const QRegularExpression assigned(QStringLiteral(R"(([A-Za-z_][A-Za-z0-9_$]*)\s*=\s*$)"));
    const QRegularExpressionMatch before = assigned.match(sql.left(at));
    if (before.hasMatch()) return before.captured(1).toUpper();
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+\S+\s*\(([^)]*)\)\s*VALUES\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch parts = insert.match(sql);
    // The parameter must lie inside the VALUES list that was matched, which ends at the first
    // closing parenthesis.
    if (!parts.hasMatch() || at < parts.capturedStart(2) || at >= parts.capturedEnd(2)) return {};
    const QStringList columns = parts.captured(1).split(u',');
    // Counts commas, not parameters: in VALUES (?, 0, ?) the second parameter has two commas
    // before it and belongs to the third column.
    const qsizetype item = sql.mid(parts.capturedStart(2), at - parts.capturedStart(2)).count(u',');
    return item < columns.size() ? columns[item].trimmed().toUpper() : QString();
}

}  // namespace

// Looks for the first text parameter that is longer than its column and names that text, the
// column if the SQL shows it, and the limit. When no parameter is too long by this measure, the
// general sentence at the end is returned.
QString Statement::tooLongTextMessage(const Params& params) const {
    Status st(session_.master);
    for (unsigned i = 0; i < params.size() && i < serverInput_->getCount(&st); ++i) {
        const auto text = std::get_if<QString>(&params[i].storage());
        const unsigned type = serverInput_->getType(&st, i) & ~1u;
        if (!text || (type != SQL_VARYING && type != SQL_TEXT)) continue;
        // The limit comes from the server's own description, not from input_, whose length may
        // have been raised to fit the value.
        const unsigned room = serverInput_->getLength(&st, i);
        if (static_cast<unsigned>(encodeWin1251(*text).size()) <= room) continue;
        const QString field = columnOfParameter(sql_, i);
        return QStringLiteral(
                   "Текст «%1» не помещается в поле%2: оно вмещает не больше %3 символов. "
                   "Ничего не сохранено; сократите текст.")
            .arg(text->size() > 40 ? text->left(40) + QStringLiteral("…") : *text,
                 field.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(field))
            .arg(room);
    }
    return QStringLiteral("Текст длиннее, чем помещается в поле базы данных. Ничего не сохранено; сократите текст.");
}

// Runs the statement and rewords two server errors for the user. Both new errors keep the codes,
// so hasCode still works for the caller.
Rows Statement::run(ITransaction* transaction, const Params& params, unsigned* affected) {
    try {
        return runTranslated(transaction, params, affected);
    } catch (const DbError& error) {
        // Lock conflicts, lost connections and encoding errors pass through untouched. Below,
        // isc_random is a general-purpose code, which is why the message text is checked along
        // with it.
        if (error.kind() != ErrorKind::General) throw;
        // The engine says only "string right truncation": say which text and
        // how much its field holds, then the engine's words.
        if (error.hasCode(isc_string_truncation))
            throw DbError(ErrorKind::General, tooLongTextMessage(params) + QLatin1Char('\n') + error.message(),
                          error.codes());
        // Another user deleted the row at the same moment as this statement
        // changed or deleted it.
        if (error.hasCode(isc_random) && error.message().contains(QLatin1String("cannot update erased record")))
            throw DbError(ErrorKind::General,
                          QStringLiteral("Эту запись в тот же момент удалил другой пользователь; действие не "
                                         "выполнено. Обновите список.\n") +
                              error.message(),
                          error.codes());
        throw;
    }
}

// Binds, runs and collects the rows. Engine exceptions leave as DbError, which run() relies on.
Rows Statement::runTranslated(ITransaction* transaction, const Params& params, unsigned* affected) {
    return translated(session_.util, [&] {
        bindInput(transaction, params);
        Status& st = runStatus_;
        std::vector<Row> rows;
        unsigned char* out = bytes(outputBuffer_);
        // Only a SELECT opens a cursor. It is read to the end here, and out is overwritten by each
        // fetch, so readRow must copy the values at once.
        if (statementType_ == isc_info_sql_stmt_select || statementType_ == isc_info_sql_stmt_select_for_upd) {
            IResultSet* cursor = statement_->openCursor(&st, transaction, input_, bytes(inputBuffer_), output_, 0);
            try {
                while (cursor->fetchNext(&st, out) == IStatus::RESULT_OK) rows.push_back(readRow(transaction, out));
                cursor->close(&st);
            } catch (...) {
                cursor->release();
                throw;
            }
        } else {
            // A statement such as INSERT ... RETURNING or EXECUTE PROCEDURE hands back its single
            // row through the output message. Without output columns both pointers must be null.
            const bool hasOutput = !outputFields_.empty();
            statement_->execute(&st, transaction, input_, bytes(inputBuffer_), hasOutput ? output_ : nullptr,
                                hasOutput ? out : nullptr);
            if (hasOutput) rows.push_back(readRow(transaction, out));
        }
        if (affected) *affected = static_cast<unsigned>(statement_->getAffectedRecords(&st));
        return Rows(columns_, std::move(rows));
    });
}

Row Statement::readRow(ITransaction* transaction, const unsigned char* buffer) const {
    std::vector<Value> values;
    values.reserve(outputFields_.size());
    for (const Field& f : outputFields_) values.push_back(readField(transaction, f, buffer));
    return Row(columns_, std::move(values));
}

// Turns one field of the output message into a Value, the reverse of what bindInput does; NULL
// becomes an empty Value.
Value Statement::readField(ITransaction* transaction, const Field& f, const unsigned char* buffer) const {
    if (load<short>(buffer + f.nullOffset) != 0) return {};
    const unsigned char* p = buffer + f.offset;
    // A negative scale means decimals: raw 1234 with scale -2 becomes Decimal{1234, 2}, that is
    // 12.34. Scale 0 gives a plain integer.
    auto number = [&](std::int64_t raw) -> Value {
        if (f.scale >= 0) return Value(static_cast<long long>(raw * scaleFactor(f.scale)));
        return Value(Decimal{raw, -f.scale});
    };
    auto text = [&](const char* data, qsizetype size) -> Value {
        // OCTETS marks binary data, which must not be decoded as text.
        if (f.charSet == kCharSetOctets) return Value(QByteArray(data, size));
        return Value(decodeWin1251(data, size));
    };
    switch (f.type) {
        case SQL_VARYING:
            return text(reinterpret_cast<const char*>(p + 2), load<unsigned short>(p));
        case SQL_TEXT:
            // A CHAR field has no length prefix; its full declared length is taken, padding
            // included.
            return text(reinterpret_cast<const char*>(p), f.length);
        case SQL_SHORT:
            return number(load<short>(p));
        case SQL_LONG:
            return number(load<ISC_LONG>(p));
        case SQL_INT64:
            return number(load<ISC_INT64>(p));
        case SQL_FLOAT:
            return Value(static_cast<double>(load<float>(p)));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return Value(load<double>(p));
        case SQL_BOOLEAN:
            // A boolean reaches callers as the integer 1 or 0.
            return Value(load<unsigned char>(p) ? 1 : 0);
        case SQL_TYPE_DATE:
            return Value(QDate::fromJulianDay(load<ISC_DATE>(p) + kJulianDayOfIscDateZero));
        case SQL_TYPE_TIME:
            // A time of day is returned as text: 01:30:00 arrives as 54,000,000 units, which is
            // 5,400,000 ms.
            return Value(QString(QTime::fromMSecsSinceStartOfDay(static_cast<int>(load<ISC_TIME>(p) / 10))
                                     .toString(QStringLiteral("hh:mm:ss"))));
        case SQL_TIMESTAMP:
            return Value(QDateTime(QDate::fromJulianDay(load<ISC_DATE>(p) + kJulianDayOfIscDateZero),
                                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(load<ISC_TIME>(p + 4) / 10))));
        case SQL_BLOB: {
            // With readBlobIds_ set, the caller gets the id and no content is fetched; otherwise
            // the whole blob is read now, within the run's transaction.
            if (readBlobIds_) return Value(blobIdOf(load<ISC_QUAD>(p)));
            const QByteArray data = readBlob(session_, transaction, load<ISC_QUAD>(p));
            // Only a text blob outside OCTETS is decoded; other blobs stay bytes.
            if (f.subType == isc_blob_text && f.charSet != kCharSetOctets) return Value(decodeWin1251(data));
            return Value(data);
        }
        default:
            return {};
    }
}

}  // namespace vdm::db
