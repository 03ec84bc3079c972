#include "conthist/data/ContactRecord.h"

#include "common/db/DbError.h"
#include "conthist/data/AccessRule.h"

namespace vdm::conthist {
namespace {

db::Value dateOrNull(const QDate& date) { return date.isValid() ? db::Value(date) : db::Value(); }

}  // namespace

ContactSnapshot snapshotOf(const db::Row& row) {
    return {row[u"AGENT_ID"], row[u"CON_DATE"], row[u"OPISANIE"], row[u"KATEGORI"], row[u"PRIMECH"]};
}

int insertContact(db::Database& db, int agentId, int userId, const ContactFields& fields) {
    return db.change([&](db::WriteUnit& unit) {
        const db::Rows inserted = unit.query(
            QStringLiteral("INSERT INTO HIST_AGENTS (AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH, US, US_VALUE) "
                           "VALUES (?, ?, ?, ?, ?, ?, (SELECT IS_USER_DIR FROM LIC WHERE ID = 1)) RETURNING ID"),
            {agentId, dateOrNull(fields.date), fields.description, fields.category, fields.note, userId});
        return inserted.first().at(0).toInt();
    });
}

SaveOutcome updateContact(db::Database& db, int id, int agentId, int userId, const ContactSnapshot& loaded,
                          const ContactFields& fields) {
    return db.change([&](db::WriteUnit& unit) {
        try {
            lockRecordForChange(unit, id, agentId, userId);
        } catch (const RecordGone&) {
            return SaveOutcome::Deleted;
        }
        const unsigned written = unit.execute(
            QStringLiteral("UPDATE HIST_AGENTS SET AGENT_ID = ?, CON_DATE = ?, OPISANIE = ?, KATEGORI = ?, PRIMECH = ? "
                           "WHERE ID = ? AND AGENT_ID IS NOT DISTINCT FROM ? AND CON_DATE IS NOT DISTINCT FROM ? "
                           "AND OPISANIE IS NOT DISTINCT FROM ? AND KATEGORI IS NOT DISTINCT FROM ? "
                           "AND PRIMECH IS NOT DISTINCT FROM ?"),
            {agentId, dateOrNull(fields.date), fields.description, fields.category, fields.note, id, loaded.agentId,
             loaded.date, loaded.description, loaded.category, loaded.note});
        return written > 0 ? SaveOutcome::Saved : SaveOutcome::ChangedMeanwhile;
    });
}

std::optional<ContactSnapshot> readContact(db::Database& db, int id) {
    const db::Rows rows = db.query(
        QStringLiteral("SELECT AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH FROM HIST_AGENTS WHERE ID = ?"), {id});
    if (rows.empty()) return std::nullopt;
    return snapshotOf(rows.first());
}

void deleteContactWithFiles(db::Database& db, int id, int agentId, int userId) {
    // HIST_ID 0 marks the employee's own files: never a record to delete.
    if (id <= 0) throw db::DbError(db::ErrorKind::General, QStringLiteral("Не выбрана запись для удаления"));
    db.change([&](db::WriteUnit& unit) {
        try {
            // The record stays locked to the end, so no file is attached to it meanwhile.
            lockRecordForChange(unit, id, agentId, userId);
        } catch (const RecordGone&) {
            return;
        }
        unit.execute(QStringLiteral("DELETE FROM HIST_FILE WHERE HIST_ID = ?"), {id});
        unit.execute(QStringLiteral("DELETE FROM HIST_AGENTS WHERE ID = ?"), {id});
    });
}

}  // namespace vdm::conthist
