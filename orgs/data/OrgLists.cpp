/*
 * Reads and changes the rows behind two per-organisation lists and fetches the departments, names
 * and positions offered when filling them. Each function sends one statement and keeps nothing
 * between calls. The lists are loaded by organisation, while renaming and deleting take the row's
 * own ID, which the two list loads return with each row. After a change the caller has to load
 * again to see it.
 */
#include "orgs/data/OrgLists.h"

namespace vdm::orgs {

db::Rows loadAcquaintanceList(db::Database& db, int orgId) {
    return db.query(QStringLiteral("SELECT ID, ORG_ID, NAME_DOC FROM DOC_LIST_OZNAKOM WHERE ORG_ID=?"), {orgId});
}

void addAcquaintanceDocument(db::Database& db, int orgId, const QString& name) {
    db.execute(QStringLiteral("INSERT INTO DOC_LIST_OZNAKOM (ORG_ID, NAME_DOC) VALUES (?, ?)"), {orgId, name});
}

void renameAcquaintanceDocument(db::Database& db, int id, const QString& name) {
    db.execute(QStringLiteral("UPDATE DOC_LIST_OZNAKOM SET NAME_DOC=? WHERE ID=?"), {name, id});
}

void deleteAcquaintanceDocument(db::Database& db, int id) {
    db.execute(QStringLiteral("DELETE FROM DOC_LIST_OZNAKOM WHERE ID=?"), {id});
}

db::Rows loadClearanceSheet(db::Database& db, int orgId) {
    return db.query(
        QStringLiteral("SELECT ID, ORG_ID, PODRAZD, DOLJN, FIO, FIO_SHORT FROM ORG_CHECK_LIST WHERE ORG_ID=?"),
        {orgId});
}

void addClearanceSigner(db::Database& db, int orgId, const ClearanceSigner& signer) {
    db.execute(QStringLiteral("INSERT INTO ORG_CHECK_LIST (ORG_ID, PODRAZD, DOLJN, FIO, FIO_SHORT) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {orgId, signer.department, signer.position, signer.fullName, signer.shortName});
}

void deleteClearanceSigner(db::Database& db, int id) {
    db.execute(QStringLiteral("DELETE FROM ORG_CHECK_LIST WHERE ID=?"), {id});
}

QStringList loadDepartments(db::Database& db, int orgId) {
    QStringList names;
    // IS_DEL must be NULL for a department to count; a row holding 0 there is left out as well.
    for (const db::Row& row : db.query(QStringLiteral("SELECT PODRAZDEL FROM SHTAT "
                                                      "WHERE IS_DEL IS NULL AND IS_OTDEL=1 AND ORG_ID=?"),
                                       {orgId}))
        names << row[u"PODRAZDEL"].toString();
    return names;
}

std::optional<PersonNames> loadPersonNames(db::Database& db, int agentId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT KTO_FULL, KTO_SHORT FROM AGENTS WHERE ID=?"), {agentId});
    // No such person gives nullopt, which a caller can tell from a person whose names are empty.
    if (rows.empty()) return std::nullopt;
    return PersonNames{rows.first()[u"KTO_FULL"].toString(), rows.first()[u"KTO_SHORT"].toString()};
}

QStringList loadCurrentPositions(db::Database& db, int agentId) {
    QStringList positions;
    // The inner SELECT gives NULL where an assignment's SHTAT row is missing, whereas an inner
    // join would drop the assignment. Repeated positions are kept.
    for (const db::Row& row :
         db.query(QStringLiteral("SELECT (SELECT sh.DOLGN FROM SHTAT sh WHERE sh.ID=ash.SHTAT_ID) AS DOLGN_STR "
                                 "FROM AGENTS_SHTAT ash WHERE ash.IS_WORK>=1 AND ash.AGENT_ID=?"),
                  {agentId}))
        positions << row[u"DOLGN_STR"].toString();
    return positions;
}

}  // namespace vdm::orgs
