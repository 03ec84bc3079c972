/*
 * Gives the module's dialogs their common behaviour and builds their named controls. At each
 * showing asked for by the program the base dialog centres itself and then calls prepareToShow(),
 * and it can swallow Escape. Two event filters add keys to existing widgets: Enter clicks a
 * focused button, and Insert runs a given action. Each filter is a child of the widget it watches,
 * so it is deleted with that widget and nobody keeps a pointer to it.
 */
#include "common/ui/ModuleWindow.h"

#include "common/frame/ErrorReporter.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

namespace vdm::ui {

ModuleWindow::ModuleWindow(const QString& formName, const QString& title) {
    setObjectName(formName);
    setWindowTitle(title);
    setModal(true);
}

void ModuleWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, so a restored window keeps its position and
    // contents.
    if (event->spontaneous()) return;
    const QRect area = centreOver_ && centreOver_->isVisible() ? centreOver_->frameGeometry()
                                                               : (screen() ? screen()->availableGeometry() : QRect());
    // Over a frame at (100, 100) of 800 by 600 the centre is (499, 399); a 400 by 200 dialog has
    // its own centre at (199, 99) and so moves to (300, 300).
    if (area.isValid()) move(area.center() - rect().center());
    guarded([this] { prepareToShow(); });
}

void ModuleWindow::keyPressEvent(QKeyEvent* event) {
    if (!escapeCloses_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace {

// Enter on a focused button presses it, as Space does. The buttons are no
// auto-default buttons (so that Enter in a field never presses the first
// button of the window); without this, Enter on a focused button would do
// nothing, or press the window's default button instead of the focused one.
class EnterPressesButton : public QObject {
public:
    explicit EnterPressesButton(QPushButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both
        // Enter keys work; Ctrl+Enter and the like pass through.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (button_->isEnabled()) button_->click();
        // The key is consumed even when nothing was clicked, so it does not go on to the dialog
        // and press the default button.
        return true;
    }

private:
    QPushButton* button_;
};

}  // namespace

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    new EnterPressesButton(button);
    return button;
}

QAction* makeAction(QObject* parent, const QString& name, const QString& caption) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    return action;
}

QToolButton* makeToolButton(QToolBar* bar, const QString& name, const QString& caption) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

namespace {

class InsertKeyFilter : public QObject {
public:
    InsertKeyFilter(QWidget* target, std::function<void()> action) : QObject(target), action_(std::move(action)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Insert) return false;
        guarded(action_);
        return true;
    }

private:
    std::function<void()> action_;
};

}  // namespace

void onInsertKey(QWidget* target, std::function<void()> action) { new InsertKeyFilter(target, std::move(action)); }

QHBoxLayout* buttonRow(std::initializer_list<QAbstractButton*> buttons) {
    // The row has no parent yet; the layout it is added to takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QAbstractButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace vdm::ui
