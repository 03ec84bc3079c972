/*
 * Reads, inserts, updates and deletes contact records, and prepares the data for a save that was
 * refused. Updating and deleting first lock the row and check the user's rights, then write in the
 * same transaction. The editor's four fields travel as a list in a fixed order, which the save
 * rule compares column by column and which is turned back into a record afterwards.
 */
#include "conthist/data/ContactRecord.h"

#include "common/db/DbError.h"
#include "conthist/data/AccessRule.h"

namespace vdm::conthist {
namespace {

// Shared by contactFields and withCategoryNames, so that the conflict's column is recognised by
// the name it was listed under.
const QString kCategoryColumn = QStringLiteral("KATEGORI");

// An invalid date becomes a null value, so a missing date is stored as NULL and two missing dates
// are both null when compared.
db::Value dateOrNull(const QDate& date) { return date.isValid() ? db::Value(date) : db::Value(); }

// Fields from values in the order of contactFields().
ContactFields contactOf(const QList<db::Value>& v) {
    // The list runs date, category, description, note, while the struct has the description before
    // the category; hence index 2 comes before index 1. A new field must be added to both orders.
    return {v.value(0).toDate(), v.value(2).toString(), v.value(1).toInt(), v.value(3).toString()};
}

}  // namespace

int insertContact(db::Database& db, int agentId, int userId, const ContactFields& fields) {
    return db.change([&](db::WriteUnit& unit) {
        const db::Rows inserted = unit.query(
            QStringLiteral("INSERT INTO HIST_AGENTS (AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH, US, US_VALUE) "
                           "VALUES (?, ?, ?, ?, ?, ?, (SELECT IS_USER_DIR FROM LIC WHERE ID = 1)) RETURNING ID"),
            {agentId, dateOrNull(fields.date), fields.description, fields.category, fields.note, userId});
        // RETURNING hands back the new ID from the insert itself, so no second query is needed to
        // find the row.
        return inserted.first().at(0).toInt();
    });
}

std::optional<ContactFields> readContact(db::Database& db, int id) {
    const db::Rows rows =
        db.query(QStringLiteral("SELECT CON_DATE, KATEGORI, OPISANIE, PRIMECH FROM HIST_AGENTS WHERE ID = ?"), {id});
    if (rows.empty()) return std::nullopt;
    // The SELECT lists its columns in the order contactOf expects, so the two must change
    // together.
    return contactOf({rows.first().at(0), rows.first().at(1), rows.first().at(2), rows.first().at(3)});
}

QList<data::EditedField> contactFields(const ContactFields& loaded, const ContactFields& typed) {
    return {
        {QStringLiteral("CON_DATE"), QStringLiteral("Дата"), dateOrNull(loaded.date), dateOrNull(typed.date)},
        {kCategoryColumn, QStringLiteral("Категория контакта"), loaded.category, typed.category},
        {QStringLiteral("OPISANIE"), QStringLiteral("Описание"), loaded.description, typed.description},
        {QStringLiteral("PRIMECH"), QStringLiteral("Примечание"), loaded.note, typed.note},
    };
}

data::SaveResult updateContact(db::Database& db, int id, int agentId, int userId, const ContactFields& loaded,
                               const ContactFields& typed) {
    return db.change([&](db::WriteUnit& unit) {
        try {
            // Locking comes before the comparison with stored values, so no other user can alter
            // the row between that check and the write. ChangeDenied is not caught here and leaves
            // through db.change.
            lockRecordForChange(unit, id, agentId, userId);
        } catch (const RecordGone&) {
            return data::SaveResult{data::SaveStatus::Gone, {}, {}, {}};
        }
        return data::saveChangedFields(unit, QStringLiteral("HIST_AGENTS"), QStringLiteral("ID"), id,
                                       contactFields(loaded, typed));
    });
}

void takeRefusal(ContactFields& loaded, ContactFields& typed, const data::SaveResult& result) {
    QList<db::Value> nowLoaded, nowTyped;
    // Both records are rebuilt from the returned fields by position, so this relies on
    // afterRefusal keeping the order of contactFields.
    for (const data::EditedField& f : data::afterRefusal(contactFields(loaded, typed), result)) {
        nowLoaded << f.loaded;
        nowTyped << f.typed;
    }
    loaded = contactOf(nowLoaded);
    typed = contactOf(nowTyped);
}

data::SaveResult withCategoryNames(db::Database& db, data::SaveResult result) {
    auto name = [&](const db::Value& category) -> db::Value {
        // Null and 0 both mean no category and give a null value without a query.
        if (category.isNull() || category.toInt() == 0) return {};
        const db::Rows rows = db.query(QStringLiteral("SELECT SPR_VALUE FROM SPR WHERE ID = ?"), {category.toInt()});
        // An ID with no row in SPR is returned as it is, so the message still shows something.
        return rows.empty() ? category : rows.first().at(0);
    };
    for (data::FieldConflict& conflict : result.conflicts) {
        // Other columns keep their values; the name is compared without regard to case.
        if (conflict.column.compare(kCategoryColumn, Qt::CaseInsensitive) != 0) continue;
        conflict.theirs = name(conflict.theirs);
        conflict.mine = name(conflict.mine);
    }
    return result;
}

void deleteContactWithFiles(db::Database& db, int id, int agentId, int userId) {
    // HIST_ID 0 marks the employee's own files: never a record to delete.
    if (id <= 0) throw db::DbError(db::ErrorKind::General, QStringLiteral("Не выбрана запись для удаления"));
    db.change([&](db::WriteUnit& unit) {
        try {
            // The record stays locked to the end, so no file is attached to it meanwhile.
            lockRecordForChange(unit, id, agentId, userId);
        } catch (const RecordGone&) {
            // Leaves only the lambda, before either DELETE, so a record already gone ends the
            // change quietly.
            return;
        }
        // The files go first, while their record still exists, and both deletions belong to one
        // change.
        unit.execute(QStringLiteral("DELETE FROM HIST_FILE WHERE HIST_ID = ?"), {id});
        unit.execute(QStringLiteral("DELETE FROM HIST_AGENTS WHERE ID = ?"), {id});
    });
}

}  // namespace vdm::conthist
