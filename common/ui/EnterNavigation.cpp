#include "common/ui/EnterNavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace vdm::ui {

EnterNavigation::EnterNavigation(QWidget* window, QWidget* last, QWidget* finish)
    : QObject(window), last_(last), finish_(finish) {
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
    // Enter on a push or tool button presses it; a radio button or a check
    // box is a field like the others.
    if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QRadioButton*>(widget) &&
        !qobject_cast<QCheckBox*>(widget))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->view() && combo->view()->isVisible())
        return false;
    if (widget == last_ || (last_ && last_->isAncestorOf(widget))) {
        if (finish_) finish_->setFocus(Qt::TabFocusReason);
        return true;
    }
    // A control made of parts (a spin box and its text field) is left for
    // the control after it, not for one of its own parts.
    auto partOf = [widget](QWidget* w) { return widget->isAncestorOf(w) || w->focusProxy() == widget; };
    QWidget* next = widget->nextInFocusChain();
    while (next && next != widget &&
           (!next->isEnabled() || !next->isVisible() || next->focusPolicy() == Qt::NoFocus || partOf(next)))
        next = next->nextInFocusChain();
    if (next) next->setFocus(Qt::TabFocusReason);
    return true;
}

}  // namespace vdm::ui
