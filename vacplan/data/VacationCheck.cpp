/*
 * Builds a text report on overlapping vacations in one schedule, position by position.
 * checkSimultaneousVacations loads the data once through readCheckData; checkPosition then works
 * from memory, listing the overlaps within the position's branch and closing with a verdict on the
 * branch as a whole. The listed pairs come from coincides and the verdict from allOnLeaveAtOnce,
 * so coincidences can stand above a negative verdict when only part of the branch is away
 * together.
 */
#include "vacplan/data/VacationCheck.h"

#include "common/db/DbError.h"
#include "vacplan/data/Branch.h"

#include <QHash>

#include <algorithm>

namespace vdm::vacplan {

PlannedVacation plannedVacation(const db::Row& row) { return plannedVacation(row[u"PLAN_DATE"], row[u"COUNT_DAY"]); }

PlannedVacation plannedVacation(const db::Value& planDate, const db::Value& countDay) {
    // An unplanned vacation still carries valid dates, so `planned` must be tested before they are
    // compared.
    if (planDate.isNull()) return {QDate(1899, 12, 30), QDate(1899, 12, 30), false};
    const QDate start = planDate.toDate();
    return {start, start.addDays(countDay.toInt()), true};
}

// Tests only the ends of b against a, so the order matters: a = 5-10 July with b = 1-20 July gives
// false, the reverse gives true. checkPosition tries both orders, so such a pair is still found,
// once; a partial overlap is found from both sides.
bool coincides(const PlannedVacation& a, const PlannedVacation& b) {
    if (!a.planned || !b.planned) return false;
    auto within = [&a](const QDate& day) { return day >= a.start && day <= a.end; };
    return within(b.start) || within(b.end);
}

// Periods share a day exactly when the latest start is not after the earliest end: 1-10, 5-15 and
// 8-20 July give 8 and 10, so true. A single unplanned row makes the answer false.
bool allOnLeaveAtOnce(const std::vector<PlannedVacation>& branch) {
    if (branch.size() < 2) return false;
    QDate latestStart = branch.front().start;
    QDate earliestEnd = branch.front().end;
    for (const PlannedVacation& v : branch) {
        if (!v.planned) return false;
        latestStart = std::max(latestStart, v.start);
        earliestEnd = std::min(earliestEnd, v.end);
    }
    return latestStart <= earliestEnd;
}

namespace {

// A schedule row as the check needs it.
struct CheckedRow {
    int id;
    QString employeeLine;
    PlannedVacation vacation;
};

struct CheckData {
    db::Rows positions;
    BranchTree tree;
    std::vector<CheckedRow> rows;                 // in the order read
    QHash<int, std::vector<int>> rowsOfPosition;  // SHTAT_ID -> indexes into rows, ascending
};

CheckData readCheckData(db::Database& db, int orgId, int scheduleId) {
    CheckData data;
    data.positions = db.query(QStringLiteral("SELECT ID, FULL_NAME FROM SHTAT WHERE IS_OTDEL=0 AND ORG_ID=?"), {orgId});
    data.tree = BranchTree::loadForOrganisation(db, orgId);
    const db::Rows rows =
        db.query(QStringLiteral("SELECT ID, SHTAT_ID, FIO, COUNT_DAY, PLAN_DATE FROM OTP_GRAF_STR WHERE DOCH_ID=?"),
                 {scheduleId});
    data.rows.reserve(static_cast<size_t>(rows.size()));
    for (const db::Row& row : rows) {
        // The size before push_back is the index this row is about to get. A row without a
        // position gets no index entry and so falls into no branch.
        if (!row.isNull(u"SHTAT_ID"))
            data.rowsOfPosition[row.at(1).toInt()].push_back(static_cast<int>(data.rows.size()));
        data.rows.push_back({row.at(0).toInt(), employeeLine(row.at(2).toString()), plannedVacation(row)});
    }
    return data;
}

// The rows of a branch, in the order they were read.
std::vector<int> rowsOfBranch(const CheckData& data, const QList<int>& branch) {
    std::vector<int> found;
    for (int shtatId : branch) {
        const auto rows = data.rowsOfPosition.constFind(shtatId);
        if (rows != data.rowsOfPosition.constEnd()) found.insert(found.end(), rows->begin(), rows->end());
    }
    // Several positions give indexes grouped by position, and sorting restores the order read; the
    // list of a single position is already ascending.
    if (branch.size() > 1) std::sort(found.begin(), found.end());
    return found;
}

void checkPosition(const CheckData& data, const db::Row& position, QStringList& report) {
    const QString name = position.at(1).toString();
    report << positionHeading(name);
    const std::vector<int> branch = rowsOfBranch(data, data.tree.branchOf(position.at(0).toInt()));
    const QString namedPosition = positionLine(name);
    std::vector<PlannedVacation> vacations;
    vacations.reserve(branch.size());
    for (int a : branch) {
        const CheckedRow& rowA = data.rows[static_cast<size_t>(a)];
        // Added before the planned test, so that an unplanned row still reaches allOnLeaveAtOnce
        // and rules out a positive verdict.
        vacations.push_back(rowA.vacation);
        if (!rowA.vacation.planned) continue;
        for (int b : branch) {
            const CheckedRow& rowB = data.rows[static_cast<size_t>(b)];
            // Only the row itself is left out, by its ID; two rows of the same employee are
            // compared like any others.
            if (rowB.id == rowA.id || !coincides(rowA.vacation, rowB.vacation)) continue;
            report << kCoincidenceFound << namedPosition << rowB.employeeLine;
        }
    }
    report << (allOnLeaveAtOnce(vacations) ? kVerdictFound : kVerdictNone) << kCheckSeparator;
}

}  // namespace

VacationCheckReport checkSimultaneousVacations(db::Database& db, int orgId, int scheduleId) {
    VacationCheckReport report;
    report.lines << kCheckStarted;
    CheckData data;
    try {
        data = readCheckData(db, orgId, scheduleId);
    } catch (const db::DbError& e) {
        // After a failed read the report keeps its opening and the error, without kCheckFinished.
        report.error = e.message();
        return report;
    }
    for (const db::Row& position : data.positions) checkPosition(data, position, report.lines);
    report.lines << kCheckFinished;
    return report;
}

}  // namespace vdm::vacplan
