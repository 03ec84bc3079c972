// The save rule every editor shares: only the columns the user changed are
// written; a save is refused only when another user changed one of those same
// columns since the editor loaded the record; the refusal keeps the user's
// values so that a second save writes them on purpose.

#include "tests/support/TestDatabase.h"

#include "common/data/SaveRule.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vdm;
using data::EditedField;
using data::SaveStatus;
using vdm::test::TestDatabase;

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// The three kinds of field an editor has, each with the value another user
// stores and the value "we" type.
struct Column {
    const char* name;
    const char* caption;
    db::Value theirs;
    db::Value ours;
};

const std::vector<Column>& columns() {
    static const std::vector<Column> c = {
        {"COUNT_DAY", "Количество дней отпуска", 21, 28},
        {"PLAN_DATE", "Запланированная дата", db::Value(), QDate(2026, 8, 3)},  // the other user empties the date
        {"COMMENT", "Примечание", QStringLiteral("от А"), QStringLiteral("от Б")},
    };
    return c;
}

const db::Value kLoaded[] = {14, QDate(2026, 7, 1), db::Value()};

void fillRow(TestDatabase& t) {
    t.fill(
        QStringLiteral("INSERT INTO OTP_GRAF_STR (ID, DOCH_ID, COUNT_DAY, PLAN_DATE) VALUES (1, 1, 14, '2026-07-01')"));
}

QList<EditedField> asLoaded() {
    QList<EditedField> fields;
    for (size_t i = 0; i < columns().size(); ++i) {
        const Column& c = columns()[i];
        fields.append({QString::fromLatin1(c.name), QString::fromUtf8(c.caption), kLoaded[i], kLoaded[i]});
    }
    return fields;
}

db::Value stored(TestDatabase& t, const char* column) {
    return t.db()
        .query(QStringLiteral("SELECT %1 FROM OTP_GRAF_STR WHERE ID=1").arg(QString::fromLatin1(column)))
        .first()
        .at(0);
}

void storeAsOtherUser(db::Database& other, const Column& c) {
    other.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET %1=? WHERE ID=1").arg(QString::fromLatin1(c.name)),
                  {c.theirs});
}

}  // namespace

// Field changed by the other user × field changed by ours → written, or
// refused with our typing kept and the other user's value named.
TEST(SaveRule, ConflictTable) {
    const int kNone = -1;
    for (int theirs = kNone; theirs < static_cast<int>(columns().size()); ++theirs) {
        for (int ours = kNone; ours < static_cast<int>(columns().size()); ++ours) {
            SCOPED_TRACE(std::string("other user: ") + (theirs == kNone ? "nothing" : columns()[theirs].name) +
                         ", ours: " + (ours == kNone ? "nothing" : columns()[ours].name));
            TestDatabase t;
            fillRow(t);
            db::Database otherUser(t.settings());
            db::Database we(t.settings());
            QList<EditedField> fields = asLoaded();  // the editor opens the row
            if (theirs != kNone) storeAsOtherUser(otherUser, columns()[theirs]);
            if (ours != kNone) fields[ours].typed = columns()[ours].ours;

            const data::SaveResult result = data::saveChangedFields(we, QStringLiteral("OTP_GRAF_STR"), 1, fields);

            const bool clash = theirs != kNone && theirs == ours;
            for (int i = 0; i < static_cast<int>(columns().size()); ++i) {
                const Column& c = columns()[i];
                const db::Value expected = i == ours && !clash ? c.ours : i == theirs ? c.theirs : kLoaded[i];
                EXPECT_TRUE(data::sameAsShown(stored(t, c.name), expected)) << c.name;
            }
            if (!clash) {
                EXPECT_EQ(result.status, SaveStatus::Saved);
                EXPECT_EQ(result.written,
                          ours == kNone ? QStringList() : QStringList{QString::fromLatin1(columns()[ours].name)});
                continue;
            }
            ASSERT_EQ(result.status, SaveStatus::Refused);
            EXPECT_TRUE(result.written.isEmpty());
            ASSERT_EQ(result.conflicts.size(), 1);
            EXPECT_EQ(str(result.conflicts[0].caption), columns()[ours].caption);
            EXPECT_EQ(result.conflicts[0].theirs, columns()[theirs].theirs);
            EXPECT_EQ(result.conflicts[0].mine, columns()[ours].ours);
            const QString message = data::refusalMessage(result);
            EXPECT_TRUE(message.contains(QString::fromUtf8(columns()[ours].caption))) << str(message);

            // The editor keeps our value; a second "Сохранить" writes it on purpose.
            const QList<EditedField> next = data::afterRefusal(fields, result);
            EXPECT_EQ(next[ours].typed, columns()[ours].ours);
            const data::SaveResult second = data::saveChangedFields(we, QStringLiteral("OTP_GRAF_STR"), 1, next);
            EXPECT_EQ(second.status, SaveStatus::Saved);
            EXPECT_TRUE(data::sameAsShown(stored(t, columns()[ours].name), columns()[ours].ours));
        }
    }
}

