#pragma once

#include "common/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vdm::conthist {

// What the contact editor writes. An invalid date is no date; category 0 is
// none.
struct ContactFields {
    QDate date;
    QString description;
    int category = 0;
    QString note;
};

// A record's edited columns as they were read, NULLs kept: what a save of
// the record compares with before it writes.
struct ContactSnapshot {
    db::Value agentId;
    db::Value date;
    db::Value description;
    db::Value category;
    db::Value note;
};

// The snapshot of a row of the contact list (or any row with the columns
// AGENT_ID, CON_DATE, OPISANIE, KATEGORI, PRIMECH).
ContactSnapshot snapshotOf(const db::Row& row);

// A new record of the employee owned by `userId`; US_VALUE takes the
// privileged user of the settings row in the same change. Returns its ID.
int insertContact(db::Database& db, int agentId, int userId, const ContactFields& fields);

enum class SaveOutcome {
    Saved,
    ChangedMeanwhile,  // the row differs from `loaded`: nothing was written
    Deleted,           // the row is gone: nothing was written
};

// Writes the edited columns (and AGENT_ID) of the record `id` of the
// employee `agentId` for the user `userId`, but only when the row still holds
// the values of `loaded`; the rights test, the comparison and the write are
// one change. The owner and US_VALUE stay. Throws ChangeDenied (nothing
// written) when the record is another employee's or the user is neither its
// owner nor the privileged user.
SaveOutcome updateContact(db::Database& db, int id, int agentId, int userId, const ContactSnapshot& loaded,
                          const ContactFields& fields);

// The record's current values; nothing when it is gone.
std::optional<ContactSnapshot> readContact(db::Database& db, int id);

// Deletes the record of the employee `agentId` and every file attached to it
// in one change, when `userId` is its owner or the privileged user
// (otherwise ChangeDenied, nothing deleted). A record already gone is no error.
void deleteContactWithFiles(db::Database& db, int id, int agentId, int userId);

}  // namespace vdm::conthist
