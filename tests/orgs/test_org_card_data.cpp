// Saving the organisation card: the 93 columns, the staffing root and the LIC
// setting in one change, names with apostrophes, and a save that finds the
// row changed by another user.

#include "tests/support/TestDatabase.h"

#include "common/db/DbError.h"
#include "orgs/data/OrgCard.h"

#include <gtest/gtest.h>

using namespace vdm;
using namespace vdm::orgs;

namespace {

class OrgCardData : public ::testing::Test {
protected:
    void SetUp() override {
        t.fill(
            QStringLiteral("INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (1, 0);"
                           "INSERT INTO LIC (ID, IS_FULL_NAME_ORG) VALUES (2, 0)"));
    }

    OrgRecord cardFields(const QString& fullName, const QString& shortName) {
        OrgRecord r;
        r.set(QStringLiteral("FULL_NAME"), fullName);
        r.set(QStringLiteral("SMALL_NAME"), shortName);
        r.set(QStringLiteral("INN"), QStringLiteral("6671084120"));
        r.set(QStringLiteral("ZP_COMMENT"), QStringLiteral("два раза\nв месяц"));
        r.set(QStringLiteral("RAION_COFF"), db::Decimal{1550, 2});
        r.set(QStringLiteral("N1"), 3);
        r.set(QStringLiteral("NTYPE1"), 1);
        r.set(QStringLiteral("N1_SUMM"), db::Decimal{123456, 2});
        r.set(QStringLiteral("COUNT_RAB"), 38);
        r.set(QStringLiteral("ORG_TYPE"), 1);
        return r;
    }

    int count(const QString& sql) { return t.db().query(sql).first().at(0).toInt(); }
    db::Row root(int orgId) {
        const db::Rows rows = t.db().query(QStringLiteral("SELECT * FROM SHTAT WHERE ORG_ID=? AND ID=PARENT"), {orgId});
        EXPECT_EQ(rows.size(), 1);
        return rows.first();
    }

    test::TestDatabase t;
};

}  // namespace

TEST_F(OrgCardData, ColumnTableFollowsTheTable) {
    const db::Rows fields = t.db().query(
        QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME) AS NAME, f.RDB$CHARACTER_LENGTH AS LEN, f.RDB$FIELD_TYPE AS FT, "
                       "f.RDB$FIELD_SUB_TYPE AS ST, f.RDB$FIELD_SCALE AS SC "
                       "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "WHERE rf.RDB$RELATION_NAME = 'ORGS' ORDER BY rf.RDB$FIELD_POSITION"));
    const QList<OrgColumn>& columns = orgCardColumns();
    ASSERT_EQ(columns.size(), 93);
    ASSERT_GE(fields.size(), 93);
    for (int i = 0; i < 93; ++i) {
        const OrgColumn& c = columns[i];
        const db::Row& f = fields[i];
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.name, f[u"NAME"].toString());
        const int type = f[u"FT"].toInt();
        switch (c.kind) {
            case OrgColumnKind::Text:
                EXPECT_EQ(c.size, f[u"LEN"].toInt());
                break;
            case OrgColumnKind::Memo:
                EXPECT_EQ(type, 261);
                break;  // blob
            case OrgColumnKind::Money:
                EXPECT_EQ(f[u"SC"].toInt(), -2);
                break;  // two decimals
            case OrgColumnKind::Integer:
            case OrgColumnKind::Key:
                EXPECT_EQ(type, 8);
                break;  // integer
        }
    }
}

