/*
 * Turns staffing data into new OTP_GRAF_STR rows, one for each placement it handles, by copying
 * the texts of the position, the department and the person. The ways of adding share one INSERT
 * text, so they must bind its six values in the same order. Each runs its inserts inside a single
 * db.change call and hands back what that call's lambda returns. The two bulk ways read a list of
 * people first, then execute one prepared insert per person, and put the person's name into a
 * database error before it leaves the change.
 */
#include "vacplan/data/AddEmployees.h"

#include "common/db/DbError.h"
#include "vacplan/data/Branch.h"

#include <QHash>
#include <QSet>

namespace vdm::vacplan {
namespace {

// The values are bound by place, so a change in the column order has to be repeated in each
// execute or query that uses this text. addEmployee appends RETURNING ID to it, so the closing
// bracket must stay the end of the statement.
const QString kInsertRow = QStringLiteral(
    "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, DOLJN, OTDEL, FIO) VALUES (?, ?, ?, ?, ?, ?)");

db::Value positiveOrNull(int id) { return id > 0 ? db::Value(id) : db::Value(); }

// The same error, its message led by the employee whose row failed.
[[noreturn]] void rethrowFor(const db::DbError& e, const QString& fio) {
    // Kind and codes are passed on unchanged, so a caller can still tell errors apart by them.
    // Both texts go into one arg call, which fills %1 and %2 in a single pass; with two chained
    // calls, a name containing "%2" would be taken for a placeholder.
    throw db::DbError(e.kind(), QStringLiteral("Не удалось добавить сотрудника «%1»!\n%2").arg(fio, e.message()),
                      e.codes());
}

}  // namespace

QList<Placement> currentPlacements(db::Database& db, int agentId) {
    // The LEFT JOIN keeps a placement whose SHTAT row does not exist, so it is still offered, only
    // without a title from the table.
    const db::Rows rows =
        db.query(QStringLiteral("SELECT ash.SHTAT_ID, sh.TITLE_FULL FROM AGENTS_SHTAT ash "
                                "LEFT JOIN SHTAT sh ON sh.ID=ash.SHTAT_ID WHERE ash.IS_WORK=1 AND ash.AGENT_ID=?"),
                 {agentId});
    QList<Placement> placements;
    for (const db::Row& row : rows) placements.append({row.at(0).toInt(), row.at(1).toString()});
    return placements;
}

// The position is read through the same write unit that inserts the row, so the copied texts and
// the new row belong to one change.
int addEmployee(db::Database& db, int scheduleId, int agentId, int shtatId, const QString& fio) {
    return db.change([&](db::WriteUnit& unit) {
        const db::Rows position =
            unit.query(QStringLiteral("SELECT DOLGN, PODRAZDEL FROM SHTAT WHERE ID=?"), {shtatId});
        // An id that SHTAT does not hold is no error here: both texts stay empty and the row is
        // still added.
        const QString doljn = position.empty() ? QString() : position.first()[u"DOLGN"].toString();
        const QString otdel = position.empty() ? QString() : position.first()[u"PODRAZDEL"].toString();
        const db::Rows added = unit.query(kInsertRow + QStringLiteral(" RETURNING ID"),
                                          {scheduleId, positiveOrNull(shtatId), agentId, doljn, otdel, fio});
        return added.first().at(0).toInt();
    });
}

namespace {

// FULL_NAME and PODRAZDEL of the positions, by ID: those of the organisation
// in one statement, any others (a placement on another organisation's
// position) by their IDs.
struct PositionNames {
    QString fullName;
    QString podrazdel;
};
// The result holds only ids from `wanted`. An id that neither pass finds is simply absent, so the
// caller needs a default for it.
QHash<int, PositionNames> positionNames(db::WriteUnit& unit, int orgId, const QSet<int>& wanted) {
    QHash<int, PositionNames> names;
    auto take = [&](const db::Rows& rows) {
        for (const db::Row& r : rows) {
            const int id = r.at(0).toInt();
            // The organisation's statement returns all of its SHTAT rows, used or not; this test
            // keeps the hash down to the positions that people hold.
            if (wanted.contains(id)) names.insert(id, {r.at(1).toString(), r.at(2).toString()});
        }
    };
    take(unit.query(QStringLiteral("SELECT ID, FULL_NAME, PODRAZDEL FROM SHTAT WHERE ORG_ID=?"), {orgId}));
    QList<int> missing;
    for (int id : wanted) {
        if (!names.contains(id)) missing.append(id);
    }
    // When nothing is missing there are no chunks, and no further statement runs.
    for (const QList<int>& chunk : idChunks(missing)) {
        const IdCondition ids = idInCondition(QStringLiteral("ID"), chunk);
        take(unit.query(QStringLiteral("SELECT ID, FULL_NAME, PODRAZDEL FROM SHTAT WHERE ") + ids.sql, ids.params));
    }
    return names;
}

}  // namespace

int addAllEmployees(db::Database& db, int scheduleId, int orgId, const Progress& progress) {
    return db.change([&](db::WriteUnit& unit) {
        // The names of the positions are read apart: the server sorts its
        // rows at their full declared width, and these texts are long.
        const db::Rows people = unit.query(QStringLiteral("SELECT a.ID, a.KTO_FULL, ash.SHTAT_ID "
                                                          "FROM AGENTS a JOIN AGENTS_SHTAT ash ON ash.AGENT_ID=a.ID "
                                                          "WHERE a.STATUS=1 AND a.ID_ORG=? AND ash.VID_WORK IN (0,1,2) "
                                                          "ORDER BY a.KTO_FULL, a.ID, ash.ID"),
                                           {orgId});
        // Several people can share a position, so the set leaves each id to be looked up once.
        QSet<int> positions;
        for (const db::Row& person : people) positions.insert(person.at(2).toInt());
        const QHash<int, PositionNames> names = positionNames(unit, orgId, positions);

        const int total = people.size();
        // Progress is reported about a hundred times at most in large runs: 1000 rows give a step
        // of 10. Below 100 rows the division gives 0, and the lower bound of 1 keeps the modulo in
        // the loop from dividing by zero.
        const int step = std::max(1, total / 100);
        reportProgress(progress, 0, total);
        db::PreparedStatement insert = unit.prepare(kInsertRow);
        int done = 0;
        for (const db::Row& person : people) {
            const QString fio = person.at(1).toString();
            const int shtatId = person.at(2).toInt();
            // A position without an entry yields a PositionNames with two empty texts, so the
            // person still gets a row.
            const PositionNames position = names.value(shtatId);
            try {
                insert.execute({scheduleId, positiveOrNull(shtatId), person.at(0).toInt(), position.fullName,
                                position.podrazdel, fio});
            } catch (const db::DbError& e) {
                rethrowFor(e, fio);
            }
            ++done;
            // The second condition makes the last report reach the total when it is no multiple of
            // the step: 250 rows report at every second row, 205 rows at 2, 4 and so on to 204,
            // then at 205.
            if (done % step == 0 || done == total) reportProgress(progress, done, total);
        }
        return done;
    });
}

QList<Department> loadDepartments(db::Database& db, int orgId) {
    const db::Rows rows = db.query(
        QStringLiteral("SELECT ID, TITLE_FULL FROM SHTAT WHERE IS_DEL IS NULL AND IS_OTDEL=1 AND ORG_ID=?"), {orgId});
    QList<Department> departments;
    for (const db::Row& row : rows) departments.append({row.at(0).toInt(), row.at(1).toString()});
    return departments;
}

int addDepartment(db::Database& db, int scheduleId, int departmentId) {
    // The branch is read before the change begins, so its level-by-level statements are not part
    // of the write unit.
    const Branch branch = loadBranch(db, departmentId);
    return db.change([&](db::WriteUnit& unit) {
        db::PreparedStatement insert = unit.prepare(kInsertRow);
        int added = 0;
        // Branch ids do not repeat, so the chunks do not overlap and no placement is picked up by
        // two of them. The prepared insert and the counter serve all chunks within the one change.
        for (const QList<int>& chunk : idChunks(branch.ids())) {
            const IdCondition positions = idInCondition(QStringLiteral("ash.SHTAT_ID"), chunk);
            const db::Rows people =
                unit.query(QStringLiteral("SELECT ash.AGENT_ID, ash.SHTAT_ID, a.KTO_FULL, sh.DOLGN, sh.PODRAZDEL "
                                          "FROM AGENTS_SHTAT ash LEFT JOIN AGENTS a ON a.ID=ash.AGENT_ID "
                                          "LEFT JOIN SHTAT sh ON sh.ID=ash.SHTAT_ID "
                                          "WHERE ash.IS_WORK=1 AND ash.VID_WORK IN (0,1,2) AND ") +
                               positions.sql,
                           positions.params);
            // Someone who holds two matching positions in the branch comes up twice and gets two
            // rows, each with its own position's texts.
            for (const db::Row& person : people) {
                const QString fio = person.at(2).toString();
                try {
                    insert.execute({scheduleId, positiveOrNull(person.at(1).toInt()), person.at(0).toInt(),
                                    person.at(3).toString(), person.at(4).toString(), fio});
                } catch (const db::DbError& e) {
                    rethrowFor(e, fio);
                }
                ++added;
            }
        }
        return added;
    });
}

}  // namespace vdm::vacplan
