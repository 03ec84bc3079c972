/*
 * Turns a failed database connection into advice for the user. checkDatabaseName rejects unusable
 * names before an attempt; after a failed one, explainConnectionFailure classifies the error,
 * picks a sentence and appends the library's text. Classification goes by error codes first and
 * examines the file on disk just for a general I/O error on a path not taken as a server's.
 */
#include "common/frame/ConnectionFailure.h"

#include <QFile>
#include <QRegularExpression>

#include <ibase.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace vdm {
namespace {

const QString kCheckPath = QStringLiteral("Проверьте путь к базе данных (параметр bdpath в файле options.ini).");

// Matches "C:\base", "C:/base", a bare "C:" and network paths starting with two backslashes.
// "C:base" doesn't match, since a slash or the end must follow the colon.
bool isWindowsPath(const QString& database) {
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:([\\/]|$))"));
    return drive.match(database).hasMatch() || database.startsWith(QLatin1String("\\\\"));
}

// "host:/path", "host/port:/path", "inet://host/path": a server's database.
bool isServerPath(const QString& database) {
    if (database.contains(QLatin1String("://"))) return true;
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    const qsizetype slash = database.indexOf(QLatin1Char('/'));
    return colon > 0 && (slash < 0 || colon < slash) && !isWindowsPath(database);
}

// Each value but Unknown has its own sentence in advice(); Unknown leaves the library's text
// alone.
enum class Failure { Unknown, FileMissing, NotADatabase, NoPermission, OpenElsewhere, WrongLogin, ServerUnreachable };

// A local file the client could not open or read: look at the file itself,
// since the client's codes do not tell a missing file from a locked folder.
Failure localFileFailure(const QString& database, const db::DbError& error) {
    // The system calls below need the name in the file system's encoding, not UTF-16.
    const QByteArray path = QFile::encodeName(database);
    struct stat info {};
    if (stat(path.constData(), &info) != 0) {
        // errno is read right after stat, before another call can change it. A refusal here means
        // that a folder on the way can't be searched, so the file may well exist.
        return errno == EACCES || errno == EPERM ? Failure::NoPermission : Failure::FileMissing;
    }
    // A folder or device exists but can't be a database file.
    if (!S_ISREG(info.st_mode)) return Failure::NotADatabase;
    // Both rights are required: a file that is readable but not writable counts as lacking
    // permission.
    if (access(path.constData(), R_OK | W_OK) != 0) return Failure::NoPermission;
    // The file opened but could not be read as a database.
    if (!error.hasCode(isc_io_open_err)) return Failure::NotADatabase;
    // The file exists and its own rights suffice, yet opening it failed, so the obstacle is taken
    // to be access outside the file's mode, such as its folder.
    return Failure::NoPermission;
}

// The first match wins when an error carries several codes. The specific codes therefore come
// before isc_io_error, which alone doesn't tell the cause.
Failure classify(const QString& database, const db::DbError& error) {
    if (error.hasCode(isc_already_opened)) return Failure::OpenElsewhere;
    if (error.hasCode(isc_login)) return Failure::WrongLogin;
    if (error.hasCode(isc_network_error) || error.hasCode(isc_net_connect_err)) return Failure::ServerUnreachable;
    if (error.hasCode(isc_bad_db_format)) return Failure::NotADatabase;
    if (error.hasCode(isc_no_priv)) return Failure::NoPermission;
    if (error.hasCode(isc_io_error) && !isServerPath(database)) return localFileFailure(database, error);
    return Failure::Unknown;
}

QString advice(Failure failure, const QString& database) {
    switch (failure) {
        case Failure::FileMissing:
            return QStringLiteral("Файл базы данных «%1» не найден. ").arg(database) + kCheckPath;
        case Failure::NotADatabase:
            return QStringLiteral("Файл «%1» не является базой данных. ").arg(database) + kCheckPath;
        case Failure::NoPermission:
            return QStringLiteral("Нет прав на чтение и запись файла базы данных «%1». Обратитесь к администратору.")
                .arg(database);
        case Failure::OpenElsewhere:
            return QStringLiteral(
                "База данных уже открыта другой программой. Для одновременной работы нескольких "
                "пользователей нужен сервер Firebird.");
        case Failure::WrongLogin:
            return QStringLiteral(
                "Сервер базы данных не принял имя пользователя или пароль. Проверьте параметры "
                "user_name и password в файле options.ini.");
        case Failure::ServerUnreachable:
            return QStringLiteral(
                       "Нет связи с сервером базы данных. Проверьте, что сервер Firebird запущен и доступен "
                       "по сети. ") +
                   kCheckPath;
        case Failure::Unknown:
            break;
    }
    // An empty result tells explainConnectionFailure that there is no advice to put before the
    // library's text.
    return {};
}

}  // namespace

void checkDatabaseName(const QString& database) {
    if (database.trimmed().isEmpty()) {
        throw db::DbError(db::ErrorKind::Connection,
                          QStringLiteral("Не указан путь к базе данных: в файле options.ini нет параметра bdpath. "
                                         "Подключение к базе данных невозможно!"));
    }
    // Runs before any connection attempt, so classify() isn't needed to recognise these names.
    if (isWindowsPath(database)) {
        throw db::DbError(db::ErrorKind::Connection,
                          QStringLiteral("Путь к базе данных «%1» записан для Windows и на этом компьютере не "
                                         "действует. ")
                                  .arg(database) +
                              kCheckPath);
    }
}

// The file is examined after the failure, so the advice reflects its state now, not at the moment
// of the attempt.
QString explainConnectionFailure(const QString& database, const db::DbError& error) {
    const QString words = advice(classify(database, error), database);
    return words.isEmpty() ? error.message() : words + QStringLiteral("\n\n") + error.message();
}

}  // namespace vdm
