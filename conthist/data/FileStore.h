#pragma once

#include "common/core/Error.h"

#include "common/db/Database.h"
#include "conthist/data/AccessRule.h"

#include <QDate>
#include <QString>

#include <stdexcept>

namespace vdm::conthist {

// Thrown when the file chosen cannot be stored; what() says why in the
// clerk's words: it cannot be read, it is no regular file (a folder, a
// device, a pipe), or its name does not fit the column. Nothing is stored.
class SourceRefused : public Error {
public:
    using Error::Error;
};

// The most characters FILENAME holds.
constexpr qsizetype kMaxStoredNameLength = 200;

// The longest file name the file systems take, in bytes of UTF-8.
constexpr qsizetype kMaxNameBytes = 255;

// The name a stored file takes on disk: the stored name without any folder
// (either slash), without control characters; "." and ".." and an empty name
// become "Файл <id>"; shortened to fit kMaxNameBytes. Never leaves the
// folder it is put in.
QString bareFileName(const QString& storedName, int fileId);

// The name shortened (at the end of its stem, never inside a character) to
// fit kMaxNameBytes, keeping its extension.
QString fitNameLength(const QString& name);

// A file to store: `sourcePath` is read segment by segment into OUT_FILE,
// its bare name goes into FILENAME.
struct NewHistoryFile {
    int recordId = 0;  // HIST_ID: the record it is attached to, 0 for the employee's own file
    int agentId = 0;
    int userId = 0;  // the owner
    QDate date;      // invalid: no DATE_FILE
    QString description;
    QString sourcePath;
};

// Stores the file in one change (key from SP_GEN_HIST_FILE_ID) and returns
// its ID. A file for a record needs the record's owner or the privileged user
// and a record of the same employee, checked in the same change (the record
// stays locked until the file is in). Throws ChangeDenied or RecordGone
// when that fails, SourceRefused when the file cannot be read, is no regular
// file or its name does not fit FILENAME (Windows-1251, 200 characters),
// db::DbError when the database refuses, Cancelled when
// `progress` says stop; nothing is stored then.
int storeNewFile(db::Database& db, const NewHistoryFile& file, const Progress& progress = {});

// A change of a stored file by the user `userId`.
struct FileReplacement {
    int fileId = 0;
    int agentId = 0;
    int userId = 0;
    QDate date;  // invalid: DATE_FILE stays as it is
    QString description;
    QString sourcePath;  // empty: the content and the name stay
};

// Writes the new date, description and AGENT_ID, and, when a source is
// given, its content and bare name, in one change. The owner, the record and
// the key stay. Throws ChangeDenied (nothing written) when the file is
// another employee's or the user is neither its owner nor the privileged
// user, db::DbError when the file is gone or the database refuses, and as
// storeNewFile for the source.
void replaceFile(db::Database& db, const FileReplacement& change, const Progress& progress = {});

// Deletes the file of the employee `agentId`, when the user is its owner or
// the privileged user (otherwise ChangeDenied, nothing deleted). A file
// already gone is no error.
void deleteFile(db::Database& db, int fileId, int agentId, int userId);

// Writes the file's content into `folder` under its bare name for this user
// only (see writePrivateCopy: a link of that name is replaced, never written
// through), and returns the path written. The copy appears only once
// complete; until then what was there stays. Throws vdm::Error
// naming the file and the cause when it cannot be written, db::DbError when
// the file is gone.
QString writeFileCopy(db::Database& db, int fileId, const QString& folder, const Progress& progress = {});

}  // namespace vdm::conthist
