#pragma once

// The simultaneous-vacation check done statement by statement: for every
// position its branch (one statement per level), a count of the branch's
// rows, the list of them, and for every row the list of the others. Kept
// beside the tests and the benchmarks as the reference that the product's
// check must match line for line; its verdict is the old one (the coinciding
// ordered pairs outnumber the rows), the product's answers the question the
// window asks. It counts the days of the vacations itself, so that a fault in
// the product's arithmetic (coincides) shows as a difference.

#include "common/db/Database.h"

#include <QStringList>

namespace vdm::test {

QStringList perStatementVacationCheck(db::Database& db, int orgId, int scheduleId);

// Whether a report line is a verdict (the one line that differs between the two methods).
bool isVerdictLine(const QString& line);

}  // namespace vdm::test
