// The Firebird data layer against a real embedded database made from our schema.

#include "tests/support/TestDatabase.h"

#include "common/db/DbError.h"
#include "common/db/SqlScript.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

using namespace vdm;
using namespace vdm::db;
using vdm::test::TestDatabase;

namespace {

// Sends values and statements through execute, change and query, then compares what comes back, or
// checks which DbError stopped the work. Tests that write rows build a TestDatabase of their own,
// so fixed IDs such as 1 can be used again without clashing. Where a refusal is tested inside a
// change unit, a good insert goes first, and a count of zero afterwards then proves a rollback.
// Tests about two users open a second Database on the same settings. The count helper joins the
// table name into the SQL because a parameter cannot stand for a table name.
int countRows(Database& db, const QString& table) {
    return db.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().at(0).toInt();
}

}  // namespace

// The list holds both an empty text and a NULL. Comparing isNull beside toString keeps the two
// apart, since reading either as text may give the same empty string.
TEST(Text, RoundTripsUnchanged) {
    TestDatabase t;
    const std::vector<Value> cases = {
        Value(QStringLiteral("ООО 'Ромашка'")),
        Value(QStringLiteral("Иванов Иван Иванович, ёЁ, №, «кавычки» — тире")),
        Value(QString(1000, QChar(0x0416))),  // 1,000 × "Ж"
        Value(QString()),
        Value(),
    };
    int id = 0;
    for (const Value& text : cases) {
        SCOPED_TRACE(text.toString().left(40).toStdString());
        ++id;
        t.db().execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, ORG_NAME) VALUES (?, 1, ?)"), {id, text});
        // The statement names the column in capitals and the lookup asks for it in small letters,
        // so this line also relies on column names being matched without regard to case.
        const Value back =
            t.db().query(QStringLiteral("SELECT ORG_NAME FROM OTP_GRAF_H WHERE ID=?"), {id}).first()[u"org_name"];
        EXPECT_EQ(back.isNull(), text.isNull());
        EXPECT_EQ(back.toString(), text.toString());
    }
}

TEST(Text, CharacterOutsideWin1251IsRefusedAndNothingIsWritten) {
    TestDatabase t;
    // The two samples differ in shape: 中 is one UTF-16 unit, while the emoji is a surrogate pair
    // of two.
    for (const QString& bad : {QStringLiteral("Заметка 中"), QStringLiteral("Смайл \U0001F600")}) {
        try {
            t.db().change([&](WriteUnit& unit) {
                unit.execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_NAME) VALUES (1, 'first')"));
                unit.execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_NAME) VALUES (2, ?)"), {bad});
            });
            // FAIL returns from the test at once, so the second sample is not tried after a
            // failure here. Tests that use ADD_FAILURE instead go on to their next case.
            FAIL() << "a character outside Windows-1251 was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Encoding);
            // The text looked for is whatever follows the last space of the sample. For the emoji
            // that is both halves of the pair, so a message quoting one half would not pass.
            EXPECT_TRUE(e.message().contains(bad.mid(bad.lastIndexOf(QLatin1Char(' ')) + 1)))
                << e.message().toStdString();
        }
        EXPECT_EQ(countRows(t.db(), QStringLiteral("OTP_GRAF_H")), 0);
    }
}

