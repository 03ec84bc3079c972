/*
 * Reads the lists behind the contact history: contacts, attached and unattached files, categories,
 * and two small lookups. The three employee lists share one pattern: listParams decides whether
 * the privileged user's rows are hidden, and ownerFilter derives the SQL condition from the number
 * of parameters, so the text and the values agree. Nothing here writes to the database.
 */
#include "conthist/data/HistoryLists.h"

#include "conthist/data/AccessRule.h"

namespace vdm::conthist {
namespace {

// Ends in a space because the callers append their WHERE directly.
const QString kFileColumns = QStringLiteral(
    "SELECT hf.ID, hf.HIST_ID, hf.AGENT_ID, hf.USER_ID, hf.DATE_FILE, hf.DESCRIPTION, hf.FILENAME "
    "FROM HIST_FILE hf ");

// The employee, and the privileged user when his rows are to be left out.
db::Params listParams(int agentId, int currentUser, std::optional<int> privilegedUser) {
    // The dereference relies on hidesPrivilegedUser being true only when privilegedUser holds a
    // value.
    return hidesPrivilegedUser(privilegedUser, currentUser) ? db::Params{agentId, *privilegedUser}
                                                            : db::Params{agentId};
}

// The condition that leaves out what the privileged user owns (the second
// parameter), when the parameters carry him.
QString ownerFilter(const QString& ownerColumn, const db::Params& params) {
    // The added placeholder is the second one, so the filter must follow the condition on the
    // employee. A row whose owner is NULL would drop out as well, since NULL <> ? is not true in
    // SQL.
    return params.size() > 1 ? QStringLiteral(" AND ") + ownerColumn + QStringLiteral(" <> ?") : QString();
}

}  // namespace

QString loadEmployeeName(db::Database& db, int agentId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT KTO_FULL FROM AGENTS WHERE ID = ?"), {agentId});
    return rows.empty() ? QString() : rows.first().at(0).toString();
}

db::Rows loadContacts(db::Database& db, int agentId, int currentUser, std::optional<int> privilegedUser) {
    const db::Params params = listParams(agentId, currentUser, privilegedUser);
    const QString filter = ownerFilter(QStringLiteral("ah.US"), params);
    // The category and the owner's name come from subselects, so a contact whose category or user
    // no longer exists is still listed, with NULL in that column.
    return db.query(
        QStringLiteral("SELECT ah.ID, ah.AGENT_ID, ah.CON_DATE, ah.OPISANIE, ah.KATEGORI, ah.US, ah.US_VALUE, "
                       "ah.PRAVA, (SELECT sp.SPR_VALUE FROM SPR sp WHERE sp.ID = ah.KATEGORI) AS KAT, ah.PRIMECH, "
                       "(SELECT u.FULL_NAME FROM USERS u WHERE u.ID = ah.US) AS \"USE\" "
                       "FROM HIST_AGENTS ah WHERE ah.AGENT_ID = ?") +
            filter + QStringLiteral(" ORDER BY ah.ID"),
        params);
}

db::Rows loadAttachedFiles(db::Database& db, int agentId, int currentUser, std::optional<int> privilegedUser) {
    const db::Params params = listParams(agentId, currentUser, privilegedUser);
    const QString filter = ownerFilter(QStringLiteral("hf.USER_ID"), params);
    // The employee is taken from the record the file hangs on, not from the file's own AGENT_ID. A
    // file whose record no longer exists therefore appears in neither file list.
    return db.query(kFileColumns +
                        QStringLiteral("WHERE hf.HIST_ID <> 0 AND EXISTS (SELECT 1 FROM HIST_AGENTS ah "
                                       "WHERE ah.ID = hf.HIST_ID AND ah.AGENT_ID = ?)") +
                        filter + QStringLiteral(" ORDER BY hf.HIST_ID, hf.ID"),
                    params);
}

db::Rows loadUnattachedFiles(db::Database& db, int agentId, int currentUser, std::optional<int> privilegedUser) {
    const db::Params params = listParams(agentId, currentUser, privilegedUser);
    const QString filter = ownerFilter(QStringLiteral("hf.USER_ID"), params);
    // HIST_ID 0 is what storeNewFile writes for a file without a record; here the file's own
    // AGENT_ID decides whose it is.
    return db.query(kFileColumns + QStringLiteral("WHERE hf.HIST_ID = 0 AND hf.AGENT_ID = ?") + filter +
                        QStringLiteral(" ORDER BY hf.ID"),
                    params);
}

db::Rows loadCategoryItems(db::Database& db) {
    return db.query(QStringLiteral("SELECT ID, SPR_VALUE FROM SPR WHERE CONTEXT = ? ORDER BY SPR_VALUE"),
                    {kContactCategoryKind});
}

// Looks by ID alone, whatever the CONTEXT, so a value of another reference kind also counts as
// existing.
bool referenceValueExists(db::Database& db, int id) {
    return !db.query(QStringLiteral("SELECT ID FROM SPR WHERE ID = ?"), {id}).empty();
}

}  // namespace vdm::conthist
