/*
 * Finds the rows below a SHTAT position by following PARENT links, either with statements for one
 * starting row or from a tree of links held in memory. Long id lists are cut into chunks, and each
 * chunk becomes an IN condition with bound parameters. Walks go level by level and remember the
 * ids they have met, so a loop in the PARENT links ends instead of running forever. A row that is
 * its own parent counts as a top and is never its own child.
 */
#include "vacplan/data/Branch.h"

#include <QSet>

#include <utility>

namespace vdm::vacplan {
namespace {

// Gives "?,?,?" for 3 and an empty text for 0; idInCondition handles an empty list before it gets
// here.
QString placeholders(qsizetype count) {
    QString text;
    text.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) text += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return text;
}

}  // namespace

IdCondition idInCondition(const QString& column, const QList<int>& ids) {
    IdCondition condition;
    if (ids.isEmpty()) {
        // An IN list without members is not valid SQL in general, so an empty id list becomes a
        // condition that no row meets.
        condition.sql = QStringLiteral("1=0");
        return condition;
    }
    QStringList lists;
    for (qsizetype at = 0; at < ids.size(); at += kInListLimit) {
        const qsizetype n = std::min<qsizetype>(kInListLimit, ids.size() - at);
        lists << column + QStringLiteral(" IN (") + placeholders(n) + QLatin1Char(')');
    }
    // Callers put this text after an AND, which binds tighter than OR; without the outer brackets
    // the other conditions would apply to the first list only.
    condition.sql =
        lists.size() == 1 ? lists.first() : QLatin1Char('(') + lists.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    condition.params.reserve(static_cast<size_t>(ids.size()));
    // The parameters follow the order of `ids`, which is also the order of the placeholders across
    // the lists.
    for (int id : ids) condition.params.emplace_back(id);
    return condition;
}

QList<QList<int>> idChunks(const QList<int>& ids) {
    QList<QList<int>> chunks;
    // mid stops at the end of the list, so the last chunk may be shorter: 5 ids with a limit of 2
    // give chunks of 2, 2 and 1.
    for (qsizetype at = 0; at < ids.size(); at += kMaxIdsPerStatement) chunks.append(ids.mid(at, kMaxIdsPerStatement));
    return chunks;
}

QList<int> Branch::ids() const {
    QList<int> all;
    for (const QList<int>& level : levels) all += level;
    return all;
}

// The first level is the starting id itself, whether or not SHTAT holds it, so a branch is never
// empty. Each later level holds the children of the one before.
Branch loadBranch(db::Database& db, int shtatId) {
    Branch branch;
    branch.levels.append(QList<int>{shtatId});
    QSet<int> met{shtatId};
    for (;;) {
        QList<int> next;
        for (const QList<int>& chunk : idChunks(branch.levels.last())) {
            const IdCondition parents = idInCondition(QStringLiteral("PARENT"), chunk);
            const db::Rows rows =
                db.query(QStringLiteral("SELECT ID FROM SHTAT WHERE ID<>PARENT AND ") + parents.sql, parents.params);
            for (const db::Row& row : rows) {
                const int id = row.at(0).toInt();
                if (met.contains(id)) continue;
                met.insert(id);
                next.append(id);
            }
        }
        if (next.isEmpty()) break;
        // A level is added only after all chunks of its parents are read, because the loop above
        // takes its parents from the last level.
        branch.levels.append(next);
    }
    return branch;
}

