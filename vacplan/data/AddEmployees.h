#pragma once

#include "common/core/Progress.h"
#include "common/db/Database.h"

#include <QList>
#include <QString>

#include <functional>

namespace vdm::vacplan {

// Three ways of adding rows to a schedule. A new row holds DOCH_ID, SHTAT_ID,
// AGENT_ID and copies of the position's name (DOLJN), the department's name
// (OTDEL) and the employee's name (FIO); everything else stays NULL. None of
// them looks for rows that are already there: adding twice gives two rows.
// Texts (apostrophes included) are stored as they are.

// --- One employee on one of the current positions ---

// A place of work offered for the employee: SHTAT_ID with SHTAT.TITLE_FULL.
struct Placement {
    int positionId = 0;
    QString title;
};
// The employee's current placements (AGENTS_SHTAT.IS_WORK = 1), in the
// database's order; the window preselects the first.
QList<Placement> currentPlacements(db::Database& db, int agentId);

// Adds the employee on the chosen position: DOLJN := SHTAT.DOLGN and
// OTDEL := SHTAT.PODRAZDEL of that position, FIO := `fio` (the name shown in
// the window). Returns the new row's ID.
int addEmployee(db::Database& db, int scheduleId, int agentId, int shtatId, const QString& fio);

// --- All employees of an organisation ---

// Adds a row for every placement of kind 0, 1 or 2 (VID_WORK) of every
// employee (STATUS = 1) of the organisation, whatever its IS_WORK, ordered by
// the employee's full name: DOLJN := the position's FULL_NAME, OTDEL := its
// PODRAZDEL, SHTAT_ID NULL when the position is not positive. All rows go in
// one change: when one fails none is added and the error is thrown (a DbError
// whose message names the employee and carries the server's text). Returns
// the number of rows added.
int addAllEmployees(db::Database& db, int scheduleId, int orgId, const Progress& progress = {});

// --- One department branch ---

// A department offered in the list: SHTAT.ID with TITLE_FULL.
struct Department {
    int id = 0;
    QString title;
};
// The organisation's departments in force (IS_DEL NULL, IS_OTDEL = 1), in the
// database's order.
QList<Department> loadDepartments(db::Database& db, int orgId);

// Adds everybody who works now (IS_WORK = 1, VID_WORK 0, 1 or 2) on a position
// of the department's branch (Branch.h; the branch follows PARENT links
// whatever IS_DEL says, so people under a deleted sub-department are added
// too): DOLJN := SHTAT.DOLGN, OTDEL := SHTAT.PODRAZDEL of the person's
// position, FIO := AGENTS.KTO_FULL. All rows go in one change (none when one
// fails; the error is thrown). Returns the number of rows added.
int addDepartment(db::Database& db, int scheduleId, int departmentId);

}  // namespace vdm::vacplan
