// Saving the organisation card: the 93 columns, the staffing root and the LIC
// setting in one change, names with apostrophes, and a save that finds the
// row changed by another user.

#include "tests/support/TestDatabase.h"

#include "common/db/DbError.h"
#include "orgs/data/Money.h"
#include "orgs/data/MultiLineText.h"
#include "orgs/data/OrgCard.h"

#include <gtest/gtest.h>

using namespace vdm;
using namespace vdm::orgs;

namespace {

// Gives each test its own TestDatabase and two LIC rows with the flag at 0, so a save that sets
// the flag must reach both rows and not just the first.
class OrgCardData : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(
            QStringLiteral("INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (1, 0);"
                           "INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (2, 0)"));
    }

    // A card with ten columns set. The others are not in the record at all, which differs from
    // setting them to empty: tests below rely on unset columns staying NULL in a new row and
    // keeping their value in an existing one.
    OrgRecord cardFields(const QString& fullName, const QString& shortName) {
        OrgRecord r;
        r.set(QStringLiteral("FULL_NAME"), fullName);
        r.set(QStringLiteral("SMALL_NAME"), shortName);
        r.set(QStringLiteral("INN"), QStringLiteral("6671084120"));
        r.set(QStringLiteral("ZP_COMMENT"), QStringLiteral("два раза\nв месяц"));
        // A Decimal is the unscaled number and its count of decimals: {1550, 2} is 15.50, and
        // {123456, 2} below is 1234.56.
        r.set(QStringLiteral("RAION_COFF"), db::Decimal{1550, 2});
        r.set(QStringLiteral("N1"), 3);
        r.set(QStringLiteral("NTYPE1"), 1);
        r.set(QStringLiteral("N1_SUMM"), db::Decimal{123456, 2});
        r.set(QStringLiteral("COUNT_RAB"), 38);
        r.set(QStringLiteral("ORG_TYPE"), 1);
        return r;
    }

    int count(const QString& sql) { return t.db().query(sql).first().at(0).toInt(); }
    // The root of an organisation's staffing tree is the row that is its own parent. Departments
    // carry the same ORG_ID but another PARENT, so the query leaves them out.
    db::Row root(int orgId) {
        const db::Rows rows = t.db().query(QStringLiteral("SELECT * FROM SHTAT WHERE ORG_ID=? AND ID=PARENT"), {orgId});
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(rows.size(), 1);
        return rows.first();
    }

    test::TestDatabase t;
};

}  // namespace

// Compares the column table in the code with Firebird's own description of ORGS, so a column that
// is renamed, resized or moved on one side alone fails here.
TEST_F(OrgCardData, ColumnTableFollowsTheTable) {
    // System names come padded with spaces, hence the TRIM; the order by position makes the row
    // index match the index in orgCardColumns().
    const db::Rows fields = t.db().query(
        QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME) AS NAME, f.RDB$CHARACTER_LENGTH AS LEN, f.RDB$FIELD_TYPE AS FT, "
                       "f.RDB$FIELD_SUB_TYPE AS ST, f.RDB$FIELD_SCALE AS SC "
                       "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "WHERE rf.RDB$RELATION_NAME = 'ORGS' ORDER BY rf.RDB$FIELD_POSITION"));
    const QList<OrgColumn>& columns = orgCardColumns();
    ASSERT_EQ(columns.size(), 93);
    // The table may have further columns after the 93 of the card, but not fewer.
    ASSERT_GE(fields.size(), 93);
    for (int i = 0; i < 93; ++i) {
        const OrgColumn& c = columns[i];
        const db::Row& f = fields[i];
        SCOPED_TRACE(c.name.toStdString());
        // Compares place by place, so the order is checked along with the names.
        EXPECT_EQ(c.name, f[u"NAME"].toString());
        const int type = f[u"FT"].toInt();
        switch (c.kind) {
            case OrgColumnKind::Text:
                // RDB$CHARACTER_LENGTH counts characters and not bytes, so the size is a limit on
                // text length, whatever the character set.
                EXPECT_EQ(c.size, f[u"LEN"].toInt());
                break;
            case OrgColumnKind::Memo:
                EXPECT_EQ(type, 261);
                break;  // blob
            case OrgColumnKind::Money:
                // Firebird stores the scale as a negative power of ten: -2 means that 123456
                // stands for 1234.56.
                EXPECT_EQ(f[u"SC"].toInt(), -2);
                break;  // two decimals
            case OrgColumnKind::Integer:
            case OrgColumnKind::Key:
                EXPECT_EQ(type, 8);
                break;  // integer
        }
    }
}

