/*
 * Shows a drop-down in the mapping tree's second column whose list is fetched at the moment it
 * opens. The view fills a box from the model through setEditorData; a user's pick fires activated,
 * which commits at once through setModelData to the model.
 */
#include "importexcel/ui/ChoiceDelegate.h"

#include "importexcel/ui/MappingTreeModel.h"

#include <QWheelEvent>

namespace vdm::importexcel {

ChoiceBox::ChoiceBox(ItemSource source, QWidget* parent) : QComboBox(parent), source_(std::move(source)) {
    setMaxVisibleItems(10);
    setEditable(false);
}

void ChoiceBox::setCurrentChoice(const QString& text) {
    const QSignalBlocker quiet(this);
    int at = findText(text);
    // A value the box does not list becomes its only item, so a closed box can show it without
    // asking the source.
    if (at < 0) {
        clear();
        addItem(text);
        at = 0;
    }
    setCurrentIndex(at);
}

void ChoiceBox::refreshChoices() {
    const QString current = currentText();
    const QSignalBlocker quiet(this);
    clear();
    QStringList items;
    try {
        items = source_ ? source_() : QStringList();
    } catch (...) {
        // A list that cannot be filled stays empty.
    }
    addItems(items);
    // A text the new list lacks gives -1: nothing is chosen, and setModelData then leaves the
    // model alone.
    setCurrentIndex(findText(current));
}

void ChoiceBox::showPopup() {
    refreshChoices();
    QComboBox::showPopup();
}

void ChoiceBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

ChoiceDelegate::ChoiceDelegate(ItemSource source, QObject* parent)
    : QStyledItemDelegate(parent), source_(std::move(source)) {}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The box keeps this mem index for life, so boxes must be made anew when the rows change.
    const std::size_t memIndex = index.data(MappingTreeModel::kMemIndexRole).toULongLong();
    auto* box = new ChoiceBox([source = source_, memIndex] { return source(memIndex); }, parent);
    box->setObjectName(QStringLiteral("ParamExcelChoice"));
    connect(box, &QComboBox::activated, this, [this, box] { emit const_cast<ChoiceDelegate*>(this)->commitData(box); });
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<ChoiceBox*>(editor)->setCurrentChoice(index.data(Qt::EditRole).toString());
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const auto* box = static_cast<ChoiceBox*>(editor);
    if (box->currentIndex() < 0) return;
    model->setData(index, box->currentText(), Qt::EditRole);
}

}  // namespace vdm::importexcel
