#pragma once

#include "common/core/Error.h"

#include "common/db/Database.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace vdm::orgs {

// Files stored with an organisation (ORG_FILES): local regulations the user
// adds, and the document templates the module stores for every organisation.

// A document template that comes with the installation, beside the host.
struct DocumentTemplate {
    QString fileName;  // "sh1.rtf" ... "sh5.docx"
    QString typeName;  // TYPES_NAME
    QString comment;   // COMMENTS
};
const QList<DocumentTemplate>& documentTemplates();

// The organisation's files without their content: ID, ORG_ID, FILENAME,
// COMMENTS, TYPES_ID, TYPES_NAME, SH; in the database's order.
db::Rows loadOrgFiles(db::Database& db, int orgId);

// The stored content of one file; throws db::DbError when the row is gone.
QByteArray loadOrgFileData(db::Database& db, int fileId);

// The file name part of a path: the text after the last backslash or slash.
QString fileNamePart(const QString& path);

// The name proposed when a stored file is saved: the stored name without any
// folder ("../../escape.txt" gives "escape.txt", "/etc/cron.d/x" gives "x"),
// so that the file lands in the folder the user chooses; "файл" when no name
// is left ("..", a name ending in a separator).
QString proposedSaveName(const QString& storedName);

// The first input of "Добавить" that the database cannot hold (a character
// outside Windows-1251 in the file's name, the type or the comment), said in
// words that name the input and the character; empty when all can be stored.
QString unstorableFileInput(const QString& path, const QString& typeName, const QString& comment);

// The checks of "Добавить", in the order they are made.
enum class FileAddCheck { Ok, NotSavedYet, FileNotFound, NoFileChosen, NoTypeChosen };
FileAddCheck checkFileToAdd(int orgId, const QString& path, const QString& typeName);
// "Для продолжения необходимо нажать "Сохранить"!", "Добавляемый файл не
// найден!", "Не выбран файл!", "Не выбран тип!"; empty for Ok.
QString fileAddCheckMessage(FileAddCheck check);

// Stores the file at `path` (read whole) under its file name part, with
// TYPES_ID 0 and SH left NULL; returns the new ID. Throws vdm::Error
// when the file cannot be read, db::DbError when the database refuses.
int addOrgFile(db::Database& db, int orgId, const QString& typeName, const QString& path, const QString& comment);

// Stores each template found in `folder` that the organisation does not have
// yet (SH 1), each in a change of its own; a template that cannot be read or
// stored is passed over silently. Returns how many were stored.
int registerTemplates(db::Database& db, int orgId, const QString& folder);

// Thrown by deleteOrgFile for a template.
class TemplateDeletionRefused : public Error {
public:
    TemplateDeletionRefused();
};

// Deletes a file the user added. A template (SH 1) is refused with
// TemplateDeletionRefused and nothing is deleted.
void deleteOrgFile(db::Database& db, int fileId);

// Writes `data` to exactly `path`, replacing a file there. Throws
// vdm::Error with the reason when it cannot.
void writeFileContent(const QString& path, const QByteArray& data);

}  // namespace vdm::orgs
