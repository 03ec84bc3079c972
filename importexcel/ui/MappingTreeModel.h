#pragma once

#include "importexcel/data/ParameterTables.h"

#include <QAbstractItemModel>

#include <functional>
#include <vector>

namespace vdm::importexcel {

// The mapping tree over `mem`: each row under the row whose idRow is its
// idParent (objects at the top), in idRow order. Columns "Параметр"
// (read-only) and "Параметр Excel" (the choice, edited through a drop-down).
class MappingTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kMemIndexRole = Qt::UserRole + 1;

    // Applies a choice made in the tree to the tables; false leaves it unmade.
    using ChoiceHandler = std::function<bool(std::size_t memIndex, const QString& text)>;

    MappingTreeModel(const ParameterTables& tables, ChoiceHandler onChoice, QObject* parent = nullptr);

    // Rebuilds the tree from the tables (after they were reloaded).
    void reload();
    // The index of `mem` row `memIndex` in the given column.
    QModelIndex indexOfRow(std::size_t memIndex, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static constexpr int kRoot = -1;
    struct Node {
        int parent = kRoot;         // node (= mem index) of the parent, kRoot at the top
        std::vector<int> children;  // mem indexes, in idRow order
        int row = 0;                // position among its parent's children
    };
    const std::vector<int>& childrenOf(int node) const;

    const ParameterTables& tables_;
    ChoiceHandler onChoice_;
    std::vector<Node> nodes_;
    std::vector<int> top_;
};

}  // namespace vdm::importexcel
