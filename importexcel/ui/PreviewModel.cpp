/*
 * Serves one sheet to Qt views as a read-only text grid. The whole table is replaced at once
 * inside a model reset, and the size, cell and header queries then read from it.
 */
#include "importexcel/ui/PreviewModel.h"

namespace vdm::importexcel {

void PreviewModel::setTable(SheetTable table) {
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

void PreviewModel::clear() { setTable({}); }

int PreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int PreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const QList<Cell>& row = table_.rows[index.row()];
    // A row may hold fewer cells than there are columns: with 5 columns and a row of 3 cells,
    // columns 3 and 4 give an empty string.
    return index.column() < row.size() ? cellText(row[index.column()]) : QString();
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section < table_.columns.size() ? QVariant(table_.columns[section]) : QVariant();
}

}  // namespace vdm::importexcel
