#pragma once

#include "common/db/Database.h"
#include "common/db/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>

// The one rule by which every editor saves a record that other users may
// change while it is open:
// - only the columns the user changed are written, so a field the user did
//   not touch is never rewritten, whatever its control made of the value;
// - the save is refused only when another user changed one of those same
//   columns since the editor loaded the record; then nothing is written and
//   the result names the fields with the other user's values, so that the
//   editor keeps what the user typed and shows the other values beside it;
// - the row is read again under a lock inside the change, so two users who
//   save at the same moment cannot both pass the comparison.
namespace vdm::data {

// One column that an editor shows, with its two values.
struct EditedField {
    QString column;    // the table's column, "COMMENT"
    QString caption;   // the editor's label for it, "Примечание"
    db::Value loaded;  // what the editor showed when it opened the record
    db::Value typed;   // what the editor holds now
};

// Values compared as an editor shows them: NULL is the same as an empty text
// and as zero, numbers compare by value whatever their type.
bool sameAsShown(const db::Value& a, const db::Value& b);

// A field that both the user and another user changed.
struct FieldConflict {
    QString column;
    QString caption;
    db::Value theirs;  // stored now, by the other user
    db::Value mine;    // the user's value, which the editor keeps
};

enum class SaveStatus {
    Saved,    // the columns the user changed are written (none when nothing was changed)
    Refused,  // another user changed a column the user changed too: nothing is written
    Gone,     // the row no longer exists: nothing is written
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    QStringList written;             // Saved: the columns written, in the fields' order
    QList<FieldConflict> conflicts;  // Refused: the fields both changed, in the fields' order
    // Saved and Refused: per field, in the order given, the value stored now
    // (after the save). Empty when Gone.
    QList<db::Value> current;

    bool wrote(const QString& column) const { return written.contains(column, Qt::CaseInsensitive); }
};

// The decision alone, for `current` (per field, the row as it is now): which
// columns would be written, or which conflicts refuse the save.
SaveResult decideSave(const QList<EditedField>& fields, const QList<db::Value>& current);

// The rule inside an open change: reads the fields' columns of the row whose
// `keyColumn` equals `key` in `table` WITH LOCK, decides, and writes the
// changed columns with one UPDATE when nothing refuses it. The caller may go on
// writing in the same change (and should write nothing of the record when the
// result is not Saved). Table and column names come from the program, never
// from the user. Throws db::DbError (LockConflict when another user holds the
// row longer than the connection's lock_timeout).
SaveResult saveChangedFields(db::WriteUnit& unit, const QString& table, const QString& keyColumn, const db::Value& key,
                             const QList<EditedField>& fields);
// The same as a change of its own, for a record keyed by ID.
SaveResult saveChangedFields(db::Database& db, const QString& table, int id, const QList<EditedField>& fields);

// After a refusal: the fields as the editor holds them from now on. Each
// field's `loaded` becomes the value stored now, so that the next save writes
// the user's values on purpose; a field the user did not change takes the
// stored value as its `typed` (the editor shows the other user's value
// there), a field the user changed keeps the user's value.
QList<EditedField> afterRefusal(const QList<EditedField>& fields, const SaveResult& result);

// The message of a refusal: which fields, the other user's value and the
// user's for each, and that a second "Сохранить" writes the user's values.
QString refusalMessage(const SaveResult& result);

// The message of a save that the database refused: a lock held by another
// user longer than `lockTimeoutSeconds` in plain words followed by the
// engine's own text; other errors (a text too long for its column among
// them, which the database layer explains) by their text.
QString saveErrorText(const db::DbError& error, int lockTimeoutSeconds);

}  // namespace vdm::data
