/*
 * Builds a combo box whose drop-down is a tree. setRows() turns flat rows with a key and a parent
 * key into nested model items, and each item carries its key, so ids and tree nodes can be matched
 * both ways. The tree's current index holds the choice; the combo box's own row only follows it to
 * give the closed box its text. showPopup() and hidePopup() share a flag, so each opening leads to
 * one popupClosed().
 */
#include "common/ui/LookupTree.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

namespace vdm::ui {
namespace {

constexpr int kIdRole = Qt::UserRole + 1;

QModelIndex findId(const QStandardItemModel& model, int id) {
    const QModelIndexList found = model.match(model.index(0, 0), kIdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

}  // namespace

LookupTree::LookupTree(QWidget* parent) : QComboBox(parent), model_(new QStandardItemModel(this)) {
    tree_ = new QTreeView(this);
    tree_->setHeaderHidden(true);
    tree_->setItemsExpandable(true);
    tree_->setRootIsDecorated(true);
    setModel(model_);
    setView(tree_);
    setMaxVisibleItems(20);
}

void LookupTree::setRows(const db::Rows& rows, const QString& idField, const QString& parentField,
                         const QString& textField) {
    model_->clear();
    QHash<int, QStandardItem*> items;
    QHash<int, int> parents;
    QList<int> order;
    for (const db::Row& row : rows) {
        const int id = row[idField].toInt();
        auto* item = new QStandardItem(row[textField].toString());
        item->setData(id, kIdRole);
        item->setEditable(false);
        items.insert(id, item);
        parents.insert(id, row[parentField].toInt());
        order << id;
    }
    // A node hangs under its parent unless that would close a cycle.
    auto leadsBackTo = [&](int start, int parent) {
        QSet<int> seen{start};
        // The walk ends at a root, which is a node with an absent parent or its own key as parent.
        // With parents 1→2 and 2→1, starting at 1 visits 2 and meets 1 again, so neither is
        // nested; a row 3 under 1 meets the same loop and also goes to the top level.
        for (int p = parent; items.contains(p) && parents.value(p) != p; p = parents.value(p)) {
            if (seen.contains(p)) return true;
            seen.insert(p);
        }
        return false;
    };
    for (int id : order) {
        const int parent = parents.value(id);
        QStandardItem* item = items.value(id);
        if (parent != id && items.contains(parent) && !leadsBackTo(id, parent) && item->parent() == nullptr)
            items.value(parent)->appendRow(item);
    }
    for (int id : order) {
        QStandardItem* item = items.value(id);
        // parent() is null for a top-level item too, so model() is what keeps an id listed twice
        // from being appended again.
        if (!item->parent() && item->model() == nullptr) model_->appendRow(item);
    }
    tree_->expandToDepth(0);
    setRootModelIndex(QModelIndex());
    setCurrentIndex(-1);
}

int LookupTree::currentId() const {
    const QModelIndex current = tree_->currentIndex();
    if (current.isValid()) return current.data(kIdRole).toInt();
    const int row = currentIndex();
    return row < 0 ? 0 : model_->index(row, 0, rootModelIndex()).data(kIdRole).toInt();
}

void LookupTree::setCurrentId(int id) {
    const QModelIndex index = findId(*model_, id);
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    // A combo box selects by row under its root index, so the root moves to the node's parent for
    // the call and then back to show the whole tree.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
}

void LookupTree::showPopup() {
    const QModelIndex current = tree_->currentIndex();
    setRootModelIndex(QModelIndex());
    popupOpen_ = true;
    QComboBox::showPopup();
    if (current.isValid()) {
        tree_->scrollTo(current);
        tree_->setCurrentIndex(current);
    }
}

void LookupTree::hidePopup() {
    // Only a drop-down that was open reports its closing (not the hiding of
    // a window that is being destroyed).
    if (!popupOpen_) return QComboBox::hidePopup();
    popupOpen_ = false;
    const QModelIndex current = tree_->currentIndex();
    if (current.isValid()) {
        // Show the chosen node's text in the closed box, whatever its depth.
        setRootModelIndex(current.parent());
        setCurrentIndex(current.row());
        setRootModelIndex(QModelIndex());
        // Set again because moving the root and the combo box's row may change the tree's current
        // node, which currentId() reads first.
        tree_->setCurrentIndex(current);
    }
    QComboBox::hidePopup();
    emit popupClosed(currentId());
}

}  // namespace vdm::ui
