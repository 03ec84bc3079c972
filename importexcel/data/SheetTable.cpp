/*
 * Turns a sheet's grid into a table with named columns, and that table into a typed recordset.
 * tableOf finds the smallest rectangle that holds every value, takes its top row as the header and
 * the rest as data; recordsetOf then picks one type per column from the values in it and converts
 * them to that type. Rows stay short after their last value in both steps, so code that walks them
 * has to use each row's own size, not the column count.
 */
#include "importexcel/data/SheetTable.h"

#include <QSet>

#include <vector>

namespace vdm::importexcel {
namespace {

using handover::ColumnType;

// Booleans become 1 and 0 so that a Number column holds doubles only.
Cell numberOf(const Cell& cell) {
    if (cell.typeId() == QMetaType::Bool) return cell.toBool() ? 1.0 : 0.0;
    return cell;
}

bool isNumber(const Cell& cell) { return cell.typeId() == QMetaType::Double || cell.typeId() == QMetaType::Bool; }

}  // namespace

QString cellText(const Cell& cell) {
    if (cell.typeId() == QMetaType::Bool) return cell.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return handover::textOf(cell);
}

namespace {

// Header names: the header cells as text, "F" + position for an empty one; a
// repeated name numbered with the first number that no column of the sheet has.
QStringList columnNames(const QList<Cell>& header, qsizetype firstColumn, qsizetype width) {
    QStringList names;
    QSet<QString> taken;
    // This pass gathers the names as they stand, so that the numbering below can avoid a name
    // further right. The position in an "F" name counts from the table's first column, not from
    // column A of the sheet.
    for (qsizetype c = 0; c < width; ++c) {
        const qsizetype at = firstColumn + c;
        QString name = at < header.size() ? cellText(header[at]) : QString();
        if (name.isEmpty()) name = QStringLiteral("F%1").arg(c + 1);
        names << name;
        taken.insert(name);
    }
    QSet<QString> seen;
    for (QString& name : names) {
        if (seen.contains(name)) {
            const QString base = name;
            // Headers A, A, A1 become A, A2, A1: the second A tries A1, finds it taken and goes on
            // to 2.
            for (int k = 1; taken.contains(name); ++k) name = base + QString::number(k);
            taken.insert(name);
        }
        seen.insert(name);
    }
    return names;
}

}  // namespace

SheetTable tableOf(const Sheet& sheet) {
    // Checked first, as a damaged sheet may have no rows and would otherwise be reported as empty.
    if (!sheet.damage.isEmpty()) throw WorkbookError(WorkbookError::Kind::Unreadable, sheet.damage);
    qsizetype firstRow = -1;
    qsizetype lastRow = -1;
    qsizetype firstColumn = -1;
    qsizetype lastColumn = -1;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const QList<Cell>& cells = sheet.rows[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (!cells[c].isValid()) continue;
            if (firstRow < 0) firstRow = r;
            lastRow = r;
            // A later row can move the left edge further left, so the edge is known only after the
            // whole scan.
            if (firstColumn < 0 || c < firstColumn) firstColumn = c;
            if (c > lastColumn) lastColumn = c;
        }
    }
    if (firstRow < 0)
        throw WorkbookError(WorkbookError::Kind::EmptySheet,
                            QStringLiteral("Лист «%1» пуст: в его первой строке должны быть заголовки столбцов, "
                                           "ниже - данные.")
                                .arg(sheet.name));
    const qsizetype width = lastColumn - firstColumn + 1;

    SheetTable table;
    table.sheetName = sheet.name;
    table.headerRow = static_cast<int>(firstRow) + 1;
    table.columns = columnNames(sheet.rows[firstRow], firstColumn, width);
    // Rows keep only their cells up to their last value: a sheet with one
    // value far to the right stays as small as its values.
    table.rows.reserve(lastRow - firstRow);
    for (qsizetype r = firstRow + 1; r <= lastRow; ++r) {
        const QList<Cell>& cells = sheet.rows[r];
        // With firstColumn 2 and a last value in column 5, end stops at 6 and the row gets 4
        // cells. A row without values becomes an empty list, which keeps the rows below it in
        // their places.
        qsizetype end = cells.size();
        while (end > firstColumn && !cells[end - 1].isValid()) --end;
        table.rows << (end > firstColumn ? cells.mid(firstColumn, end - firstColumn) : QList<Cell>());
    }
    return table;
}

handover::Recordset recordsetOf(const SheetTable& table) {
    handover::Recordset recordset;
    recordset.headerRow = table.headerRow;
    const qsizetype width = table.columns.size();
    // What each column holds, from one pass over the cells.
    enum : quint8 { kNumbers = 1, kDates = 2, kTexts = 4 };
    std::vector<quint8> holds(static_cast<size_t>(width), 0);
    for (const QList<Cell>& row : table.rows) {
        for (qsizetype c = 0; c < row.size() && c < width; ++c) {
            const Cell& cell = row[c];
            if (!cell.isValid()) continue;
            holds[static_cast<size_t>(c)] |= isNumber(cell)                          ? kNumbers
                                             : cell.typeId() == QMetaType::QDateTime ? kDates
                                                                                     : kTexts;
        }
    }
    QList<ColumnType> types(width, ColumnType::String);
    for (qsizetype c = 0; c < width; ++c) {
        // A column takes a type only when exactly one kind was found. Numbers and dates together
        // give 3, and a column without values gives 0: both stay String.
        if (holds[static_cast<size_t>(c)] == kNumbers)
            types[c] = ColumnType::Number;
        else if (holds[static_cast<size_t>(c)] == kDates)
            types[c] = ColumnType::DateTime;
        recordset.columns << handover::Column{table.columns[c], types[c]};
    }
    recordset.rows.reserve(table.rows.size());
    for (const QList<Cell>& row : table.rows) {
        const qsizetype size = std::min(row.size(), width);
        QList<handover::Value> values(size);
        for (qsizetype c = 0; c < size; ++c) {
            const Cell& cell = row[c];
            // Empty cells keep the default value, whatever the column's type.
            if (!cell.isValid()) continue;
            switch (types[c]) {
                case ColumnType::Number:
                    values[c] = numberOf(cell);
                    break;
                case ColumnType::DateTime:
                    values[c] = cell;
                    break;
                case ColumnType::String:
                    values[c] = cellText(cell);
                    break;
            }
        }
        recordset.rows << values;
    }
    return recordset;
}

}  // namespace vdm::importexcel
