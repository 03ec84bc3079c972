/*
 * Reads one employee's printable names and personnel number by ID, and throws when no row matches.
 */
#include "print/data/Employee.h"

#include "print/data/DocumentError.h"

namespace vdm::print {

Employee loadEmployee(db::Database& db, int agentId) {
    const db::Rows rows =
        db.query(QStringLiteral("SELECT KTO_FULL, KOMU_FULL, KTO_SHORT, TAB_NUM FROM AGENTS WHERE ID = ?"), {agentId});
    if (rows.empty())
        throw DocumentError(QStringLiteral("Сотрудник с кодом %1 не найден: возможно, его удалили.").arg(agentId));
    const db::Row& row = rows.first();
    // The fields are filled by position, so this order must follow the members of Employee.
    return {row[u"KTO_FULL"].toString(), row[u"KOMU_FULL"].toString(), row[u"KTO_SHORT"].toString(),
            row[u"TAB_NUM"].toString()};
}

}  // namespace vdm::print
