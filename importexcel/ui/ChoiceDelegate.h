#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

#include <functional>

namespace vdm::importexcel {

// The drop-down list of "Параметр Excel": its items are asked for each time
// the list opens.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    using ItemSource = std::function<QStringList()>;
    ChoiceBox(ItemSource source, QWidget* parent);
    void setCurrentChoice(const QString& text);
    // Fills the items anew, keeping the current text chosen.
    void refreshChoices();
    void showPopup() override;

protected:
    // The wheel scrolls the tree, never the choice: the boxes stand open in
    // every row, and a turn of the wheel over one would change a mapping.
    void wheelEvent(QWheelEvent* event) override;

private:
    ItemSource source_;
};

// Edits the second column of the mapping tree with a ChoiceBox.
class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ItemSource = std::function<QStringList(std::size_t memIndex)>;
    ChoiceDelegate(ItemSource source, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    ItemSource source_;
};

}  // namespace vdm::importexcel
