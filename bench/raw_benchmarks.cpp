// The raw limits that our figures compare with, through the bare client API:
// 10,000 schedule rows inserted by one prepared statement in one transaction
// from one message buffer holding texts already in Windows-1251, and the same
// rows read back by one statement into one buffer. Whatever our data layer
// adds (conversions, values, rows) shows in the ratios.

#include "bench/Bench.h"

#include "bench/RawFirebird.h"
#include "common/db/DbError.h"
#include "common/db/Win1251.h"

#include <ibase.h>

#include <QElapsedTimer>

#include <charconv>
#include <cstring>

using namespace Firebird;

namespace vdm::bench {
namespace {

const char kInsertRow[] =
    "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO) VALUES (?, ?, ?, ?, ?, ?)";
const char kReadRows[] = "SELECT * FROM OTP_GRAF_STR WHERE DOCH_ID=?";

// The rows' texts, in Windows-1251 once and for all.
struct RowTexts {
    QByteArray department = db::encodeWin1251(QStringLiteral("Отдел кадров"));
    QByteArray position = db::encodeWin1251(QStringLiteral("Специалист по кадрам"));
    QByteArray namePrefix = db::encodeWin1251(QStringLiteral("Сотрудникова Мария Ивановна "));
};

const RowTexts& rowTexts() {
    static const RowTexts texts;
    return texts;
}

// Inserts the kScheduleRows rows of a schedule; returns the milliseconds from
// the start of the transaction to its commit.
double insertRows(RawAttachment& attachment, int scheduleId) {
    const RowTexts& texts = rowTexts();
    QElapsedTimer timer;
    timer.start();
    ITransaction* transaction = attachment.startWriteTransaction();
    inTransaction(attachment, transaction, [&] {
        ThrowStatusWrapper* st = attachment.status();
        IStatement* insert = prepare(attachment, transaction, kInsertRow);
        IMessageMetadata* input = insert->getInputMetadata(st);
        RawMessage row(input, st);
        row.setText(3, texts.department.constData(), static_cast<unsigned>(texts.department.size()));
        row.setText(4, texts.position.constData(), static_cast<unsigned>(texts.position.size()));
        row.setInt(0, scheduleId);
        char name[256];
        std::memcpy(name, texts.namePrefix.constData(), static_cast<size_t>(texts.namePrefix.size()));
        for (int i = 0; i < kScheduleRows; ++i) {
            row.setInt(1, 1000 + i % 500);
            row.setInt(2, 5000 + i);
            char* end = std::to_chars(name + texts.namePrefix.size(), name + sizeof name, i).ptr;
            row.setText(5, name, static_cast<unsigned>(end - name));
            insert->execute(st, transaction, input, row.data(), nullptr, nullptr);
        }
        input->release();
        insert->free(st);
    });
    return timer.nsecsElapsed() / 1e6;
}

// Reads the rows of schedule 1 in `transaction`; returns the milliseconds
// from preparing the statement to the cursor's end.
double readRows(RawAttachment& attachment, ITransaction* transaction) {
    ThrowStatusWrapper* st = attachment.status();
    QElapsedTimer timer;
    timer.start();
    int count = 0;
    unsigned long long textBytes = 0;
    attachment.checked([&] {
        IStatement* select = prepare(attachment, transaction, kReadRows);
        IMessageMetadata* input = select->getInputMetadata(st);
        IMessageMetadata* output = select->getOutputMetadata(st);
        RawMessage key(input, st);
        key.setInt(0, 1);
        RawMessage row(output, st);
        IResultSet* cursor = select->openCursor(st, transaction, input, key.data(), output, 0);
        while (cursor->fetchNext(st, row.data()) == IStatus::RESULT_OK) {
            ++count;
            textBytes += row.textLength(6);  // FIO: the row has really arrived
        }
        cursor->close(st);
        output->release();
        input->release();
        select->free(st);
    });
    const double ms = timer.nsecsElapsed() / 1e6;
    if (count != kScheduleRows || textBytes == 0)
        throw db::DbError(db::ErrorKind::General,
                          QStringLiteral("raw_read: %1 rows instead of %2").arg(count).arg(kScheduleRows));
    return ms;
}

}  // namespace

db::ConnectionSettings scheduleRowsDatabase(Context& context) {
    return context.sharedDatabase(QStringLiteral("schedule_rows"), [](const db::ConnectionSettings& settings) {
        RawAttachment attachment(settings);
        insertRows(attachment, 1);
    });
}

double rawInsert(Context& context) {
    RawAttachment attachment(organisationDatabase(context));
    return context.timeWarm(QStringLiteral("raw_insert"),
                            [&] { return insertRows(attachment, context.newScheduleId()); });
}

double rawRead(Context& context) {
    RawAttachment attachment(scheduleRowsDatabase(context));
    // Like the data layer's read transaction, one for the whole figure.
    ITransaction* transaction = attachment.startReadTransaction();
    double ms = 0;
    inTransaction(attachment, transaction, [&] {
        ms = context.timeWarm(QStringLiteral("raw_read"), [&] { return readRows(attachment, transaction); });
    });
    return ms;
}

}  // namespace vdm::bench
