/*
 * Presents the flat list of mapping rows as a two-column tree. reload works out each row's parent,
 * children and position once; the index methods only look those up, with the mem index stored in
 * each QModelIndex as its internal id. Cell texts are read from the tables on demand, so a changed
 * choice needs no reload, but a changed set of rows does.
 */
#include "importexcel/ui/MappingTreeModel.h"

namespace vdm::importexcel {

MappingTreeModel::MappingTreeModel(const ParameterTables& tables, ChoiceHandler onChoice, QObject* parent)
    : QAbstractItemModel(parent), tables_(tables), onChoice_(std::move(onChoice)) {
    reload();
}

void MappingTreeModel::reload() {
    // Views must drop their indexes when nodes_ is replaced, as old ids may point past the new
    // rows.
    beginResetModel();
    const auto& mem = tables_.mem();
    const int count = static_cast<int>(mem.size());
    nodes_.assign(count, Node{});
    top_.clear();
    // The parent of a row is the first row with its idParent as idRow; a row
    // without one, or whose parents lead back to it, stands at the top.
    for (int i = 0; i < count; ++i) {
        int parent = kRoot;
        // An object row stays at the top whatever its idParent says, and j != i keeps a row from
        // becoming its own parent.
        if (!mem[i].isObject()) {
            for (int j = 0; j < count; ++j) {
                if (j != i && mem[j].idRow == mem[i].idParent) {
                    parent = j;
                    break;
                }
            }
        }
        nodes_[i].parent = parent;
    }
    for (int i = 0; i < count; ++i) {
        int steps = 0;
        // A chain without a loop has fewer than count steps, so passing count proves one. With two
        // rows naming each other, row 0 reaches 3 steps, more than 2, and moves to the top; row 1
        // then takes one step and stays under it.
        for (int up = nodes_[i].parent; up != kRoot && steps <= count; up = nodes_[up].parent) ++steps;
        if (steps > count) nodes_[i].parent = kRoot;  // a loop
    }
    for (int i = 0; i < count; ++i) {
        // Done only once the parents are final. Rows are added in mem order, and the size before
        // adding is the row's position.
        std::vector<int>& siblings = nodes_[i].parent == kRoot ? top_ : nodes_[nodes_[i].parent].children;
        nodes_[i].row = static_cast<int>(siblings.size());
        siblings.push_back(i);
    }
    endResetModel();
}

const std::vector<int>& MappingTreeModel::childrenOf(int node) const {
    return node == kRoot ? top_ : nodes_[node].children;
}

QModelIndex MappingTreeModel::indexOfRow(std::size_t memIndex, int column) const {
    if (memIndex >= nodes_.size()) return {};
    return createIndex(nodes_[memIndex].row, column, quintptr(memIndex));
}

QModelIndex MappingTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column > 1) return {};
    const int node = parent.isValid() ? static_cast<int>(parent.internalId()) : kRoot;
    const std::vector<int>& children = childrenOf(node);
    if (row < 0 || row >= static_cast<int>(children.size())) return {};
    return createIndex(row, column, quintptr(children[row]));
}

QModelIndex MappingTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    const int parent = nodes_[child.internalId()].parent;
    // The parent index is given in column 0, the only column for which rowCount reports children.
    return parent == kRoot ? QModelIndex() : createIndex(nodes_[parent].row, 0, quintptr(parent));
}

int MappingTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(childrenOf(parent.isValid() ? static_cast<int>(parent.internalId()) : kRoot).size());
}

int MappingTreeModel::columnCount(const QModelIndex&) const { return 2; }

QVariant MappingTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const ParamRow& row = tables_.mem()[index.internalId()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return index.column() == 0 ? row.paramVDM : row.paramExcel;
        case kMemIndexRole:
            return QVariant::fromValue<qulonglong>(index.internalId());
        default:
            return {};
    }
}

bool MappingTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
    // Without a handler the choice counts as refused.
    const bool done = onChoice_ && onChoice_(index.internalId(), value.toString());
    emit dataChanged(index, index);  // the editor shows what the tables hold, also after a refusal
    return done;
}

Qt::ItemFlags MappingTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1) f |= Qt::ItemIsEditable;
    return f;
}

QVariant MappingTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Параметр") : QStringLiteral("Параметр Excel");
}

}  // namespace vdm::importexcel