// Saves a new card and then the same card again. The second save must find the ORGS row and the
// root made by the first one instead of adding new ones, and the LIC flag must follow the value
// given with each save.
TEST_F(OrgCardData, NewThenSavedAgainKeepsOneRowAndOneRoot) {
    // Quotes and apostrophes: pasted into an SQL text, the apostrophe would end the literal early.
    const QString fullName = QStringLiteral("Общество с ограниченной ответственностью \"Ромашка-О'Нил\"");
    const QString shortName = QStringLiteral("ООО 'Ромашка'");
    // Id 0 with no loaded record means a new card; the last value goes into IS_FULL_NAME_ORG.
    OrgSave save{0, cardFields(fullName, shortName), std::nullopt, 1};
    const OrgSaved first = saveOrganization(t.db(), save);
    ASSERT_GT(first.orgId, 0);
    EXPECT_EQ(first.stored.text(QStringLiteral("FULL_NAME")), fullName);
    EXPECT_EQ(first.stored.text(QStringLiteral("SMALL_NAME")), shortName);
    EXPECT_EQ(first.stored.text(QStringLiteral("ZP_COMMENT")), QStringLiteral("два раза\nв месяц"));
    // The inner parentheses are needed: the macro would otherwise take the comma inside the braces
    // as the start of another argument.
    EXPECT_EQ(first.stored.money(QStringLiteral("RAION_COFF")), (db::Decimal{1550, 2}));
    EXPECT_EQ(first.stored.money(QStringLiteral("N1_SUMM")), (db::Decimal{123456, 2}));
    // cardFields does not set these two, so they must be NULL and not 0.
    EXPECT_TRUE(first.stored.value(QStringLiteral("IS_DEFAULT")).isNull());
    EXPECT_TRUE(first.stored.value(QStringLiteral("T1")).isNull());
    EXPECT_EQ(first.stored.integer(QStringLiteral("COUNT_RAB")), 38);

    db::Row r = root(first.orgId);
    // -1 marks the root; the department row in the next test has 1.
    EXPECT_EQ(r[u"IS_OTDEL"].toInt(), -1);
    // The root also points to its organisation, whose id is known only after the ORGS row has been
    // given one.
    EXPECT_EQ(r[u"ROOT_ORG"].toInt(), first.orgId);
    EXPECT_EQ(r[u"FULL_NAME"].toString(), fullName);
    EXPECT_EQ(r[u"TITLE_FULL"].toString(), fullName);
    EXPECT_EQ(r[u"SMALL_NAME"].toString(), shortName);
    EXPECT_EQ(r[u"TITLE_SMALL"].toString(), shortName);
    EXPECT_EQ(r[u"CODE"].toString(), QString());
    // Not NULL although the card supplies no value for it.
    EXPECT_FALSE(r.isNull(u"PODRAZDEL"));
    EXPECT_EQ(r[u"OKLAD"].toDouble(), 0.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")), 2);

    // The second save of the same card updates both rows.
    OrgSave again{first.orgId, cardFields(QStringLiteral("Новое имя"), QStringLiteral("Новое")), first.stored, 0};
    // The record stored by the first save serves as the loaded state here, so the second save
    // finds no change by another user.
    const OrgSaved second = saveOrganization(t.db(), again);
    EXPECT_EQ(second.orgId, first.orgId);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SHTAT")), 1);
    r = root(first.orgId);
    EXPECT_EQ(r[u"FULL_NAME"].toString(), QStringLiteral("Новое имя"));
    EXPECT_EQ(r[u"TITLE_SMALL"].toString(), QStringLiteral("Новое"));
    // The flag goes back to 0 in both rows, so a save can switch it off as well as on.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=0")), 2);
}

// A column missing from the record keeps its stored value, while a column set to 0 or to empty
// text is written. T4 and IS_DEFAULT are the first kind, N2 and CODE_STRAH the second.
TEST_F(OrgCardData, ColumnsTheCardLeavesOutKeepTheirStoredValues) {
    t.fill(
        QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, T4, IS_DEFAULT, N2, CODE_STRAH) "
                       "VALUES (5, 'Старое', 7, 1, 4, 'ИП01');"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME, CODE, PODRAZDEL) "
                       "VALUES (50, 50, 5, -1, 'Старое', '01', 'корень');"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (51, 50, 5, 1, 'Отдел')"));
    OrgRecord fields = cardFields(QStringLiteral("Новое"), QStringLiteral("Н"));
    // 0 replaces the stored 4: a zero is a value here and not a sign of "not given".
    fields.set(QStringLiteral("N2"), 0);
    fields.set(QStringLiteral("CODE_STRAH"), QString());
    // The values are the id, the card's fields, the record as loaded and the LIC flag.
    const OrgSaved saved = saveOrganization(t.db(), {5, fields, loadOrganization(t.db(), 5), 0});
    EXPECT_EQ(saved.stored.integer(QStringLiteral("T4")), 7);
    EXPECT_EQ(saved.stored.integer(QStringLiteral("IS_DEFAULT")), 1);
    EXPECT_EQ(saved.stored.integer(QStringLiteral("N2")), 0);
    EXPECT_EQ(saved.stored.text(QStringLiteral("CODE_STRAH")), QString());
    const db::Row r = root(5);
    EXPECT_EQ(r[u"CODE"].toString(), QString());                      // emptied on every save
    EXPECT_EQ(r[u"PODRAZDEL"].toString(), QStringLiteral("корень"));  // left alone
    // Row 51 belongs to the same organisation but is not its own parent, so the new name must not
    // reach it.
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT FULL_NAME FROM SHTAT WHERE ID=51")).first().at(0).toString(),
              QStringLiteral("Отдел"));
}

