#pragma once

#include "common/db/Database.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vdm::orgs {

// How the card shows and writes a column of ORGS.
enum class OrgColumnKind {
    Key,      // ID
    Text,     // VARCHAR: a text field, multi-line text or combo box
    Memo,     // BLOB SUB_TYPE TEXT: a multi-line text without a limit
    Integer,  // INTEGER: value lists, check boxes, spin fields, radio buttons
    Money,    // NUMERIC(18,2): a number field with two decimals
};

struct OrgColumn {
    QString name;
    OrgColumnKind kind;
    int size = 0;  // Text: the most characters the column holds
};

// The 93 columns of ORGS that the card reads and writes, in the order of its
// insert statement. ORGS may hold further columns; the card leaves them alone.
const QList<OrgColumn>& orgCardColumns();
// The column of that name; nullptr when the card does not hold it.
const OrgColumn* orgCardColumn(const QString& name);

// One organisation as the card holds it, by column name (case-insensitive).
// A column that is not set is NULL.
class OrgRecord {
public:
    db::Value value(const QString& column) const;
    void set(const QString& column, db::Value value);
    bool has(const QString& column) const;

    // Field-like reads: NULL gives "", 0 and 0.00.
    QString text(const QString& column) const { return value(column).toString(); }
    int integer(const QString& column) const { return value(column).toInt(); }
    db::Decimal money(const QString& column) const;

    // Equal in every column of orgCardColumns().
    bool sameCardValues(const OrgRecord& other) const;

private:
    QHash<QString, db::Value> values_;  // upper-case names
};

// The organisation's row, or nullopt when there is none.
std::optional<OrgRecord> loadOrganization(db::Database& db, int orgId);

// What one "Сохранить" writes.
struct OrgSave {
    int orgId = 0;  // 0: a new organisation
    // The values the card sets. A column left out keeps its stored value in
    // an existing row and is NULL in a new one (IS_DEFAULT, a T column without
    // a choice).
    OrgRecord fields;
    // The row as the card loaded it (existing organisation): the save writes
    // only while the stored row still equals it.
    std::optional<OrgRecord> loaded;
    // Written to LIC.IS_FULL_NAME_ORG (every row).
    int fullOrgNameMode = 0;
};

struct OrgSaved {
    int orgId = 0;
    OrgRecord stored;  // the row as it stands after the save
};

// Another user changed (or deleted) the organisation after the card loaded it.
// Nothing was written.
class OrgChangedMeanwhile : public std::runtime_error {
public:
    explicit OrgChangedMeanwhile(std::optional<OrgRecord> current);
    // The row as it stands now; nullopt when it was deleted.
    const std::optional<OrgRecord>& current() const { return current_; }
    QString message() const;

private:
    std::optional<OrgRecord> current_;
};

// Writes the organisation, the root row of its staffing tree and the LIC
// setting in one change: all of it or nothing. A new organisation takes its
// key from SP_GEN_ORGS_ID and gets a root row; an existing one is updated
// (all columns of orgCardColumns()) after its stored row has been compared
// with `loaded` under a row lock, and its root row takes the new names.
// Throws OrgChangedMeanwhile when the row differs from `loaded` or is gone,
// db::DbError when the database refuses a statement.
OrgSaved saveOrganization(db::Database& db, const OrgSave& save);

}  // namespace vdm::orgs
