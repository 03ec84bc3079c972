#pragma once

#include "common/db/Database.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vdm::vacplan {

// A condition "COLUMN IN (?,?,?)" over IDs, with the IDs as its parameters.
// The server takes at most 1,500 values in one IN list, so a longer list
// becomes "(COLUMN IN (?,...) OR COLUMN IN (?,...))" — still one statement.
// An empty list gives a condition that holds for no row.
struct IdCondition {
    QString sql;
    db::Params params;
};
IdCondition idInCondition(const QString& column, const QList<int>& ids);

// The server takes at most 1,500 values in one IN list.
inline constexpr int kInListLimit = 1500;

// The server takes at most 32,767 parameters in one statement, and preparing
// one grows faster than its length beyond about 10,000, so a list of IDs
// longer than this goes into several statements (idChunks splits it).
inline constexpr int kMaxIdsPerStatement = 10000;
QList<QList<int>> idChunks(const QList<int>& ids);

// The branch of a staffing position: the position's ID, then level by level
// the IDs of the SHTAT rows whose PARENT is in the previous level and whose
// ID differs from their PARENT, each level in the order the server returns
// it. One statement per level (the last one finds nothing; a level of more
// than kMaxIdsPerStatement rows takes one statement per chunk). An ID met a
// second time is neither listed again nor followed, so PARENT links that
// form a cycle end the walk instead of making it endless.
struct Branch {
    QList<QList<int>> levels;  // levels[0] = {the position}; levels[k] = the rows k steps below it
    QList<int> ids() const;    // all levels joined, the position first
};
Branch loadBranch(db::Database& db, int shtatId);

// The staffing links below the rows of one organisation, for work that needs
// the branches of many of its positions: read at once (the children of all
// its rows in one statement, then level by level below children that belong
// to no or another organisation, usually none), then every branch comes from
// memory.
class BranchTree {
public:
    static BranchTree loadForOrganisation(db::Database& db, int orgId);

    // The IDs of loadBranch(db, shtatId).ids() for a row of the organisation
    // or any row below one: the row first, then level by level (within a
    // level grouped by parent, so the order inside a level may differ).
    QList<int> branchOf(int shtatId) const;

    // The links as far as the rows on some positions need them: the
    // organisation's own rows in one statement (the IDs of its positions,
    // IS_OTDEL 0, go to `positions` in the order read), then, level by level,
    // the rows above a position of `used` that lie outside the organisation
    // (usually none, so usually one statement in all). branchOf() of a row
    // of the organisation then holds the same positions of `used` as
    // loadBranch() does; rows without a used position below them may be left out.
    static BranchTree loadForUsedPositions(db::Database& db, int orgId, const QList<int>& used, QList<int>& positions);

private:
    QHash<int, QList<int>> children_;  // PARENT -> the rows below it (ID <> PARENT), in the order read
};

}  // namespace vdm::vacplan
