/*
 * Builds one organisation in a single change, parents before children: the organisation, a root
 * that is its own parent, the departments, the positions, then the employees with their
 * placements. Keys are computed from the loop indexes, so rows can refer to each other without
 * reading any key back.
 */
#include "tests/support/LargeOrganisation.h"

#include <QDate>

namespace vdm::test {

void fillLargeOrganisation(db::Database& database, int employees, int positions) {
    database.change([&](db::WriteUnit& unit) {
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
        for (int p = 0; p < positions; ++p) {
            const QString department = QStringLiteral("Цех № %1").arg(p % 20 + 1);
            const QString position = QStringLiteral("Оператор станков %1 разряда").arg(p % 6 + 1);
            // With p = 25 the position gets ID 125 under SHTAT 7, the department named with number
            // 6. The parent key and the department text both rest on p % 20 and must change
            // together.
            shtat.execute({100 + p, 2 + p % 20, 0, position, position + QStringLiteral(" (штатная единица)"), position,
                           department});
        }
        db::PreparedStatement agent = unit.prepare(
            QStringLiteral("INSERT INTO AGENTS (ID, ID_ORG, STATUS, TAB_NUM, KTO_FULL) VALUES (?, 1, 1, ?, ?)"));
        db::PreparedStatement placement =
            unit.prepare(QStringLiteral("INSERT INTO AGENTS_SHTAT (ID, AGENT_ID, SHTAT_ID, IS_WORK, VID_WORK, "
                                        "START_DATE) VALUES (?, ?, ?, 1, 0, ?)"));
        for (int i = 0; i < employees; ++i) {
            const int id = 1000 + i;
            // Scatters name order against ID order: with 10000 employees, i = 1 gives 7919 and i =
            // 2 gives 5838. Names stay distinct unless the count is a multiple of the prime 7919.
            agent.execute({id, QString::number(i + 1),
                           QStringLiteral("Сотрудникова Мария Ивановна %1").arg((i * 7919) % employees)});
            // Employees are dealt out to the positions in turn, so positions must be above zero
            // when there are employees.
            placement.execute({id, id, 100 + i % positions, QDate(2020, 1, 1).addDays(i % 1000)});
        }
    });
}

}  // namespace vdm::test
