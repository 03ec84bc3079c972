#pragma once

#include "common/data/SaveRule.h"
#include "common/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vdm::conthist {

// The columns of a record that the contact editor shows and writes. An
// invalid date is no date; category 0 is none.
struct ContactFields {
    QDate date;
    QString description;
    int category = 0;
    QString note;
    bool operator==(const ContactFields&) const = default;
};

// A new record of the employee owned by `userId`; US_VALUE takes the
// privileged user of the settings row in the same change. Returns its ID.
int insertContact(db::Database& db, int agentId, int userId, const ContactFields& fields);

// The record's columns as stored; nothing when it is gone.
std::optional<ContactFields> readContact(db::Database& db, int id);

// The editor's columns in its order, each with its caption and with the
// value loaded and the value typed side by side.
QList<data::EditedField> contactFields(const ContactFields& loaded, const ContactFields& typed);

// "Сохранить" of the record `id` of the employee `agentId` by the user
// `userId`, by the save rule (common/data/SaveRule.h): writes only the
// columns whose value the user changed from `loaded`; refused when another
// user changed one of those meanwhile, Gone when the record was deleted.
// The rights test (the record's employee, its owner or the privileged user)
// is made in the same change: ChangeDenied, nothing written. The owner,
// US_VALUE and AGENT_ID stay. Throws db::DbError when the database refuses
// (LockConflict when another user holds the record longer than lock_timeout).
data::SaveResult updateContact(db::Database& db, int id, int agentId, int userId, const ContactFields& loaded,
                               const ContactFields& typed);

// After a refused save: `loaded` becomes the record as stored now and
// `typed` keeps what the user changed, showing the stored values elsewhere,
// so that the next save writes the user's values on purpose.
void takeRefusal(ContactFields& loaded, ContactFields& typed, const data::SaveResult& result);

// The refusal's conflicts with categories by their names instead of their
// IDs (none for 0), for the message.
data::SaveResult withCategoryNames(db::Database& db, data::SaveResult result);

// Deletes the record of the employee `agentId` and every file attached to it
// in one change, when `userId` is its owner or the privileged user
// (otherwise ChangeDenied, nothing deleted). A record already gone is no error.
void deleteContactWithFiles(db::Database& db, int id, int agentId, int userId);

}  // namespace vdm::conthist