// The check constraint is on SHTAT alone: ORGS would accept the name, and it is the root row that
// the database refuses. The ORGS row, the root and LIC must then all be as before, which holds
// only if they are written in one transaction.
TEST_F(OrgCardData, AFailingRootUpdateUndoesTheWholeSave) {
    t.fill(
        QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (5, 'Старое', 'С');"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (50, 50, 5, -1, 'Старое');"
                       "ALTER TABLE SHTAT ADD CONSTRAINT CK_SHTAT_TEST CHECK (FULL_NAME NOT CONTAINING 'сбой')"));
    const OrgRecord broken = cardFields(QStringLiteral("Имя: сбой связи"), QStringLiteral("сбой"));

    EXPECT_THROW(saveOrganization(t.db(), {5, broken, loadOrganization(t.db(), 5), 1}), db::DbError);
    const std::optional<OrgRecord> after = loadOrganization(t.db(), 5);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->text(QStringLiteral("FULL_NAME")), QStringLiteral("Старое"));
    // The INN was empty before and is filled in by the card, so this catches a partly kept update
    // that the name alone might miss.
    EXPECT_EQ(after->text(QStringLiteral("INN")), QString());
    // The save asked for 1, so a flag set outside the transaction would show here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")), 0);

    // The same for a new card: its ORGS row must vanish together with the failed root, which
    // leaves the one organisation and the one root from the setup.
    EXPECT_THROW(saveOrganization(t.db(), {0, broken, std::nullopt, 1}), db::DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SHTAT")), 1);
}