TEST(Text, TooLongForAnyTextFieldIsRefusedAndNothingIsWritten) {
    // A text field holds at most 32,765 bytes; a longer value must neither be
    // cut (its length would wrap at 65,536) nor reach the server.
    TestDatabase t;
    struct Case {
        const char* what;
        QString sql;
        int length;
        // Counted from 1, because the message is expected to number parameters that way; the
        // vector index is one less.
        int textParameter;
    };
    // Ж takes one byte in Windows-1251, so these character counts are byte counts too. 65,540 less
    // 65,536 leaves 4, 65,536 leaves 0, and 32,766 is a single byte over the limit without any
    // wrapping, so a check of the wrapped length alone would not pass the table.
    const Case cases[] = {
        {"insert, wraps to 4", QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_NAME) VALUES (?, ?)"), 65540, 2},
        {"insert, wraps to 0", QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_NAME) VALUES (?, ?)"), 65536, 2},
        {"insert, over the limit", QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_NAME) VALUES (?, ?)"), 32766, 2},
        {"update", QStringLiteral("UPDATE OTP_GRAF_H SET ORG_NAME = ? WHERE ID = ?"), 65540, 1},
        {"comparison", QStringLiteral("DELETE FROM OTP_GRAF_H WHERE ORG_NAME = ? OR ID = ?"), 65536, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both places start as the number 2 and the text then replaces one of them, so the other
        // is the ID whatever the order. The insert gets {2, text}, the update {text, 2}.
        Params params{2, 2};
        params[c.textParameter - 1] = QString(c.length, QChar(0x0416));
        try {
            t.db().change([&](WriteUnit& unit) {
                unit.execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_NAME) VALUES (1, '')"));
                unit.execute(c.sql, params);
            });
            ADD_FAILURE() << "a text of " << c.length << " characters was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::General);
            const QString& message = e.message();
            // The message has to lead to the culprit by three facts: the parameter's number, the
            // full length of the text and the statement itself. The length must be the real one,
            // 65540, and not the wrapped 4.
            EXPECT_TRUE(message.contains(QStringLiteral("№ %1").arg(c.textParameter))) << message.toStdString();
            EXPECT_TRUE(message.contains(QString::number(c.length))) << message.toStdString();
            EXPECT_TRUE(message.contains(c.sql)) << message.toStdString();
        }
        EXPECT_EQ(countRows(t.db(), QStringLiteral("OTP_GRAF_H")), 0);
    }
    // The longest text a field can hold still goes through whole.
    const QString longest(32765, QChar(0x0416));
    // The cast over the one-row table RDB$DATABASE sends the text to the server and back without
    // storing it, so no column's own width gets in the way of the 32,765 limit.
    EXPECT_EQ(t.db()
                  .query(QStringLiteral("SELECT CAST(? AS VARCHAR(32765)) FROM RDB$DATABASE"), {longest})
                  .first()
                  .at(0)
                  .toString(),
              longest);
}

