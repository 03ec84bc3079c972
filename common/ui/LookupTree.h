#pragma once

#include "common/db/Rows.h"

#include <QComboBox>

class QStandardItemModel;
class QTreeView;

namespace vdm::ui {

// A drop-down that shows a tree (the staffing positions) and lets the user
// pick any node, parents included. Closing the drop-down in any way
// (a click, Enter or Escape) emits popupClosed() with the node that is
// current in the tree.
class LookupTree : public QComboBox {
    Q_OBJECT
public:
    explicit LookupTree(QWidget* parent = nullptr);

    // Nodes from rows: `idField` is the key, `parentField` the parent's key
    // (a row that is its own parent, or whose parent is absent, is a root;
    // rows caught in a cycle of parents are shown at the top level), `textField`
    // the text. The rows keep their order among siblings.
    void setRows(const db::Rows& rows, const QString& idField, const QString& parentField, const QString& textField);

    // Key of the node current in the tree; 0 when there is none.
    int currentId() const;
    void setCurrentId(int id);

    QTreeView* tree() const { return tree_; }

    void showPopup() override;
    void hidePopup() override;

signals:
    void popupClosed(int id);

private:
    QStandardItemModel* model_;
    QTreeView* tree_;
    bool popupOpen_ = false;
};

}  // namespace vdm::ui
