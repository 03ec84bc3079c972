#pragma once

#include "importexcel/data/SheetTable.h"

#include <QAbstractTableModel>

namespace vdm::importexcel {

// The preview grid: one sheet as a table, its header row as column titles.
class PreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(SheetTable table);
    void clear();
    const SheetTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SheetTable table_;
};

}  // namespace vdm::importexcel