TEST(Text, LongerThanItsColumnSaysWhichTextAndHowMuchTheFieldHolds) {
    // The engine says only "string right truncation"; the message says which
    // text did not fit and how many characters its field takes, then the
    // engine's own words. Nothing is written.
    TestDatabase t;
    // This row has a code and a NULL SPR_VALUE. The reads at the end use both: after the refused
    // update the code must still be "код" and the value still NULL, although the "ок" sent for it
    // would have fitted.
    t.fill(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_CODE) VALUES (1, 53, 'код')"));
    struct Case {
        const char* what;
        QString sql;
        Params params;
    };
    const QString tooLong = QStringLiteral("Ж") + QString(50, u'щ');  // 51 characters into VARCHAR(50)
    // The long text is parameter 2 in the update and parameter 3 in the insert, and the columns
    // are named in different ways in the two statements. A message that took the column from a
    // fixed place would name the wrong one in one of the cases.
    const Case cases[] = {
        {"update",
         QStringLiteral("UPDATE SPR SET SPR_VALUE=?, SPR_CODE=? WHERE ID=?"),
         {QStringLiteral("ок"), tooLong, 1}},
        {"insert", QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_CODE) VALUES (?, ?, ?)"), {2, 53, tooLong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            t.db().execute(c.sql, c.params);
            ADD_FAILURE() << "a text longer than its column was taken";
        } catch (const DbError& e) {
            const QString& message = e.message();
            EXPECT_TRUE(message.contains(QStringLiteral("не больше 50 символов"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("SPR_CODE"))) << message.toStdString();
            // The message must quote the beginning of the refused text, so that a clerk who filled
            // in several fields can tell which one is meant.
            EXPECT_TRUE(message.contains(QStringLiteral("Жщщ"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("string right truncation"))) << message.toStdString();
        }
    }
    const Rows rows = t.db().query(QStringLiteral("SELECT ID, SPR_VALUE, SPR_CODE FROM SPR ORDER BY ID"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first()[u"SPR_VALUE"].isNull());
    EXPECT_EQ(rows.first()[u"SPR_CODE"].toString(), QStringLiteral("код"));
}

TEST(Changes, TwoUsersDeletingOneRowAtOnceHearItInPlainWords) {
    // Two attachments delete the same rows at the same time; the engine
    // answers the one that comes second with "cannot update erased record"
    // (or, while the first delete is not yet committed, with a lock conflict,
    // which has its own plain words). That race is not forced, so the rows go
    // round until it has happened.
    TestDatabase t;
    // A second attachment to the same database file, so that the two deletes come from separate
    // transactions as they would with two users.
    db::Database other(t.settings());
    int explained = 0;
    QStringList unexplained;
    // The loop ends with the first round in which the erased-record message was seen, or after 20
    // rounds. Each round fills the table again, which works because the round before must have
    // left it empty.
    for (int round = 0; round < 20 && explained == 0; ++round) {
        t.db().change([&](WriteUnit& unit) {
            for (int id = 1; id <= 300; ++id)
                unit.execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT) VALUES (?, 53)"), {id});
        });
        // Guards explained and unexplained, which both threads write. The reads after join need no
        // lock, since the other thread has ended by then.
        std::mutex found;
        // Every DELETE is an execute of its own and its error is caught inside the loop, so losing
        // one row to the other user does not stop the run through the remaining IDs. A round
        // therefore gives up to 300 chances for the two to meet.
        const auto deleteAll = [&](Database& db) {
            for (int id = 1; id <= 300; ++id) {
                try {
                    db.execute(QStringLiteral("DELETE FROM SPR WHERE ID=?"), {id});
                } catch (const DbError& e) {
                    const std::lock_guard lock(found);
                    if (e.message().startsWith(
                            QStringLiteral("Эту запись в тот же момент удалил другой пользователь")) &&
                        e.message().contains(QStringLiteral("cannot update erased record")))
                        ++explained;
                    else if (!e.message().startsWith(QStringLiteral("Эти данные сейчас изменяет другой пользователь")))
                        unexplained << e.message();  // the other one's uncommitted delete is a lock, said as one
                }
            }
        };
        // One attachment per thread: the new thread works on t.db() and this one on other. The
        // join has to come before the count below, which uses t.db() again.
        std::thread first([&] { deleteAll(t.db()); });
        deleteAll(other);
        first.join();
        EXPECT_EQ(countRows(t.db(), QStringLiteral("SPR")), 0);
    }
    // Without this check a run in which the two never met would pass while showing nothing about
    // the message.
    EXPECT_GT(explained, 0);
    EXPECT_TRUE(unexplained.isEmpty()) << unexplained.join(u'\n').toStdString();
}

TEST(Values, NumbersDatesAndNullsRoundTrip) {
    TestDatabase t;
    const QDate planned(2026, 3, 5);
    // Two ways to send no value are used: Value() for the number and an invalid QDate for
    // FAKT_DATE. Both must arrive as NULL; DAY_OSN and FAKT_DATE are checked for that below.
    t.db().execute(QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, COUNT_DAY, DAY_OSN, PLAN_DATE, FAKT_DATE, "
                                  "COMMENT) VALUES (?, ?, ?, ?, ?, ?)"),
                   {7, 28, Value(), planned, Value(QDate()), QStringLiteral("Перенос на май")});
    const Row row = t.db().query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {7}).first();
    EXPECT_EQ(row[u"COUNT_DAY"].toInt(), 28);
    EXPECT_TRUE(row.isNull(u"DAY_OSN"));
    EXPECT_EQ(row[u"PLAN_DATE"].toDate(), planned);
    EXPECT_EQ(row[u"PLAN_DATE"].toString(), QStringLiteral("05.03.2026"));
    EXPECT_TRUE(row.isNull(u"FAKT_DATE"));
    EXPECT_EQ(row[u"COMMENT"].toString(), QStringLiteral("Перенос на май"));

    // A Decimal is a whole number and a count of decimal places, so {12345, 2} stands for 123.45.
    // It is read back both as text, where the digits must be exact, and as a double.
    t.db().execute(QStringLiteral("INSERT INTO ORGS (ID, RAION_COFF, N1_SUMM) VALUES (?, ?, ?)"),
                   {5, Decimal{12345, 2}, Value()});
    const Row org = t.db().query(QStringLiteral("SELECT RAION_COFF, N1_SUMM FROM ORGS WHERE ID=5")).first();
    EXPECT_EQ(org[u"RAION_COFF"].toString(), QStringLiteral("123.45"));
    EXPECT_DOUBLE_EQ(org[u"RAION_COFF"].toDouble(), 123.45);
    EXPECT_TRUE(org.isNull(u"N1_SUMM"));
    // An unknown column throws instead of reading as NULL, so a misspelt name cannot pass for an
    // empty field.
    EXPECT_THROW(org[u"NO_SUCH_COLUMN"], DbError);
}

