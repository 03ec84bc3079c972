/*
 * Reads the SPR rows of one context into ID and text pairs, giving an empty list when none match.
 */
#include "orgs/data/ReferenceItems.h"

namespace vdm::orgs {

QList<ReferenceItem> loadReferenceItems(db::Database& db, int context) {
    QList<ReferenceItem> items;
    for (const db::Row& row : db.query(QStringLiteral("SELECT ID, SPR_VALUE FROM SPR WHERE CONTEXT=?"), {context}))
        items.append({row[u"ID"].toInt(), row[u"SPR_VALUE"].toString()});
    return items;
}

}  // namespace vdm::orgs
