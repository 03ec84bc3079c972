// The schedule module's bulk work through our data layer, against the raw
// limits of the same run: adding all 10,000 employees of an organisation to a
// schedule (against raw_insert, in the same database) and loading a schedule
// of 10,000 rows into the rows grid (against raw_read, the same rows).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "vacplan/data/AddEmployees.h"
#include "vacplan/data/ScheduleRows.h"
#include "vacplan/ui/GridColumns.h"

#include <QElapsedTimer>

namespace vdm::bench {
namespace {

constexpr int kEmployees = 10000;
constexpr int kPositions = 500;

// Organisation 1: kPositions positions in 20 departments, kEmployees employees
// with one current placement each.
void fillOrganisation(db::Database& database) {
    database.change([](db::WriteUnit& unit) {
        unit.execute(
            QStringLiteral("INSERT INTO ORGS (ID, FULL_NAME, SMALL_NAME) VALUES (1, ?, ?)"),
            {QStringLiteral("Общество с ограниченной ответственностью «Завод»"), QStringLiteral("ООО «Завод»")});
        db::PreparedStatement shtat = unit.prepare(
            QStringLiteral("INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, FULL_NAME, DOLGN, PODRAZDEL) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, ?)"));
        shtat.execute(
            {1, 1, -1, QStringLiteral("ООО «Завод»"), QStringLiteral("ООО «Завод»"), db::Value(), db::Value()});
        for (int d = 0; d < 20; ++d) {
            const QString department = QStringLiteral("Цех № %1").arg(d + 1);
            shtat.execute({2 + d, 1, 1, department, department, db::Value(), department});
        }
        for (int p = 0; p < kPositions; ++p) {
            const QString department = QStringLiteral("Цех № %1").arg(p % 20 + 1);
            const QString position = QStringLiteral("Оператор станков %1 разряда").arg(p % 6 + 1);
            shtat.execute({100 + p, 2 + p % 20, 0, position, position + QStringLiteral(" (штатная единица)"), position,
                           department});
        }
        db::PreparedStatement agent = unit.prepare(
            QStringLiteral("INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (?, 1, 1, ?, ?)"));
        db::PreparedStatement placement =
            unit.prepare(QStringLiteral("INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK, "
                                        "START_DATE) VALUES (?, ?, ?, 1, 0, ?)"));
        for (int i = 0; i < kEmployees; ++i) {
            const int id = 1000 + i;
            agent.execute({id, QString::number(i + 1),
                           QStringLiteral("Сотрудникова Мария Ивановна %1").arg((i * 7919) % kEmployees)});
            placement.execute({id, id, 100 + i % kPositions, QDate(2020, 1, 1).addDays(i % 1000)});
        }
    });
}

}  // namespace

db::ConnectionSettings organisationDatabase(Context& context) {
    return context.sharedDatabase(QStringLiteral("organisation"), [](const db::ConnectionSettings& settings) {
        db::Database database(settings);
        fillOrganisation(database);
    });
}

double addAllEmployees(Context& context) {
    db::Database database(organisationDatabase(context));
    return context.timeWarm(QStringLiteral("add_all_employees"), [&] {
        // Every run fills a schedule of its own.
        const int scheduleId = context.newScheduleId();
        QElapsedTimer timer;
        timer.start();
        const int added = vacplan::addAllEmployees(database, scheduleId, 1);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (added != kEmployees) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
        return elapsed;
    });
}

double loadScheduleRowsIntoGrid(Context& context) {
    db::Database database(scheduleRowsDatabase(context));
    return context.timeWarm(QStringLiteral("load_schedule_rows"), [&] {
        QElapsedTimer timer;
        timer.start();
        // Read into the rows grid's model, as the main window does.
        ui::FilterGrid grid;
        grid.setColumns(vacplan::scheduleRowsColumns());
        grid.setRows(vacplan::loadScheduleRows(database, 1));
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (grid.shownCount() != kScheduleRows) throw db::DbError(db::ErrorKind::General, QStringLiteral("rows lost"));
        return elapsed;
    });
}

}  // namespace vdm::bench
