#pragma once

#include "common/db/Database.h"

#include <QList>
#include <QString>

namespace vdm::orgs {

// The reference kind of allowances and supplements ("Доплата (надбавка)").
inline constexpr int kAllowanceContext = 28;

// One item of a value list: the SPR row's ID and its SPR_VALUE.
struct ReferenceItem {
    int id = 0;
    QString value;
};

// The SPR rows of one kind, in the database's order.
QList<ReferenceItem> loadReferenceItems(db::Database& db, int context);

}  // namespace vdm::orgs
