#pragma once

#include "common/db/Database.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vdm::test {

// A fresh database file made from schema/schema.sql, in a temporary folder
// that disappears with the object. The schema is applied once per test
// program to a template file; every TestDatabase is a copy of it.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    const QString& folder() const { return folder_; }
    const QString& path() const { return path_; }
    db::ConnectionSettings settings() const;

    // The test's own attachment, opened on first use.
    db::Database& db();
    // Closes the test's attachment (for tests that need the file to themselves).
    void close() { db_.reset(); }

    // Runs statements (separated by ';') as one change: the fixture of a test.
    void fill(const QString& script);

private:
    QTemporaryDir dir_;
    QString folder_;
    QString path_;
    std::unique_ptr<db::Database> db_;
};

}  // namespace vdm::test
