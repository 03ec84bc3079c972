/*
 * Loads and saves one row of ORGS, driven by a single column list: the SELECT, the INSERT with its
 * parameters and the fields compared on saving all walk orgCardColumns(). OrgRecord carries the
 * values between these steps by upper-case name. saveOrganization does its work inside one
 * db.change: it inserts a new row or writes the changed columns of an existing one, brings the
 * staffing root row into line, and then writes the LIC setting if that changed.
 */
#include "orgs/data/OrgCard.h"

#include "orgs/data/DocumentNameForm.h"
#include "orgs/data/OrgCaptions.h"
#include "orgs/data/StaffRoot.h"

#include <QStringList>

#include <cmath>

namespace vdm::orgs {
namespace {

using K = OrgColumnKind;

// A column added here enters the SELECT, the INSERT and the comparison at once, so it has to exist
// in ORGS first. Sizes are given for Text columns; the other kinds keep 0.
QList<OrgColumn> buildColumns() {
    QList<OrgColumn> c;
    auto add = [&c](std::initializer_list<const char*> names, K kind, int size = 0) {
        for (const char* name : names) c.append({QString::fromLatin1(name), kind, size});
    };
    add({"ID"}, K::Key);
    add({"FULL_NAME"}, K::Text, 1000);
    add({"SMALL_NAME"}, K::Text, 250);
    add({"INN", "KPP"}, K::Text, 15);
    add({"DOLJN_RUK"}, K::Text, 50);
    add({"FIO_RUK"}, K::Text, 150);
    add({"DOLJN_KADR"}, K::Text, 50);
    add({"FIO_KADR", "FIO_GLBUCH", "JUR_ADR", "FACT_ADR"}, K::Text, 150);
    add({"RS"}, K::Text, 50);
    add({"BANK"}, K::Text, 150);
    add({"KS"}, K::Text, 50);
    add({"BIK"}, K::Text, 15);
    add({"TEL", "FAX", "EMAIL"}, K::Text, 150);
    add({"PFR_NUM_ORG"}, K::Text, 50);
    add({"WWW"}, K::Text, 150);
    add({"IS_DEFAULT"}, K::Integer);
    add({"OKPO"}, K::Text, 15);
    add({"FIO_RUK_FULL", "FIO_KADR_FULL", "FIO_GLBUCH_FULL"}, K::Text, 150);
    add({"OGNR", "OKATO", "OKOPF", "OKFS", "OKVD"}, K::Text, 50);
    add({"OKVD_OTHER"}, K::Text, 100);
    add({"TAB_POD_OTVET", "TAB_POD_KADR", "DOLJN_RUK_ROD", "FIO_RUK_ROD"}, K::Text, 250);
    add({"RAION_COFF"}, K::Money);
    add({"N1", "N2", "N3", "N4", "N5", "NTYPE1", "NTYPE2", "NTYPE3", "NTYPE4", "NTYPE5"}, K::Integer);
    add({"ZP_COMMENT", "ZP_DATE"}, K::Memo);
    add({"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}, K::Integer);
    add({"CODE_PFR"}, K::Text, 50);
    add({"PFULL_NAME"}, K::Text, 1000);
    add({"PSMALL_NAME"}, K::Text, 250);
    add({"PPFR_NUM_ORG", "PINN", "PKPP"}, K::Text, 50);
    add({"FIO_RUK_DAT", "DOLJN_RUK_DAT"}, K::Text, 250);
    add({"OKOGU", "POKOGU", "POKFS", "POKPO", "POKVD", "POGNR"}, K::Text, 50);
    add({"FIO_KADR_ROD", "FIO_KADR_DAT"}, K::Text, 255);
    add({"COUNT_RUK", "COUNT_SPEC", "COUNT_SLUG", "COUNT_RAB", "COUNT_DRIVE"}, K::Integer);
    add({"DOLJN_VUR"}, K::Text, 255);
    add({"INICIAL_VUR", "FIO_VUR", "FIO_ROD_VUR", "FIO_DAT_VUR"}, K::Text, 100);
    add({"CODE_STRAH", "PCODE_STRAH"}, K::Text, 10);
    add({"NAME_KOMISSAR"}, K::Text, 500);
    add({"ORG_TYPE"}, K::Integer);
    add({"N1_SUMM", "N2_SUMM", "N3_SUMM", "N4_SUMM", "N5_SUMM"}, K::Money);
    return c;
}

QStringList columnNames(bool withKey) {
    QStringList names;
    for (const OrgColumn& column : orgCardColumns()) {
        if (withKey || column.kind != K::Key) names << column.name;
    }
    return names;
}

const QString& selectSql() {
    static const QString sql =
        QStringLiteral("SELECT %1 FROM ORGS WHERE ID=?").arg(columnNames(true).join(QStringLiteral(", ")));
    return sql;
}

const QString& insertSql() {
    static const QString sql = [] {
        const QStringList names = columnNames(true);
        QStringList marks;
        // One mark per name; saveOrganization pushes its parameters by walking the same list,
        // which keeps names, marks and values in step.
        for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO ORGS (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }();
    return sql;
}

OrgRecord recordFrom(const db::Row& row) {
    OrgRecord record;
    // Sets each card column, NULL ones included, so has() is true for all of them in a loaded
    // record. In a record filled by the card, has() tells which columns it set.
    for (const OrgColumn& column : orgCardColumns()) record.set(column.name, row[column.name]);
    return record;
}

std::optional<OrgRecord> readRow(const db::Rows& rows) {
    if (rows.empty()) return std::nullopt;
    return recordFrom(rows.first());
}

// Money columns are written with exactly two digits after the point.
db::Value columnValue(const OrgColumn& column, const OrgRecord& record) {
    // Both sides of a comparison pass through here, so an amount held as 12.5 and one held as
    // 12.50 take the same two-digit form. NULL is returned as it is, because money() would turn it
    // into 0.00.
    const db::Value value = record.value(column.name);
    if (column.kind != K::Money || value.isNull()) return value;
    return record.money(column.name);
}

// The row with this key as `unit` sees it.
std::optional<OrgRecord> readInUnit(db::WriteUnit& unit, const QString& sql, int orgId) {
    db::Params key;
    key.emplace_back(orgId);
    return readRow(unit.query(sql, key));
}

}  // namespace

// The list is built once and not changed afterwards, so the pointers orgCardColumn returns into it
// stay valid.
const QList<OrgColumn>& orgCardColumns() {
    static const QList<OrgColumn> columns = buildColumns();
    return columns;
}

const OrgColumn* orgCardColumn(const QString& name) {
    for (const OrgColumn& column : orgCardColumns()) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0) return &column;
    }
    return nullptr;
}

db::Value OrgRecord::value(const QString& column) const { return values_.value(column.toUpper()); }

void OrgRecord::set(const QString& column, const db::Value& value) { values_.insert(column.toUpper(), value); }

bool OrgRecord::has(const QString& column) const { return values_.contains(column.toUpper()); }

// Tries the exact ways first: a Decimal with two digits is returned as it is, other values are
// converted through their text. Rounding through a double is the last resort; there 0.126 becomes
// 12.6 and then 13 hundredths.
db::Decimal OrgRecord::money(const QString& column) const {
    const db::Value v = value(column);
    if (const auto* d = std::get_if<db::Decimal>(&v.storage()); d && d->scale == 2) return *d;
    bool ok = false;
    const db::Decimal exact = db::Decimal::fromString(v.toString(), 2, &ok);
    if (ok) return exact;
    return db::Decimal{std::llround(v.toDouble() * 100.0), 2};
}

std::optional<OrgRecord> loadOrganization(db::Database& db, int orgId) {
    return readRow(db.query(selectSql(), {orgId}));
}

// Returns the fields in column order without the key. saveOrganization relies on that order when
// it pairs the save result with them by index.
QList<data::EditedField> orgCardFields(const OrgRecord& loaded, const OrgRecord& typed) {
    QList<data::EditedField> fields;
    for (const OrgColumn& column : orgCardColumns()) {
        if (column.kind == K::Key) continue;
        const db::Value before = columnValue(column, loaded);
        // A column the card does not set keeps what it loaded: unchanged.
        const db::Value now = typed.has(column.name) ? columnValue(column, typed) : before;
        fields.append({column.name, orgColumnCaption(column.name), before, now});
    }
    return fields;
}

OrgSaved saveOrganization(db::Database& db, const OrgSave& save) {
    return db.change([&](db::WriteUnit& unit) {
        OrgSaved saved;
        QString fullName = save.fields.text(QStringLiteral("FULL_NAME"));
        QString shortName = save.fields.text(QStringLiteral("SMALL_NAME"));
        // Id 0 means a new organisation. Its key is drawn first, because both the row and its
        // staffing root need it.
        if (save.orgId == 0) {
            saved.orgId = unit.newKey(QStringLiteral("SP_GEN_ORGS_ID"));
            // Works on a copy, since the caller's record is const and holds no valid ID yet.
            OrgRecord row = save.fields;
            row.set(QStringLiteral("ID"), saved.orgId);
            db::Params params;
            for (const OrgColumn& column : orgCardColumns()) params.push_back(columnValue(column, row));
            unit.execute(insertSql(), params);
            createStaffRoot(unit, saved.orgId, fullName, shortName);
        } else {
            saved.orgId = save.orgId;
            // Without a loaded row the old values all count as NULL.
            const OrgRecord loaded = save.loaded.value_or(OrgRecord());
            const QList<data::EditedField> fields = orgCardFields(loaded, save.fields);
            saved.result =
                data::saveChangedFields(unit, QStringLiteral("ORGS"), QStringLiteral("ID"), save.orgId, fields);
            // The row no longer exists, so stored stays empty and the function leaves before
            // anything else is written.
            if (saved.result.status == data::SaveStatus::Gone) return saved;
            // current[i] belongs to fields[i], so stored shows the row as the database has it,
            // also after a refusal.
            for (qsizetype i = 0; i < fields.size(); ++i) saved.stored.set(fields[i].column, saved.result.current[i]);
            saved.stored.set(QStringLiteral("ID"), save.orgId);
            // A refusal ends here, before the staffing root and LIC are touched.
            if (!saved.saved()) return saved;
            // The root row takes the names as they stand now, and only when one was written.
            if (saved.result.wrote(QStringLiteral("FULL_NAME")) || saved.result.wrote(QStringLiteral("SMALL_NAME")))
                updateStaffRoot(unit, saved.orgId, saved.stored.text(QStringLiteral("FULL_NAME")),
                                saved.stored.text(QStringLiteral("SMALL_NAME")));
        }
        // Placed after both early returns, so the setting changes only together with the
        // organisation.
        if (save.fullOrgNameMode != save.loadedFullOrgNameMode) writeFullOrgNameMode(unit, save.fullOrgNameMode);
        // A new row is read back through the same unit, so stored holds what the database kept and
        // not what was typed.
        if (save.orgId == 0) saved.stored = readInUnit(unit, selectSql(), saved.orgId).value_or(OrgRecord());
        return saved;
    });
}

}  // namespace vdm::orgs
