#include "common/ui/EnterNavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace vdm::ui {

EnterNavigation::EnterNavigation(QWidget* window, QWidget* last, QWidget* finish)
    : QObject(window), window_(window), last_(last), finish_(finish) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractButton*>(w))
            w->installEventFilter(this);
    }
}

bool EnterNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (qobject_cast<QAbstractButton*>(widget)) return false;  // Enter on a button presses it
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view() && combo->view()->isVisible())
        return false;
    if (widget == last_ || (last_ && last_->isAncestorOf(widget))) {
        if (finish_) finish_->setFocus(Qt::TabFocusReason);
        return true;
    }
    QWidget* next = widget->nextInFocusChain();
    while (next && next != widget && (!next->isEnabled() || !next->isVisible() || next->focusPolicy() == Qt::NoFocus))
        next = next->nextInFocusChain();
    if (next) next->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace vdm::ui