TEST_F(OrgCardData, NewThenSavedAgainKeepsOneRowAndOneRoot) {
    const QString fullName = QStringLiteral("Общество с ограниченной ответственностью \"Ромашка-О'Нил\"");
    const QString shortName = QStringLiteral("ООО 'Ромашка'");
    OrgSave save{0, cardFields(fullName, shortName), std::nullopt, 1};
    const OrgSaved first = saveOrganization(t.db(), save);
    ASSERT_GT(first.orgId, 0);
    EXPECT_EQ(first.stored.text(QStringLiteral("FULL_NAME")), fullName);
    EXPECT_EQ(first.stored.text(QStringLiteral("SMALL_NAME")), shortName);
    EXPECT_EQ(first.stored.text(QStringLiteral("ZP_COMMENT")), QStringLiteral("два раза\nв месяц"));
    EXPECT_EQ(first.stored.money(QStringLiteral("RAION_COFF")), (db::Decimal{1550, 2}));
    EXPECT_EQ(first.stored.money(QStringLiteral("N1_SUMM")), (db::Decimal{123456, 2}));
    EXPECT_TRUE(first.stored.value(QStringLiteral("IS_DEFAULT")).isNull());
    EXPECT_TRUE(first.stored.value(QStringLiteral("T1")).isNull());
    EXPECT_EQ(first.stored.integer(QStringLiteral("COUNT_RAB")), 38);

    db::Row r = root(first.orgId);
    EXPECT_EQ(r[u"IS_OTDEL"].toInt(), -1);
    EXPECT_EQ(r[u"ROOT_ORG"].toInt(), first.orgId);
    EXPECT_EQ(r[u"FULL_NAME"].toString(), fullName);
    EXPECT_EQ(r[u"TITLE_FULL"].toString(), fullName);
    EXPECT_EQ(r[u"SMALL_NAME"].toString(), shortName);
    EXPECT_EQ(r[u"TITLE_SMALL"].toString(), shortName);
    EXPECT_EQ(r[u"CODE"].toString(), QString());
    EXPECT_FALSE(r.isNull(u"PODRAZDEL"));
    EXPECT_EQ(r[u"OKLAD"].toDouble(), 0.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")), 2);

    // The second save of the same card updates both rows.
    OrgSave again{first.orgId, cardFields(QStringLiteral("Новое имя"), QStringLiteral("Новое")), first.stored, 0};
    const OrgSaved second = saveOrganization(t.db(), again);
    EXPECT_EQ(second.orgId, first.orgId);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SHTAT")), 1);
    r = root(first.orgId);
    EXPECT_EQ(r[u"FULL_NAME"].toString(), QStringLiteral("Новое имя"));
    EXPECT_EQ(r[u"TITLE_SMALL"].toString(), QStringLiteral("Новое"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=0")), 2);
}

TEST_F(OrgCardData, ColumnsTheCardLeavesOutKeepTheirStoredValues) {
    t.fill(
        QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, T4, IS_DEFAULT, N2, CODE_STRAH) "
                       "VALUES (5, 'Старое', 7, 1, 4, 'ИП01');"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME, CODE, PODRAZDEL) "
                       "VALUES (50, 50, 5, -1, 'Старое', '01', 'корень');"
                       "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (51, 50, 5, 1, 'Отдел')"));
    OrgRecord fields = cardFields(QStringLiteral("Новое"), QStringLiteral("Н"));
    fields.set(QStringLiteral("N2"), 0);
    fields.set(QStringLiteral("CODE_STRAH"), QString());
    const OrgSaved saved = saveOrganization(t.db(), {5, fields, loadOrganization(t.db(), 5), 0});
    EXPECT_EQ(saved.stored.integer(QStringLiteral("T4")), 7);
    EXPECT_EQ(saved.stored.integer(QStringLiteral("IS_DEFAULT")), 1);
    EXPECT_EQ(saved.stored.integer(QStringLiteral("N2")), 0);
    EXPECT_EQ(saved.stored.text(QStringLiteral("CODE_STRAH")), QString());
    const db::Row r = root(5);
    EXPECT_EQ(r[u"CODE"].toString(), QString());                      // emptied on every save
    EXPECT_EQ(r[u"PODRAZDEL"].toString(), QStringLiteral("корень"));  // left alone
    EXPECT_EQ(t.db().query(QStringLiteral("SELECT FULL_NAME FROM SHTAT WHERE ID=51")).first().at(0).toString(),
              QStringLiteral("Отдел"));
}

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
    EXPECT_EQ(after->text(QStringLiteral("INN")), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")), 0);

    EXPECT_THROW(saveOrganization(t.db(), {0, broken, std::nullopt, 1}), db::DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ORGS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SHTAT")), 1);
}

TEST_F(OrgCardData, ASaveAfterAnotherUsersChangeWritesNothing) {
    t.fill(QStringLiteral(
        "INSERT INTO ORGS (ID, FULL_NAME, FIO_RUK, ZP_DATE) VALUES (5, 'Старое', 'А.А. Иванов', '10-го');"
        "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, FULL_NAME) VALUES (50, 50, 5, -1, 'Старое')"));
    const std::optional<OrgRecord> loaded = loadOrganization(t.db(), 5);
    ASSERT_TRUE(loaded);
    const OrgRecord mine = cardFields(QStringLiteral("Моё"), QStringLiteral("М"));

    struct Case {
        const char* name;
        QString otherUsersChange;
        bool deleted;
    };
    for (const Case& c :
         {Case{"another head", QStringLiteral("UPDATE ORGS SET FIO_RUK='Б.Б. Петров' WHERE ID=5"), false},
          Case{"another memo", QStringLiteral("UPDATE ORGS SET ZP_DATE='25-го' WHERE ID=5"), false},
          Case{"deleted", QStringLiteral("DELETE FROM ORGS WHERE ID=5"), true}}) {
        SCOPED_TRACE(c.name);
        t.fill(c.otherUsersChange);
        try {
            saveOrganization(t.db(), {5, mine, loaded, 1});
            ADD_FAILURE() << "the save went through";
        } catch (const OrgChangedMeanwhile& changed) {
            EXPECT_EQ(changed.current().has_value(), !c.deleted);
            if (changed.current()) {
                EXPECT_EQ(changed.current()->text(QStringLiteral("FULL_NAME")), QStringLiteral("Старое"));
            }
            EXPECT_TRUE(changed.message().contains(QStringLiteral("другой пользователь")));
        }
        EXPECT_EQ(t.db().query(QStringLiteral("SELECT FULL_NAME FROM SHTAT WHERE ID=50")).first().at(0).toString(),
                  QStringLiteral("Старое"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIC WHERE IS_FULL_NAME_ORG=1")), 0);
        // Put the row back as it was loaded.
        t.fill(QStringLiteral(
            "DELETE FROM ORGS WHERE ID=5;"
            "INSERT INTO ORGS (ID, FULL_NAME, FIO_RUK, ZP_DATE) VALUES (5, 'Старое', 'А.А. Иванов', '10-го')"));
    }
    // Unchanged since loading: the save goes through.
    EXPECT_EQ(saveOrganization(t.db(), {5, mine, loaded, 1}).stored.text(QStringLiteral("FULL_NAME")),
              QStringLiteral("Моё"));
}
