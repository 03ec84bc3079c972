/*
 * Keeps an organisation's documents in ORG_FILES: lists them, reads one file's content, adds the
 * user's files and the installed templates, and deletes. Both ways of adding read the file with
 * readWholeFile and store it with insertFile inside a change. The SH value written there (1 for a
 * template, NULL for a user's file) is what registerTemplates and deleteOrgFile later look at. The
 * name helpers and input checks touch no rows; addOrgFile repeats none of them, so a caller runs
 * them first.
 */
#include "orgs/data/OrgFiles.h"
#include "common/core/Error.h"

#include "common/db/DbError.h"
#include "common/db/Win1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vdm::orgs {
namespace {

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file.errorString()),
                    file.errorString());
    return file.readAll();
}

// TYPES_ID is stored as 0 for every file; the type is kept as text in TYPES_NAME. Runs in the
// caller's change, so that a lookup made there and this insert belong together.
int insertFile(db::WriteUnit& unit, int orgId, const QString& typeName, const QString& fileName, const QByteArray& data,
               const QString& comment, const db::Value& templateMark) {
    const int id = unit.newKey(QStringLiteral("SP_GEN_ORG_FILES_ID"));
    unit.execute(QStringLiteral("INSERT INTO ORG_FILES (ID, ORG_ID, TYPES_ID, TYPES_NAME, FILENAME, FILEDATA, "
                                "COMMENTS, SH) VALUES (?, ?, 0, ?, ?, ?, ?, ?)"),
                 {id, orgId, typeName, fileName, data, comment, templateMark});
    return id;
}

}  // namespace

const QList<DocumentTemplate>& documentTemplates() {
    // Built on the first call and kept until the program ends. fileName is also what
    // registerTemplates compares with stored rows, so renaming an entry stores one more template
    // for organisations that have the old name.
    static const QList<DocumentTemplate> templates = {
        {QStringLiteral("sh1.rtf"), QStringLiteral("Правила внутреннего трудового распорядка"),
         QStringLiteral("Шаблон правил внутреннего трудового распорядка")},
        {QStringLiteral("sh2.doc"), QStringLiteral("Положение о защите персональных данных"),
         QStringLiteral("Шаблон положений о защите персональных данных")},
        {QStringLiteral("sh3.doc"), QStringLiteral("Положение по оплате труда"),
         QStringLiteral("Шаблон положений по оплате труда")},
        {QStringLiteral("sh4.doc"), QStringLiteral("Положение о персональных данных"),
         QStringLiteral("Шаблон положения о персональных данных")},
        {QStringLiteral("sh5.docx"), QStringLiteral("Должностная инструкция ответственного за ведение воинского учета"),
         QStringLiteral("Шаблон должностной инструкции ответственного за ведение воинского учета")},
    };
    return templates;
}

db::Rows loadOrgFiles(db::Database& db, int orgId) {
    return db.query(QStringLiteral("SELECT ID, ORG_ID, FILENAME, COMMENTS, TYPES_ID, TYPES_NAME, SH "
                                   "FROM ORG_FILES WHERE ORG_ID=?"),
                    {orgId});
}

QByteArray loadOrgFileData(db::Database& db, int fileId) {
    const db::Rows rows = db.query(QStringLiteral("SELECT FILEDATA FROM ORG_FILES WHERE ID=?"), {fileId});
    if (rows.empty()) throw db::DbError(db::ErrorKind::General, QStringLiteral("Файл удален другим пользователем."));
    return rows.first()[u"FILEDATA"].toBytes();
}

QString fileNamePart(const QString& path) {
    // lastIndexOf gives -1 when a separator is absent, so a bare name is returned whole from
    // position 0. For "C:\docs/a.txt" the positions are 2 and 7, and the text from 8 is "a.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString proposedSaveName(const QString& storedName) {
    // Trimmed before the comparison, so that "docs/ .. " is also seen as ".." and replaced.
    const QString name = fileNamePart(storedName).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QStringLiteral("файл");
    return name;
}

