#pragma once

#include "common/core/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <stdexcept>

// The table that passes between the import tool and the product's loaders as
// an ADO recordset saved in XML (`data.xml` and the per-object files): column
// names and types, then the rows.
namespace vdm::handover {

enum class ColumnType { String, Number, DateTime };

struct Column {
    QString name;
    ColumnType type = ColumnType::String;
};

// A value is an invalid QVariant when the cell is empty, otherwise a QString
// (String), a double (Number) or a QDateTime in UTC without a zone meaning
// (DateTime), as its column's type says.
using Value = QVariant;

struct Recordset {
    QList<Column> columns;
    // One value per column in each row; a row may end early, the values after
    // its end are empty.
    QList<QList<Value>> rows;
    // The sheet row (from 1) the columns were named in; data row r was sheet
    // row headerRow + 1 + r.
    int headerRow = 1;

    // Index of the column named exactly so, -1 when there is none.
    int columnIndex(const QString& name) const;
    // The value as text: "" for an empty cell, dates as dd.MM.yyyy (with
    // " hh:mm:ss" when the time is not midnight), numbers with a decimal point.
    QString text(qsizetype row, int column) const;
};

QString textOf(const Value& value);

// A file that is not a recordset in this layout, or cannot be read or written.
class FormatError : public Error {
public:
    using Error::Error;
};

}  // namespace vdm::handover
