#include "vacplan/data/ScheduleRows.h"

#include "vacplan/data/Branch.h"

#include <QSet>

namespace vdm::vacplan {

db::Rows loadScheduleRows(db::Database& db, int scheduleId, const RowFilter& filter) {
    QString sql = QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE DOCH_ID=?");
    db::Params params{scheduleId};
    if (filter.employeeId != 0) {
        sql += QStringLiteral(" AND AGENT_ID=?");
        params.emplace_back(filter.employeeId);
    }
    // The rows in the order they were added, whatever the engine's order of
    // the moment (it changes after updates and garbage collection).
    const QString order = QStringLiteral(" ORDER BY ID");
    if (filter.positionIds.isEmpty()) return db.query(sql + order, params);
    if (filter.positionIds.size() <= kInListLimit) {
        IdCondition positions = idInCondition(QStringLiteral("SHTAT_ID"), filter.positionIds);
        sql += QStringLiteral(" AND ") + positions.sql;
        for (db::Value& v : positions.params) params.push_back(std::move(v));
        return db.query(sql + order, params);
    }
    // A long branch (the whole tree of a large organisation) costs more as
    // parameters than reading the schedule's rows once and applying the
    // branch here; the result is the same.
    const db::Rows all = db.query(sql + order, params);
    const QSet<int> positions(filter.positionIds.begin(), filter.positionIds.end());
    std::vector<db::Row> kept;
    for (const db::Row& row : all) {
        const db::Value& shtat = row[u"SHTAT_ID"];
        if (!shtat.isNull() && positions.contains(shtat.toInt())) kept.push_back(row);
    }
    return db::Rows(std::make_shared<db::Columns>(all.columnNames()), std::move(kept));
}

std::optional<db::Row> loadScheduleRow(db::Database& db, int rowId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT * FROM OTP_GRAF_STR WHERE ID=?"), {rowId});
    if (rows.empty()) return std::nullopt;
    return rows.first();
}

void deleteScheduleRow(db::Database& db, int rowId) {
    db.execute(QStringLiteral("DELETE FROM OTP_GRAF_STR WHERE ID=?"), {rowId});
}

void deleteAllScheduleRows(db::Database& db, int scheduleId) {
    db.execute(QStringLiteral("DELETE FROM OTP_GRAF_STR WHERE DOCH_ID=?"), {scheduleId});
}

}  // namespace vdm::vacplan