// One prepared statement run with values of every kind, row after row, the
// kinds changing from one row to the next (NULLs, texts of other lengths,
// numbers into text columns and text into number columns): each comes back as
// it went in.
TEST(Values, EveryKindRoundTripsThroughOnePreparedStatement) {
    TestDatabase t;
    // A table made for this test alone, with one column for each kind of value. The order of the
    // nine columns after ID is the order of the values in every case below.
    t.fill(
        QStringLiteral("CREATE TABLE KINDS (ID INTEGER, TXT VARCHAR(100), BIG BIGINT, NUM NUMERIC(18, 4), "
                       "DBL DOUBLE PRECISION, D DATE, TS TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, "
                       "BIN BLOB SUB_TYPE BINARY, OCTETS VARCHAR(8) CHARACTER SET OCTETS)"));
    // The letters from А to я are contiguous in Unicode, but Ё and ё lie outside that range and
    // have to be added by hand, along with signs that Windows-1251 also holds.
    QString alphabet;
    for (char16_t c = u'А'; c <= u'я'; ++c) alphabet += QChar(c);
    alphabet += QStringLiteral("Ёё№«»—–…€");
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // The length is given because the text starts with a zero byte; without it the array would end
    // before its first byte.
    const QByteArray zeros("\0\1\0", 3);
    const QDateTime stamp(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    struct Case {
        const char* what;
        Params sent;
        // Filled where the column changes the form of a value. Decimal{12345, 2} in a column with
        // four places returns as {1234500, 4}, the text "7.5" as {75000, 4}, and "текст" sent to
        // the binary blob as its five Windows-1251 bytes.
        Params stored;  // as read back; the same as sent when empty
    };
    const Case cases[] = {
        {"Cyrillic and the far ends",
         {alphabet, std::numeric_limits<qint64>::max(), Decimal{999999999999994321LL, 4}, -1.5e300, QDate(9999, 12, 31),
          stamp, QString(100000, QChar(u'ж')), everyByte, zeros},
         {}},
        {"all NULL", {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()}, {}},
        {"empty texts and the near ends",
         {QString(), std::numeric_limits<qint64>::min(), Decimal{-1, 4}, 0.0, QDate(1858, 11, 17),
          QDateTime(QDate(1, 1, 1), QTime(0, 0)), QString(), QByteArray(), QByteArray()},
         {}},
        {"one letter, then NULLs between values",
         {QStringLiteral("Ж"), Value(), Decimal{12345, 2}, Value(), QDate(1, 1, 1), Value(), QStringLiteral("ё"),
          Value(), QByteArray("a")},
         {QStringLiteral("Ж"), Value(), Decimal{1234500, 4}, Value(), QDate(1, 1, 1), Value(), QStringLiteral("ё"),
          Value(), QByteArray("a")}},
        {"other kinds than the columns'",
         {12345, QStringLiteral(" 42 "), QStringLiteral("7.5"), 3, QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
          QDate(2026, 3, 5), QStringLiteral("77"), QStringLiteral("текст"), Value()},
         {QStringLiteral("12345"), 42, Decimal{75000, 4}, 3.0, QDate(2026, 3, 5),
          QDateTime(QDate(2026, 3, 5), QTime(0, 0)), QStringLiteral("77"), QByteArray("\xF2\xE5\xEA\xF1\xF2"),
          Value()}},
        {"a text as long as its column", {QString(100, QChar(u'ю'))}, {}},
    };
    t.db().change([&](WriteUnit& unit) {
        // Prepared once and executed for every case, so the buffers of one row are followed by a
        // row of other kinds and lengths. A NULL mark or a length left over from the row before
        // would show up as a wrong value.
        PreparedStatement insert =
            unit.prepare(QStringLiteral("INSERT INTO KINDS (ID, TXT, BIG, NUM, DBL, D, TS, MEMO, BIN, OCTETS) VALUES "
                                        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        int id = 0;
        for (const Case& c : cases) {
            Params params{++id};
            params.insert(params.end(), c.sent.begin(), c.sent.end());
            // Ten is the ID and the nine columns. The last case gives one value only, and resizing
            // fills the other eight with empty Values, which are sent as NULL.
            params.resize(10);
            insert.execute(params);
        }
    });
    // ID is read last, so that columns 0 to 8 line up with the values of a case. There is no ORDER
    // BY, so the ID, and not the row's position, finds the case: ID 1 belongs to cases[0].
    const Rows rows =
        t.db().query(QStringLiteral("SELECT TXT, BIG, NUM, DBL, D, TS, MEMO, BIN, OCTETS, ID FROM KINDS"));
    ASSERT_EQ(rows.size(), static_cast<int>(std::size(cases)));
    for (const Row& row : rows) {
        const Case& c = cases[row.at(9).toInt() - 1];
        SCOPED_TRACE(c.what);
        Params stored = c.stored.empty() ? c.sent : c.stored;
        stored.resize(9);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(rows.columnNames()[i].toStdString());
            EXPECT_EQ(row.at(i), stored[static_cast<size_t>(i)]) << row.at(i).toString().left(40).toStdString();
        }
    }
}

TEST(Changes, CommittedChangeIsSeenAtOnceByBothAttachments) {
    TestDatabase t;
    Database second(t.settings());
    // Both attachments have read before the change: their long-lived read
    // transactions must still see it.
    EXPECT_EQ(countRows(t.db(), QStringLiteral("SPR")), 0);
    EXPECT_EQ(countRows(second, QStringLiteral("SPR")), 0);

    // A plain execute with no commit asked for by the caller. The second attachment can see the
    // row only if execute has committed before it returns.
    t.db().execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (1, 53, ?)"),
                   {QStringLiteral("Беседа")});

    EXPECT_EQ(countRows(t.db(), QStringLiteral("SPR")), 1);
    EXPECT_EQ(second.query(QStringLiteral("SELECT SPR_VALUE FROM SPR")).first().at(0).toString(),
              QStringLiteral("Беседа"));
}

TEST(Changes, FailingStatementUndoesTheWholeUnit) {
    TestDatabase t;
    // A unit can be broken off by a failing statement or by the caller's own exception. In both
    // cases change must undo the insert before it and pass the exception on with its type
    // unchanged: DbError here, std::runtime_error below.
    EXPECT_THROW(t.db().change([](WriteUnit& unit) {
        unit.execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (1, 28, 'kept?')"));
        unit.execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE (ID) VALUES (1)"));
    }),
                 DbError);
    EXPECT_THROW(t.db().change([](WriteUnit& unit) {
        unit.execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (2, 28, 'kept?')"));
        throw std::runtime_error("the window's own check failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(countRows(t.db(), QStringLiteral("SPR")), 0);

    // The attachment stays usable after a rolled-back unit.
    t.db().execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (3, 28, 'ok')"));
    EXPECT_EQ(countRows(t.db(), QStringLiteral("SPR")), 1);
}

TEST(Changes, ServerErrorCarriesTheServersText) {
    TestDatabase t;
    try {
        // 60 letters are ten more than SPR_CODE holds. The engine's own word must survive in the
        // message, and the error counts as General, not as an encoding fault.
        t.db().execute(QStringLiteral("INSERT INTO SPR (ID, SPR_CODE) VALUES (1, ?)"), {QString(60, QLatin1Char('x'))});
        FAIL() << "an over-long value was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::General);
        EXPECT_TRUE(e.message().contains(QStringLiteral("truncation"))) << e.message().toStdString();
    }
}

// The first writer changes a row and holds its transaction open while the second tries the same
// row. Whether the second succeeds depends on which ends first, the holding time or its own lock
// time-out.
TEST(Locks, SecondWriterWaitsThenSucceedsOrFailsClearly) {
    TestDatabase t;
    t.db().execute(QStringLiteral("INSERT INTO SPR (ID, CONTEXT, SPR_VALUE) VALUES (1, 28, 'start')"));

    struct Case {
        // In seconds, while the holding time below is in milliseconds.
        int lockTimeout;
        int holdMs;
        bool mustFail;
    };
    // With 10 s against 300 ms the lock is released long before the time-out. With 1 s against
    // 2,500 ms the wait runs out about 1.5 s before the first writer commits. The margins are wide
    // so that a slow machine does not change the outcome.
    for (const Case c : {Case{10, 300, false}, Case{1, 2500, true}}) {
        SCOPED_TRACE(c.lockTimeout);
        ConnectionSettings otherSettings = t.settings();
        otherSettings.lockTimeoutSeconds = c.lockTimeout;
        Database other(otherSettings);
        // Atomic because it is read while the other thread still runs. otherError is a plain
        // variable and is therefore read only after the join.
        std::atomic<bool> otherDone{false};
        std::optional<DbError> otherError;
        std::thread writer;
        t.db().change([&](WriteUnit& unit) {
            unit.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE='first' WHERE ID=1"));
            // The thread starts after the update above, so the row is already held when the second
            // writer reaches it. Started earlier, it might win the row itself.
            writer = std::thread([&] {
                try {
                    other.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE='second' WHERE ID=1"));
                } catch (const DbError& e) {
                    otherError = e;
                }
                otherDone = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(c.holdMs));
            // Checked only where the second writer should still be waiting; in the other case it
            // has already given up by this time.
            if (!c.mustFail) {
                EXPECT_FALSE(otherDone) << "the second writer did not wait for the first";
            }
        });
        // The join has to stay outside change. Inside, the first writer would wait for the second
        // while holding the lock the second waits for, and even the patient case would end in a
        // time-out.
        writer.join();
        const QString value =
            t.db().query(QStringLiteral("SELECT SPR_VALUE FROM SPR WHERE ID=1")).first().at(0).toString();
        if (otherError) {
            EXPECT_EQ(otherError->kind(), ErrorKind::LockConflict) << otherError->message().toStdString();
            EXPECT_EQ(value, QStringLiteral("first"));
        } else {
            EXPECT_FALSE(c.mustFail) << "the second writer neither waited out its time-out nor failed";
            EXPECT_EQ(value, QStringLiteral("second"));
        }
        if (c.mustFail) {
            EXPECT_TRUE(otherError.has_value()) << "the time-out passed without an error";
        }
    }
}

TEST(Keys, ProceduresReturnIncreasingKeys) {
    TestDatabase t;
    for (const char* procedure : {"SP_GEN_OTP_GRAF_H_ID", "SP_GEN_ORGS_ID", "SP_GEN__ID", "SP_GEN_ORG_FILES_ID",
                                  "SP_GEN_SPR_ID", "SP_GEN_HIST_FILE_ID"}) {
        SCOPED_TRACE(procedure);
        const int first = t.db().newKey(QString::fromLatin1(procedure));
        const int second = t.db().newKey(QString::fromLatin1(procedure));
        EXPECT_GT(first, 0);
        EXPECT_GT(second, first);
    }
    // A text that is more than a procedure's name must end in a DbError.
    EXPECT_THROW(t.db().newKey(QStringLiteral("SP_GEN_ORGS_ID; DELETE FROM ORGS")), DbError);
}

TEST(Keys, PlainInsertGetsItsKeyFromTheDatabase) {
    TestDatabase t;
    t.fill(QStringLiteral("INSERT INTO ORGS (ID, SMALL_NAME) VALUES (1, 'Org')"));
    const QStringList inserts = {
        QStringLiteral("INSERT INTO OTP_GRAF_STR (DOCH_ID, FIO) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO HIST_AGENTS (AGENT_ID, OPISANIE) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO ORG_CHECK_LIST (ORG_ID, FIO) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO DOC_LIST_OZNAKOM (ORG_ID, NAME_DOC) VALUES (1, 'A')"),
    };
    for (const QString& insert : inserts) {
        SCOPED_TRACE(insert.toStdString());
        // Takes the third word of the statement, OTP_GRAF_STR for the first one, so these inserts
        // have to keep single spaces and the table name in third place.
        const QString table = insert.section(QLatin1Char(' '), 2, 2);
        // The same statement twice and without an ID: the two rows differ only in the key the
        // database gives them, and the later one must have the larger.
        t.db().execute(insert);
        t.db().execute(insert);
        const Rows ids = t.db().query(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" ORDER BY ID"));
        ASSERT_EQ(ids.size(), 2);
        EXPECT_FALSE(ids[0].at(0).isNull());
        EXPECT_GT(ids[1].at(0).toInt(), ids[0].at(0).toInt());
    }
}

TEST(Blobs, FiveMegabytesRoundTripByteForByte) {
    TestDatabase t;
    QByteArray data(5 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    // Fills the array as 1,310,720 numbers of four bytes, which covers the 5 MB exactly. The fixed
    // seed gives the same bytes on every run, so a failure can be repeated.
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
    const int id = t.db().newKey(QStringLiteral("SP_GEN_HIST_FILE_ID"));
    t.db().execute(QStringLiteral("INSERT INTO HIST_FILE (ID, HIST_ID, FILENAME, OUT_FILE) VALUES (?, 0, ?, ?)"),
                   {id, QStringLiteral("скан.pdf"), data});
    const Row row = t.db().query(QStringLiteral("SELECT FILENAME, OUT_FILE FROM HIST_FILE WHERE ID=?"), {id}).first();
    EXPECT_EQ(row[u"FILENAME"].toString(), QStringLiteral("скан.pdf"));
    // Compared inside EXPECT_TRUE so that a mismatch does not print five megabytes of bytes.
    EXPECT_TRUE(row[u"OUT_FILE"].toBytes() == data);

    // A text blob holds Windows-1251 text like any text column.
    const QString note =
        QStringLiteral("Заработная плата выплачивается 2 раза в месяц: ") + QString(70000, QChar(0x044F));
    t.db().execute(QStringLiteral("INSERT INTO ORGS (ID, ZP_COMMENT) VALUES (1, ?)"), {note});
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT ZP_COMMENT FROM ORGS WHERE ID=1")).first().at(0).toString(), note);
    // The same length that is refused for a text column above. A blob has to take it whole: a
    // length kept in 16 bits would leave 4 characters.
    const QString exactlyWrapping(65540, QChar(0x0416));
    t.db().execute(QStringLiteral("UPDATE ORGS SET ZP_DATE = ? WHERE ID=1"), {exactlyWrapping});
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT ZP_DATE FROM ORGS WHERE ID=1")).first().at(0).toString(),
              exactlyWrapping);
}

TEST(Connection, BadPathGivesTheClientLibrarysError) {
    QTemporaryDir dir;
    // Three failures of different origin: a file that is not there, a directory in place of a
    // file, and a host that cannot be found, since names under .invalid are reserved and do not
    // resolve.
    for (const QString& path :
         {dir.path() + QStringLiteral("/missing.fdb"), dir.path(), QStringLiteral("nohost.invalid:/no/such.fdb")}) {
        SCOPED_TRACE(path.toStdString());
        ConnectionSettings settings;
        settings.database = path;
        try {
            Database db(settings);
            FAIL() << "connected to " << path.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::Connection);
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            // A line break parts the module's own words from the client library's text, so at
            // least one shows that the second part is there.
            EXPECT_GT(e.message().count(QLatin1Char('\n')), 0) << "no client text: " << e.message().toStdString();
            EXPECT_FALSE(e.codes().empty());
        }
    }
}

TEST(Connection, DropDeletesTheDatabaseNobodyIsAttachedTo) {
    TestDatabase t;
    // Called without using its result, so that an attachment exists when the first drop is tried.
    // The later drop works only after t.close() has let it go.
    t.db();
    EXPECT_THROW(Database::drop(t.settings()), DbError);  // still attached
    EXPECT_TRUE(QFile::exists(t.path()));
    t.close();
    Database::drop(t.settings());
    EXPECT_FALSE(QFile::exists(t.path()));
    try {
        // The file is gone by now. A second drop must report a connection error naming the path
        // and not pass silently.
        Database::drop(t.settings());
        ADD_FAILURE() << "a missing database was dropped";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Connection);
        EXPECT_TRUE(e.message().contains(t.path())) << e.message().toStdString();
    }
}

TEST(Connection, NewDatabaseKeepsForcedWritesUnlessToldOtherwise) {
    QTemporaryDir dir;
    for (const bool forcedWrites : {true, false}) {
        SCOPED_TRACE(forcedWrites);
        ConnectionSettings settings;
        // The flag becomes part of the name, forced-1.fdb and forced-0.fdb, so the second create
        // does not meet the first file.
        settings.database = dir.path() + QStringLiteral("/forced-%1.fdb").arg(forcedWrites);
        settings.forcedWrites = forcedWrites;
        Database::create(settings);
        Database db(settings);
        // Asks the engine itself through its monitoring table, over a new attachment, so the
        // setting is read from the database and not from the settings object.
        EXPECT_EQ(db.query(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).first().at(0).toInt(),
                  forcedWrites ? 1 : 0);
    }
}

TEST(SqlScript, SplitsStatementsAsIsqlDoes) {
    const QString script = QStringLiteral(
        "SET SQL DIALECT 3;\n"
        "-- a comment; with a semicolon\n"
        "CREATE TABLE T (A VARCHAR(10)); /* block; comment */\n"
        "INSERT INTO T VALUES ('a;b''c');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P RETURNS (ID INTEGER) AS BEGIN ID = 1; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "SELECT \"x;y\" FROM T;");
    const QStringList statements = db::splitSqlScript(script);
    // SET SQL DIALECT, both SET TERM lines and COMMIT are taken out, which leaves four statements.
    // Semicolons in comments, in quoted text, in quoted names and in the procedure body must not
    // split anything, and the terminator itself is cut off.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE T (A VARCHAR(10))"));
    EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO T VALUES ('a;b''c')"));
    EXPECT_EQ(statements[2], QStringLiteral("CREATE PROCEDURE P RETURNS (ID INTEGER) AS BEGIN ID = 1; END"));
    EXPECT_EQ(statements[3], QStringLiteral("SELECT \"x;y\" FROM T"));
}