// Field changed by the other user × field changed by ours: written beside each
// other, or refused with nothing written (not the root row, not LIC either).
TEST_F(OrgCardData, AnotherUsersChangeRefusesOnlyTheSameField) {
    // Begins by deleting, because all cases run in one database and the row of the previous case
    // is still there.
    const QString fixture = QStringLiteral(
        "DELETE FROM ORGS;"
        "DELETE FROM SHTAT;"
        "INSERT INTO ORGS (ID, FULL_NAME, FIO_RUK, ZP_DATE) VALUES (5, 'Старое', 'А.А. Иванов', '10-го');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (50, 50, 5, -1, 'Старое')");
    struct Case {
        const char* name;
        // Run between our load and our save, as if another user had saved in the meantime.
        const char* otherUsersChange;
        const char* ourColumn;
        const char* ourValue;
        data::SaveStatus status;
    };
    // The first two cases change different columns and are both kept. The next three change the
    // same one, including a memo, and are refused. In the last one the row is gone, so there is
    // nothing to update or to compare with.
    const std::vector<Case> cases = {
        {"another head, our name", "UPDATE ORGS SET FIO_RUK='Б.Б. Петров' WHERE ID=5", "FULL_NAME", "Моё",
         data::SaveStatus::Saved},
        {"another memo, our fax", "UPDATE ORGS SET ZP_DATE='25-го' WHERE ID=5", "FAX", "123", data::SaveStatus::Saved},
        {"the same head", "UPDATE ORGS SET FIO_RUK='Б.Б. Петров' WHERE ID=5", "FIO_RUK", "В.В. Сидоров",
         data::SaveStatus::Refused},
        {"the same memo", "UPDATE ORGS SET ZP_DATE='25-го' WHERE ID=5", "ZP_DATE", "1-го", data::SaveStatus::Refused},
        {"the same name", "UPDATE ORGS SET FULL_NAME='Чужое' WHERE ID=5", "FULL_NAME", "Моё",
         data::SaveStatus::Refused},
        {"deleted", "DELETE FROM ORGS WHERE ID=5", "FAX", "123", data::SaveStatus::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.fill(fixture);
        const std::optional<OrgRecord> loaded = loadOrganization(t.db(), 5);
        ASSERT_TRUE(loaded);
        // Starts as a copy of what was loaded, so just one column differs and the save has to work
        // out for itself what the user changed.
        OrgRecord mine = *loaded;
        mine.set(QString::fromLatin1(c.ourColumn), QString::fromUtf8(c.ourValue));
        t.fill(QString::fromUtf8(c.otherUsersChange));
        // The loaded record goes along as the third value: compared with it, our change and the
        // other user's change can be told apart.
        const OrgSaved saved = saveOrganization(t.db(), {5, mine, loaded, 1, 0});
        EXPECT_EQ(saved.result.status, c.status);
        // Empty in the "deleted" case, so first() is called on it only in the branches for Saved
        // and Refused.
        const db::Rows row = t.db().query(QStringLiteral("SELECT * FROM ORGS WHERE ID=5"));
        const QString rootName =
            t.db().query(QStringLiteral("SELECT FULL_NAME FROM SHTAT WHERE ID=50")).first().at(0).toString();
        const bool lic = count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")) > 0;
        if (c.status == data::SaveStatus::Saved) {
            // The other user's column must not be listed as written, even though our record still
            // holds its old value.
            EXPECT_EQ(saved.result.written, QStringList{QString::fromLatin1(c.ourColumn)});
            EXPECT_EQ(row.first()[QString::fromLatin1(c.ourColumn)].toString(), QString::fromUtf8(c.ourValue));
            // The root takes the name now in ORGS: our new one in the first case, the unchanged
            // old one in the fax case.
            EXPECT_EQ(rootName, row.first()[u"FULL_NAME"].toString());
            EXPECT_TRUE(lic);
        } else {
            // Holds for Gone as well as for Refused: neither the root nor LIC may change when the
            // ORGS row was not written.
            EXPECT_EQ(rootName, QStringLiteral("Старое"));
            EXPECT_FALSE(lic);
        }
        if (c.status == data::SaveStatus::Refused) {
            ASSERT_EQ(saved.result.conflicts.size(), 1);
            EXPECT_EQ(saved.result.conflicts[0].column, QString::fromLatin1(c.ourColumn));
            EXPECT_EQ(saved.result.conflicts[0].mine.toString(), QString::fromUtf8(c.ourValue));
            // The row still holds the other user's value, so reporting the conflict did not
            // overwrite it.
            EXPECT_NE(row.first()[QString::fromLatin1(c.ourColumn)].toString(), QString::fromUtf8(c.ourValue));
        }
        // The fixture does not touch LIC, so a flag set by a saved case would spoil the check in
        // the next refused one.
        t.fill(QStringLiteral("UPDATE LIC SET IS_FULL_NAME_ORG=0"));
    }
}

// Stored values that a card shows differently from how they are stored: open
// the card's record, change an unrelated field, save: the columns stay as
// they were, the root row too.
TEST_F(OrgCardData, ColumnsTheUserDidNotChangeAreNeverRewritten) {
    // CR LF and a no-break space: a text control can hand back both in another form, which would
    // look like an edit.
    const QString crlf = QStringLiteral("ООО «Ромашка»\r\nфилиал №\u00A02");
    const QString longPosition(200, QChar(u'Д'));  // the field takes 50 typed, the column 250
    // Bound as parameters so that they are stored exactly. The amounts have 17 and 18 digits, more
    // than a double reliably keeps, so a detour through floating point could change them.
    t.db().execute(QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME, ZP_COMMENT, ZP_DATE, NAME_KOMISSAR, "
                                  "N1_SUMM, RAION_COFF, DOLJN_RUK_ROD) VALUES (5, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {crlf, crlf, QStringLiteral("два раза\r\nв месяц"), QStringLiteral("10-го\rи 25-го"), crlf,
                    db::Decimal{12345678901234567LL, 2}, db::Decimal{-999999999999999999LL, 2}, longPosition});
    t.db().execute(
        QStringLiteral("INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME, TITLE_FULL, TITLE_SMALL) "
                       "VALUES (50, 50, 5, -1, ?, ?, ?)"),
        {crlf, crlf, crlf});
    // Queries again at each call, so before and after are separate snapshots of the row.
    const auto stored = [&] { return t.db().query(QStringLiteral("SELECT * FROM ORGS WHERE ID=5")).first(); };
    const db::Row before = stored();
    const std::optional<OrgRecord> loaded = loadOrganization(t.db(), 5);
    ASSERT_TRUE(loaded);
    // What the card's controls give back: line ends as LF, the money exact.
    OrgRecord typed = *loaded;
    for (const char* memo : {"FULL_NAME", "SMALL_NAME", "ZP_COMMENT", "ZP_DATE", "NAME_KOMISSAR"}) {
        const QString column = QString::fromLatin1(memo);
        // Turns the text into its form in the field and back, as opening and saving the card does.
        // The loaded text is passed as well, because the line ends to restore are known only from
        // there.
        typed.set(column, multiLineTextToStore(asMultiLineField(loaded->text(column)), loaded->text(column)));
    }
    typed.set(QStringLiteral("FAX"), QStringLiteral("+7 343 000-00-00"));
    const OrgSaved saved = saveOrganization(t.db(), {5, typed, loaded, 0, 0});
    // FAX is the one column that differs from the loaded record; a memo listed here would mean
    // that its line ends were taken for an edit.
    EXPECT_EQ(saved.result.written, QStringList{QStringLiteral("FAX")});
    const db::Row after = stored();
    for (const char16_t* column : {u"FULL_NAME", u"SMALL_NAME", u"ZP_COMMENT", u"ZP_DATE", u"NAME_KOMISSAR", u"N1_SUMM",
                                   u"RAION_COFF", u"DOLJN_RUK_ROD"}) {
        SCOPED_TRACE(QString::fromUtf16(column).toStdString());
        // Compares the values as the database returned them, before any conversion for display.
        EXPECT_EQ(after[column], before[column]);
    }
    const db::Row root = t.db().query(QStringLiteral("SELECT * FROM SHTAT WHERE ID=50")).first();
    // The root holds copies of the names, and they too must keep their CR LF.
    EXPECT_EQ(root[u"TITLE_FULL"].toString(), crlf);
    EXPECT_EQ(root[u"TITLE_SMALL"].toString(), crlf);

    // An edited memo keeps the line ends it was loaded with.
    OrgRecord edited = saved.stored;
    // Here the text really changes: the user adds a third line. The field holds LF, the stored
    // text has CR LF, so both breaks must be written as CR LF.
    edited.set(QStringLiteral("ZP_COMMENT"), multiLineTextToStore(QStringLiteral("два раза\nв месяц\nавансом"),
                                                                  saved.stored.text(QStringLiteral("ZP_COMMENT"))));
    // The record returned by the previous save is the new starting point, which spares loading the
    // card again.
    EXPECT_EQ(saveOrganization(t.db(), {5, edited, saved.stored, 0, 0}).result.written,
              QStringList{QStringLiteral("ZP_COMMENT")});
    EXPECT_EQ(stored()[u"ZP_COMMENT"].toString(), QStringLiteral("два раза\r\nв месяц\r\nавансом"));
}

