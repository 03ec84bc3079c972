/*
 * Builds the text report of coinciding planned vacations in one schedule, position by position,
 * with a fresh query for each step. For a position it loads the branch, counts the branch's rows,
 * then compares each row with the others and takes one off the count per coinciding pair. The sign
 * of what is left picks the verdict line. The day arithmetic stays in local helpers and works on
 * inclusive Julian day numbers.
 */
#include "tests/vacplan/PerStatementVacationCheck.h"

#include "vacplan/data/Branch.h"
#include "vacplan/data/VacationCheck.h"

#include <optional>

namespace vdm::test {

using namespace vdm::vacplan;

namespace {

// The days of a row's planned vacation as day numbers, counted here and not
// by the product: from PLAN_DATE to PLAN_DATE + COUNT_DAY, both included (no
// day count counts as 0); none without PLAN_DATE.
struct PlannedDays {
    qint64 first;
    qint64 last;
};

std::optional<PlannedDays> plannedDays(const db::Row& row) {
    if (row.isNull(u"PLAN_DATE")) return std::nullopt;
    const qint64 first = row[u"PLAN_DATE"].toDate().toJulianDay();
    return PlannedDays{first, first + row[u"COUNT_DAY"].toInt()};
}

// Whether b's vacation starts or ends on a day of a's.
bool startsOrEndsWithin(const std::optional<PlannedDays>& a, const std::optional<PlannedDays>& b) {
    // A row without a planned date coincides with nothing, yet it is still part of the COUNT that
    // the verdict starts from.
    if (!a || !b) return false;
    auto within = [&a](qint64 day) { return a->first <= day && day <= a->last; };
    // Nesting counts one way: 05.07-06.07 lies within 01.07-15.07, but neither end of the longer
    // vacation lies within the shorter.
    return within(b->first) || within(b->last);
}

}  // namespace

QStringList perStatementVacationCheck(db::Database& db, int orgId, int scheduleId) {
    QStringList report{kCheckStarted};
    const db::Rows positions = db.query(QStringLiteral("select * from SHTAT where IS_OTDEL=0 AND ORG_ID = ?"), {orgId});
    for (const db::Row& position : positions) {
        const QString name = position[u"FULL_NAME"].toString();
        report << positionHeading(name);
        const IdCondition branch =
            idInCondition(QStringLiteral("SHTAT_ID"), loadBranch(db, position[u"ID"].toInt()).ids());
        db::Params params = branch.params;
        // Parameters follow the order of the placeholders: the branch condition's own, then
        // DOCH_ID, then the row ID in the inner query.
        params.emplace_back(scheduleId);
        int n = db.query(QStringLiteral("SELECT COUNT(og.ID) as CNT FROM OTP_GRAF_STR og WHERE ") + branch.sql +
                             QStringLiteral(" AND DOCH_ID=?"),
                         params)
                    .first()[u"CNT"]
                    .toInt();
        const QString list = QStringLiteral(
                                 "SELECT ID, DOCH_ID, SHTAT_ID, AGENT_ID, DOLJN, OTDEL, FIO, COUNT_DAY,  PLAN_DATE, "
                                 "FAKT_DATE, PERENOS_DOC, PERENOS_DATE, COMMENT FROM OTP_GRAF_STR og WHERE ") +
                             branch.sql + QStringLiteral(" AND DOCH_ID=?");
        for (const db::Row& a : db.query(list, params)) {
            db::Params others = params;
            others.emplace_back(a[u"ID"]);
            for (const db::Row& b : db.query(list + QStringLiteral(" AND ID <> ?"), others)) {
                if (!startsOrEndsWithin(plannedDays(a), plannedDays(b))) continue;
                report << kCoincidenceFound << positionLine(name) << employeeLine(b[u"FIO"].toString());
                --n;
            }
        }
        // Three rows that coincide in both directions give 3 - 6 = -3, while two rows have at most
        // two pairs and stop at 0.
        report << (n < 0 ? kVerdictFound : kVerdictNone) << kCheckSeparator;
    }
    report << kCheckFinished;
    return report;
}

bool isVerdictLine(const QString& line) { return line == kVerdictFound || line == kVerdictNone; }

}  // namespace vdm::test
