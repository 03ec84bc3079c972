#include "importexcel/data/SheetTable.h"

#include <QSet>

namespace vdm::importexcel {
namespace {

using handover::ColumnType;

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

SheetTable tableOf(const Sheet& sheet) {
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
    auto cellAt = [&](qsizetype r, qsizetype c) -> Cell {
        const QList<Cell>& cells = sheet.rows[r];
        return c < cells.size() ? cells[c] : Cell();
    };

    SheetTable table;
    table.sheetName = sheet.name;
    QSet<QString> used;
    for (qsizetype c = 0; c < width; ++c) {
        QString name = cellText(cellAt(firstRow, firstColumn + c));
        if (name.isEmpty()) name = QStringLiteral("F%1").arg(c + 1);
        if (used.contains(name)) {
            const QString base = name;
            for (int k = 1; used.contains(name); ++k) name = base + QString::number(k);
        }
        used.insert(name);
        table.columns << name;
    }
    table.rows.reserve(lastRow - firstRow);
    for (qsizetype r = firstRow + 1; r <= lastRow; ++r) {
        QList<Cell> row(width);
        const QList<Cell>& cells = sheet.rows[r];
        for (qsizetype c = 0; c < width && firstColumn + c < cells.size(); ++c) row[c] = cells[firstColumn + c];
        table.rows << row;
    }
    return table;
}

handover::Recordset recordsetOf(const SheetTable& table) {
    handover::Recordset recordset;
    const qsizetype width = table.columns.size();
    QList<ColumnType> types(width, ColumnType::String);
    for (qsizetype c = 0; c < width; ++c) {
        bool numbers = false;
        bool dates = false;
        bool texts = false;
        for (const QList<Cell>& row : table.rows) {
            const Cell& cell = row[c];
            if (!cell.isValid()) continue;
            if (isNumber(cell))
                numbers = true;
            else if (cell.typeId() == QMetaType::QDateTime)
                dates = true;
            else
                texts = true;
        }
        if (numbers && !dates && !texts)
            types[c] = ColumnType::Number;
        else if (dates && !numbers && !texts)
            types[c] = ColumnType::DateTime;
        recordset.columns << handover::Column{table.columns[c], types[c]};
    }
    recordset.rows.reserve(table.rows.size());
    for (const QList<Cell>& row : table.rows) {
        QList<handover::Value> values(width);
        for (qsizetype c = 0; c < width; ++c) {
            const Cell& cell = row[c];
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