BranchTree BranchTree::loadForOrganisation(db::Database& db, int orgId) {
    BranchTree tree;
    // Rows outside the organisation found below its rows: their own children
    // are read level by level.
    QSet<int> met;
    QList<int> outside;
    auto take = [&](const db::Rows& links) {
        for (const db::Row& link : links) {
            const int id = link.at(0).toInt();
            tree.children_[link.at(1).toInt()].append(id);
            const db::Value& org = link.at(2);
            // The first statement already reads the children of every row in the organisation, so
            // only rows of another organisation, or of none, are queued. Queuing the others too
            // would enter their children twice.
            if ((org.isNull() || org.toInt() != orgId) && !met.contains(id)) {
                met.insert(id);
                outside.append(id);
            }
        }
    };
    take(db.query(QStringLiteral("SELECT c.ID, c.PARENT, c.ORG_ID FROM SHTAT p JOIN SHTAT c ON c.PARENT=p.ID "
                                 "WHERE p.ORG_ID=? AND c.ID<>c.PARENT"),
                  {orgId}));
    while (!outside.isEmpty()) {
        // The queue is emptied before the level is read, since `take` fills it with the next level
        // meanwhile.
        const QList<int> level = std::exchange(outside, {});
        for (const QList<int>& chunk : idChunks(level)) {
            const IdCondition parents = idInCondition(QStringLiteral("PARENT"), chunk);
            take(db.query(QStringLiteral("SELECT ID, PARENT, ORG_ID FROM SHTAT WHERE ID<>PARENT AND ") + parents.sql,
                          parents.params));
        }
    }
    return tree;
}

// Links of the organisation's own rows are complete. From outside it, only rows on the way up from
// `used` are added, so a branch taken at an outside row may lack its other children. `positions`
// is appended to, not cleared, and receives the organisation's rows whose IS_OTDEL is 0.
BranchTree BranchTree::loadForUsedPositions(db::Database& db, int orgId, const QList<int>& used,
                                            QList<int>& positions) {
    BranchTree tree;
    QHash<int, int> parentOf;  // a row without a parent is its own
    auto take = [&](int id, const db::Value& parent) {
        const int above = parent.isNull() ? id : parent.toInt();
        parentOf.insert(id, above);
        if (above != id) tree.children_[above].append(id);
    };
    for (const db::Row& row :
         db.query(QStringLiteral("SELECT ID, PARENT, IS_OTDEL FROM SHTAT WHERE ORG_ID=?"), {orgId})) {
        const int id = row.at(0).toInt();
        take(id, row.at(1));
        if (!row.at(2).isNull() && row.at(2).toInt() == 0) positions.append(id);
    }
    // Up from every used position to the top of its chain; the rows on the
    // way that are not known yet are read, one statement per level.
    QSet<int> climbed;
    QList<int> unknown;
    // Stops at an id climbed before, at a top, or at a row not read yet, which it queues. If 7 has
    // parent 5 and 5 is unknown, 5 is queued; once read with parent 2, the climb goes on from 2.
    auto climb = [&](int id) {
        while (!climbed.contains(id)) {
            climbed.insert(id);
            const auto above = parentOf.constFind(id);
            if (above == parentOf.constEnd()) {
                unknown.append(id);
                return;
            }
            if (*above == id) return;
            id = *above;
        }
    };
    for (int id : used) climb(id);
    while (!unknown.isEmpty()) {
        const QList<int> level = std::exchange(unknown, {});
        for (const QList<int>& chunk : idChunks(level)) {
            const IdCondition ids = idInCondition(QStringLiteral("ID"), chunk);
            for (const db::Row& row :
                 db.query(QStringLiteral("SELECT ID, PARENT FROM SHTAT WHERE ") + ids.sql, ids.params))
                take(row.at(0).toInt(), row.at(1));
        }
        for (int id : level) {
            const auto above = parentOf.constFind(id);
            // The climb resumes at the parent because `id` is already marked as climbed and would
            // stop at once. An id that SHTAT does not hold has no entry and ends its chain here.
            if (above != parentOf.constEnd() && *above != id) climb(*above);
        }
    }
    return tree;
}

QList<int> BranchTree::branchOf(int shtatId) const {
    QList<int> branch{shtatId};
    const auto leaf = children_.constFind(shtatId);
    if (leaf == children_.constEnd()) return branch;
    QSet<int> met{shtatId};
    // `branch` is both the result and the queue. It grows during the walk, so it is read by index;
    // iterators could become invalid on append.
    for (qsizetype at = 0; at < branch.size(); ++at) {
        const auto below = children_.constFind(branch[at]);
        if (below == children_.constEnd()) continue;
        for (int id : *below) {
            if (met.contains(id)) continue;
            met.insert(id);
            branch.append(id);
        }
    }
    return branch;
}

}  // namespace vdm::vacplan