// The kind of line end comes from the stored text and the words from the field. A field that
// differs from the stored text in its line ends alone gives back the stored text unchanged, which
// is how a mixed text survives. With nothing stored, the LF of the field stays.
TEST(MultiLineText, LineEndsAsLoaded) {
    struct Case {
        const char* stored;
        const char* field;  // what the multi-line field holds
        const char* toStore;
    };
    for (const Case& c : std::vector<Case>{
             {"a\r\nb", "a\nb", "a\r\nb"},           // untouched
             {"a\r\nb", "a\nb\nc", "a\r\nb\r\nc"},   // edited: CR LF kept
             {"a\rb", "a\nb!", "a\rb!"},             // CR
             {"a\nb", "a\nb\nc", "a\nb\nc"},         // LF stays LF
             {"a\r\nb\nc", "a\nb\nc", "a\r\nb\nc"},  // mixed, untouched: as stored
             {"", "новый\nтекст", "новый\nтекст"},
         }) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(multiLineTextToStore(QString::fromUtf8(c.field), QString::fromUtf8(c.stored)),
                  QString::fromUtf8(c.toStore));
    }
}

// The amount is held as a whole number of hundredths with at most 18 digits, so the limits are
// plus and minus 9999999999999999.99. Text that does not fit is refused with nullopt rather than
// rounded or cut.
TEST(Money, HoldsWhatNumeric18_2Holds) {
    struct Case {
        const char* locale;
        const char* typed;
        std::optional<db::Decimal> value;
    };
    // 10000000000000000 has 17 digits before the point and would need 19 with its two decimals. An
    // empty field and a lone minus count as zero. In the last row "1 234,5" has one decimal and is
    // filled up to 123450 hundredths; the Russian rows group digits with a plain or a no-break
    // space.
    const std::vector<Case> cases = {
        {"C", "123456789012345.67", db::Decimal{12345678901234567LL, 2}},
        {"C", "9,999,999,999,999,999.99", db::Decimal{999999999999999999LL, 2}},
        {"C", "-9999999999999999.99", db::Decimal{-999999999999999999LL, 2}},
        {"C", "10000000000000000", std::nullopt},  // 17 digits do not fit
        {"C", "1.234", std::nullopt},              // three decimals
        {"C", "12a", std::nullopt},
        {"C", "", db::Decimal{0, 2}},
        {"C", "-", db::Decimal{0, 2}},
        {"ru_RU", "123 456 789 012 345,67", db::Decimal{12345678901234567LL, 2}},
        {"ru_RU", "1\u00A0234,5", db::Decimal{123450, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        const QLocale locale(QString::fromLatin1(c.locale));
        // Compares optionals, so an expected nullopt matches only a refusal and not a zero.
        EXPECT_EQ(parseMoney(QString::fromUtf8(c.typed), locale), c.value);
        if (c.value) {
            EXPECT_EQ(parseMoney(formatMoney(*c.value, locale), locale), c.value);  // shown and read back
        }
    }
    // All 17 digits must show; a double would not be sure to keep them.
    EXPECT_EQ(formatMoney(db::Decimal{12345678901234567LL, 2}, QLocale::c()), QStringLiteral("123,456,789,012,345.67"));
    // The whole part of -5 hundredths is 0, which has no sign of its own, so the minus has to be
    // taken from the full number.
    EXPECT_EQ(formatMoney(db::Decimal{-5, 2}, QLocale::c()), QStringLiteral("-0.05"));
}