QString unstorableFileInput(const QString& path, const QString& typeName, const QString& comment) {
    // Only the name part of the path is tested, since addOrgFile stores nothing else of it. With
    // several bad inputs the first in this order is reported.
    const std::pair<QString, QString> inputs[] = {
        {QStringLiteral("Имя файла «%1»").arg(fileNamePart(path)), fileNamePart(path)},
        {QStringLiteral("Тип"), typeName},
        {QStringLiteral("Комментарий"), comment},
    };
    for (const auto& [input, text] : inputs) {
        try {
            db::encodeWin1251(text);
        } catch (const db::DbError& e) {
            return input + QStringLiteral(": ") + e.message();
        }
    }
    return {};
}

FileAddCheck checkFileToAdd(int orgId, const QString& path, const QString& typeName) {
    if (orgId == 0) return FileAddCheck::NotSavedYet;
    if (!QFileInfo(path).isFile()) return FileAddCheck::FileNotFound;
    if (path.isEmpty()) return FileAddCheck::NoFileChosen;
    if (typeName.isEmpty()) return FileAddCheck::NoTypeChosen;
    return FileAddCheck::Ok;
}

QString fileAddCheckMessage(FileAddCheck check) {
    switch (check) {
        case FileAddCheck::Ok:
            return {};
        case FileAddCheck::NotSavedYet:
            return QStringLiteral("Для продолжения необходимо нажать \"Сохранить\"!");
        case FileAddCheck::FileNotFound:
            return QStringLiteral("Добавляемый файл не найден!");
        case FileAddCheck::NoFileChosen:
            return QStringLiteral("Не выбран файл!");
        case FileAddCheck::NoTypeChosen:
            return QStringLiteral("Не выбран тип!");
    }
    return {};
}

int addOrgFile(db::Database& db, int orgId, const QString& typeName, const QString& path, const QString& comment) {
    // Read before the change starts, so an unreadable file throws without a change having been
    // opened.
    const QByteArray data = readWholeFile(path);
    return db.change([&](db::WriteUnit& unit) {
        return insertFile(unit, orgId, typeName, fileNamePart(path), data, comment, db::Value());
    });
}

int registerTemplates(db::Database& db, int orgId, const QString& folder) {
    int stored = 0;
    for (const DocumentTemplate& t : documentTemplates()) {
        const QString path = QDir(folder).filePath(t.fileName);
        if (!QFileInfo(path).isFile()) continue;
        try {
            const QByteArray data = readWholeFile(path);
            const bool added = db.change([&](db::WriteUnit& unit) {
                // Looked up in the same change as the insert. SH=1 keeps a user's file that
                // happens to be called "sh2.doc" from passing for the template.
                const db::Rows present =
                    unit.query(QStringLiteral("SELECT ID FROM ORG_FILES WHERE FILENAME=? AND SH=1 AND ORG_ID=?"),
                               {t.fileName, orgId});
                if (!present.empty()) return false;
                insertFile(unit, orgId, t.typeName, t.fileName, data, t.comment, 1);
                return true;
            });
            // Counted only once db.change has returned, so an exception leaves the total alone:
            // with one file missing, one template already stored, one failing and two added, the
            // result is 2.
            if (added) ++stored;
        } catch (const std::exception&) {
            // A template that cannot be stored now is tried again the next
            // time the card is shown.
        }
    }
    return stored;
}

TemplateDeletionRefused::TemplateDeletionRefused() : Error(QStringLiteral("Шаблоны удалить нельзя!")) {}

void deleteOrgFile(db::Database& db, int fileId) {
    db.change([&](db::WriteUnit& unit) {
        const db::Rows rows = unit.query(QStringLiteral("SELECT SH FROM ORG_FILES WHERE ID=?"), {fileId});
        // Throwing here leaves the lambda before the DELETE. A row that is already gone passes the
        // test and the DELETE then matches nothing, so deleting twice is no error.
        if (!rows.empty() && rows.first()[u"SH"].toInt() == 1) throw TemplateDeletionRefused();
        unit.execute(QStringLiteral("DELETE FROM ORG_FILES WHERE ID=?"), {fileId});
    });
}

void writeFileContent(const QString& path, const QByteArray& data) {
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(), so
    // a failed or short write leaves an existing file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) return;
    throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()), file.errorString());
}

}  // namespace vdm::orgs
