// "Проверка" of a schedule of 10,000 rows, five per position, over a staffing
// tree of five levels (400 departments, 2,000 positions): the check's
// statements, its work in memory and the report's lines (against raw_read),
// and the same check done statement by statement on the same data, which
// ours is compared with in turn (check_schedule_to_per_statement: it should
// take at least twenty times as long as ours).

#include "bench/Bench.h"

#include "common/db/DbError.h"
#include "tests/vacplan/PerStatementVacationCheck.h"
#include "vacplan/data/VacationCheck.h"

#include <QDate>
#include <QElapsedTimer>

#include <random>

namespace vdm::bench {
namespace {

constexpr int kRowsPerPosition = 5;

// Organisation 1: the root; 8, 56 and 336 departments on levels 2 to 4; 25
// positions on level 4 (below level-3 departments) with two positions each
// below them, and 1,925 positions below the level-4 departments: 2,000
// positions on levels 4 and 5. Schedule 1 (2026): five rows per position,
// planned over one year, one row in thirty without a date; each row's OTDEL
// is the department above its position (361 names).
void fillCheckFixture(db::Database& database) {
    database.change([](db::WriteUnit& unit) {
        db::PreparedStatement shtat = unit.prepare(QStringLiteral(
            "INSERT INTO SHTAT (ID, PARENT, ORG_ID, IS_OTDEL, TITLE_FULL, FULL_NAME) VALUES (?, ?, 1, ?, ?, ?)"));
        int nextId = 1;
        auto add = [&](int parent, int isOtdel, const QString& name) {
            const int id = nextId++;
            shtat.execute({id, parent < 0 ? id : parent, isOtdel, name, name});
            return id;
        };
        const int root = add(-1, -1, QStringLiteral("ООО «Завод»"));
        std::vector<int> level2, level3, level4;
        for (int i = 0; i < 8; ++i) level2.push_back(add(root, 1, QStringLiteral("Производство № %1").arg(i + 1)));
        for (int i = 0; i < 56; ++i) level3.push_back(add(level2[i % 8], 1, QStringLiteral("Цех № %1").arg(i + 1)));
        for (int i = 0; i < 336; ++i)
            level4.push_back(add(level3[i % 56], 1, QStringLiteral("Участок № %1").arg(i + 1)));
        std::vector<int> positions;
        std::vector<QString> departmentOf;  // per position: the name of the department above it
        auto position = [&](int parent, const QString& department) {
            const int n = static_cast<int>(positions.size()) + 1;
            positions.push_back(add(
                parent, 0, QStringLiteral("Оператор станков %1 разряда (штатная единица № %2)").arg(n % 6 + 1).arg(n)));
            departmentOf.push_back(department);
            return positions.back();
        };
        for (int i = 0; i < 25; ++i) {
            const QString workshop = QStringLiteral("Цех № %1").arg(i * 2 + 1);
            const int head = position(level3[static_cast<size_t>(i) * 2], workshop);
            position(head, workshop);
            position(head, workshop);
        }
        for (int i = 0; i < 1925; ++i) {
            const size_t section = static_cast<size_t>(i) % level4.size();
            position(level4[section], QStringLiteral("Участок № %1").arg(section + 1));
        }
        unit.execute(QStringLiteral("INSERT INTO OTP_GRAF_H (ID, ORG_ID, IS_YEAR, FOR_YEAR, DOC_NUM, DOC_DATE) "
                                    "VALUES (1, 1, 0, '2026', '1', ?)"),
                     {QDate(2025, 12, 1)});

        std::mt19937 random(2026);
        auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        db::PreparedStatement row = unit.prepare(QStringLiteral(
            "INSERT INTO OTP_GRAF_STR (DOCH_ID, SHTAT_ID, AGENT_ID, OTDEL, DOLJN, FIO, COUNT_DAY, PLAN_DATE) "
            "VALUES (1, ?, ?, ?, ?, ?, ?, ?)"));
        int agent = 1000;
        for (size_t p = 0; p < positions.size(); ++p) {
            for (int k = 0; k < kRowsPerPosition; ++k, ++agent) {
                const QDate plan = pick(0, 29) == 0 ? QDate() : QDate(2026, 1, 1).addDays(pick(0, 364));
                row.execute({positions[p], agent, departmentOf[p], QStringLiteral("Оператор станков"),
                             QStringLiteral("Сотрудникова Мария Ивановна %1").arg(agent), pick(0, 3) == 0 ? 28 : 14,
                             plan});
            }
        }
    });
}

}  // namespace

db::ConnectionSettings checkDatabase(Context& context) {
    return context.sharedDatabase(QStringLiteral("check_schedule"), [](const db::ConnectionSettings& settings) {
        db::Database fill(settings);
        fillCheckFixture(fill);
    });
}

double checkSchedule(Context& context) {
    db::Database database(checkDatabase(context));
    return context.timeWarm(QStringLiteral("check_schedule"), [&] {
        QElapsedTimer timer;
        timer.start();
        const vacplan::VacationCheckReport report = vacplan::checkSimultaneousVacations(database, 1, 1);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (!report.error.isEmpty() || report.lines.size() < 2000 * 3)
            throw db::DbError(db::ErrorKind::General, QStringLiteral("check incomplete: ") + report.error);
        return elapsed;
    });
}

// Timed once: it takes seconds. Its report must be ours line for line, the
// verdicts apart.
double checkSchedulePerStatement(Context& context) {
    db::Database database(checkDatabase(context));
    QElapsedTimer timer;
    timer.start();
    const QStringList reference = test::perStatementVacationCheck(database, 1, 1);
    const double ms = timer.nsecsElapsed() / 1e6;
    const QStringList ours = vacplan::checkSimultaneousVacations(database, 1, 1).lines;
    bool same = ours.size() == reference.size();
    for (qsizetype i = 0; same && i < ours.size(); ++i)
        same = test::isVerdictLine(reference[i]) ? test::isVerdictLine(ours[i]) : ours[i] == reference[i];
    if (!same) throw db::DbError(db::ErrorKind::General, QStringLiteral("the two reports differ"));
    return ms;
}

}  // namespace vdm::bench
