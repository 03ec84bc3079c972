#pragma once

#include "common/data/SaveRule.h"
#include "common/db/Database.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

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
    void set(const QString& column, const db::Value& value);
    bool has(const QString& column) const;

    // Field-like reads: NULL gives "", 0 and 0.00.
    QString text(const QString& column) const { return value(column).toString(); }
    int integer(const QString& column) const { return value(column).toInt(); }
    db::Decimal money(const QString& column) const;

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
    // The row as the card loaded it (existing organisation): by the save rule
    // (common/data/SaveRule.h) only the columns whose value differs from it
    // are written, and only while another user has not changed them since.
    std::optional<OrgRecord> loaded;
    // Written to LIC.IS_FULL_NAME_ORG (every row)...
    int fullOrgNameMode = 0;
    // ... when it differs from this value the card showed (-1: always).
    int loadedFullOrgNameMode = -1;
};

struct OrgSaved {
    int orgId = 0;
    // Saved, or for an existing organisation Refused (another user changed a
    // column the user changed too) or Gone (the row was deleted): then nothing
    // at all was written, and `result` names the conflicting fields.
    data::SaveResult result;
    OrgRecord stored;  // the row as it stands after the save (or the refusal)
    bool saved() const { return result.status == data::SaveStatus::Saved; }
};

// The card's columns of an existing organisation as the save rule compares
// them, with the captions of their controls.
QList<data::EditedField> orgCardFields(const OrgRecord& loaded, const OrgRecord& typed);

// Writes the organisation, the root row of its staffing tree and the LIC
// setting in one change: all of it or nothing. A new organisation takes its
// key from SP_GEN_ORGS_ID, all columns and a root row; an existing one gets
// the columns the user changed (compared under a row lock), and its root row
// takes the names only when a name was written. Throws db::DbError when the
// database refuses a statement.
OrgSaved saveOrganization(db::Database& db, const OrgSave& save);

}  // namespace vdm::orgs