// A refusal brings the other user's values into the fields we did not touch,
// and the second save writes only what we typed: their other change stays.
TEST(SaveRule, SecondSaveKeepsTheOtherUsersUntouchedFields) {
    TestDatabase t;
    fillRow(t);
    db::Database otherUser(t.settings());
    db::Database we(t.settings());
    QList<EditedField> fields = asLoaded();
    storeAsOtherUser(otherUser, columns()[0]);  // COUNT_DAY
    storeAsOtherUser(otherUser, columns()[2]);  // COMMENT
    fields[2].typed = columns()[2].ours;

    const data::SaveResult refused = data::saveChangedFields(we, QStringLiteral("OTP_GRAF_STR"), 1, fields);
    ASSERT_EQ(refused.status, SaveStatus::Refused);
    const QList<EditedField> next = data::afterRefusal(fields, refused);
    EXPECT_EQ(next[0].typed, columns()[0].theirs);  // shown now: the other user's day count
    EXPECT_EQ(next[2].typed, columns()[2].ours);    // our note kept

    ASSERT_EQ(data::saveChangedFields(we, QStringLiteral("OTP_GRAF_STR"), 1, next).written,
              QStringList{QStringLiteral("COMMENT")});
    EXPECT_EQ(stored(t, "COUNT_DAY").toInt(), 21);
    EXPECT_EQ(str(stored(t, "COMMENT").toString()), "от Б");
}

// Values that look the same in a control are the same: nothing is written for
// them and they refuse nothing.
TEST(SaveRule, ValuesAsShown) {
    struct Case {
        const char* name;
        db::Value storedByOther;  // COMMENT after the other user (loaded: NULL)
        db::Value typed;          // COMMENT as we have it
        SaveStatus status;
        bool written;
    };
    const std::vector<Case> cases = {
        {"untouched NULL read back as empty text", db::Value(), QString(), SaveStatus::Saved, false},
        {"both typed the same", QStringLiteral("одно"), QStringLiteral("одно"), SaveStatus::Saved, false},
        {"other stored an empty text for NULL", QString(), QStringLiteral("наше"), SaveStatus::Saved, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase t;
        fillRow(t);
        db::Database otherUser(t.settings());
        QList<EditedField> fields = asLoaded();
        otherUser.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET COMMENT=? WHERE ID=1"), {c.storedByOther});
        fields[2].typed = c.typed;
        const data::SaveResult result = data::saveChangedFields(t.db(), QStringLiteral("OTP_GRAF_STR"), 1, fields);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.wrote(QStringLiteral("COMMENT")), c.written);
        EXPECT_EQ(stored(t, "COMMENT"), c.written ? c.typed : c.storedByOther);
    }
    EXPECT_TRUE(data::sameAsShown(db::Decimal{1250, 2}, db::Decimal{125, 1}));
    EXPECT_TRUE(data::sameAsShown(db::Decimal{0, 2}, db::Value()));
    EXPECT_TRUE(data::sameAsShown(db::Value(7), db::Decimal{700, 2}));
    EXPECT_FALSE(data::sameAsShown(db::Decimal{12345678901234567LL, 2}, db::Decimal{12345678901234568LL, 2}));
    EXPECT_FALSE(data::sameAsShown(QStringLiteral("0"), db::Value()));
}

TEST(SaveRule, RowDeletedMeanwhileWritesNothing) {
    TestDatabase t;
    fillRow(t);
    QList<EditedField> fields = asLoaded();
    fields[2].typed = QStringLiteral("от Б");
    t.db().execute(QStringLiteral("DELETE FROM OTP_GRAF_STR WHERE ID=1"));
    EXPECT_EQ(data::saveChangedFields(t.db(), QStringLiteral("OTP_GRAF_STR"), 1, fields).status, SaveStatus::Gone);
    EXPECT_TRUE(t.db().query(QStringLiteral("SELECT ID FROM OTP_GRAF_STR")).empty());
}

// Another user holds the row longer than lock_timeout: plain words with the
// time waited, then the engine's own text.
TEST(SaveRule, HeldRowIsALockErrorInPlainWords) {
    TestDatabase t;
    fillRow(t);
    db::ConnectionSettings impatient = t.settings();
    impatient.lockTimeoutSeconds = 1;
    db::Database we(impatient);
    QList<EditedField> fields = asLoaded();
    fields[2].typed = QStringLiteral("от Б");
    std::optional<db::DbError> error;
    t.db().change([&](db::WriteUnit& other) {
        other.execute(QStringLiteral("UPDATE OTP_GRAF_STR SET DAY_DOP=1 WHERE ID=1"));
        try {
            data::saveChangedFields(we, QStringLiteral("OTP_GRAF_STR"), 1, fields);
        } catch (const db::DbError& e) {
            error = e;
        }
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), db::ErrorKind::LockConflict);
    const QString text = data::saveErrorText(*error, we.settings().lockTimeoutSeconds);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Эту запись сейчас изменяет другой пользователь и не закончил за 1 с.")))
        << str(text);
    EXPECT_TRUE(text.endsWith(error->engineText())) << str(text);
    EXPECT_FALSE(error->engineText().isEmpty());
    EXPECT_TRUE(stored(t, "COMMENT").isNull());
}
