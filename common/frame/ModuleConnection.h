#pragma once

#include "common/db/Database.h"

#include <memory>

namespace vdm {

// The one database connection of a module run. The database name starts as
// the window's built-in name; options.ini beside the host replaces it.
class ModuleConnection {
public:
    explicit ModuleConnection(const QString& builtInDatabase = {});

    // Takes the settings from options.ini (`bdpath` and the login). Returns
    // false, changing nothing, when the file is missing.
    bool readOptions();
    // Connects with the current settings. When that fails it throws
    // db::DbError whose text tells a clerk what is wrong, followed by the
    // client library's own text (see ConnectionFailure.h); a name that cannot
    // work here (none, or a Windows path) is refused without asking the
    // client. The client's handlers for SIGTERM and SIGINT are not kept (see
    // TerminationSignals.h).
    void open();

    bool isConnected() const { return db_ != nullptr; }
    const QString& databaseName() const { return settings_.database; }
    // Throws db::DbError when there is no connection.
    db::Database& db();
    void close() { db_.reset(); }

    // "В папке программы … не найден настроечный файл options.ini. …"
    static QString missingOptionsMessage();

private:
    db::ConnectionSettings settings_;
    std::unique_ptr<db::Database> db_;
};

}  // namespace vdm
