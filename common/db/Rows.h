#pragma once

#include "common/db/Value.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace vdm::db {

// Column names of a result, looked up without regard to letter case (the
// server reports unquoted names in upper case; code may ask in lower case).
class Columns {
public:
    explicit Columns(QStringList names);
    const QStringList& names() const { return names_; }
    int indexOf(QStringView name) const;  // -1 when absent

private:
    QStringList names_;
    QStringList upper_;
};

class Row {
public:
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    // Throws DbError when the result has no such column.
    const Value& operator[](QStringView column) const;
    const Value& at(int index) const { return values_.at(static_cast<size_t>(index)); }
    bool isNull(QStringView column) const { return (*this)[column].isNull(); }
    bool has(QStringView column) const { return columns_->indexOf(column) >= 0; }
    int size() const { return static_cast<int>(values_.size()); }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Value> values_;
};

// A whole result read into memory.
class Rows {
public:
    Rows() : columns_(std::make_shared<Columns>(QStringList())) {}
    Rows(std::shared_ptr<const Columns> columns, std::vector<Row> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const Row& operator[](int index) const { return rows_.at(static_cast<size_t>(index)); }
    const Row& first() const { return rows_.at(0); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    const QStringList& columnNames() const { return columns_->names(); }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Row> rows_;
};

}  // namespace vdm::db
