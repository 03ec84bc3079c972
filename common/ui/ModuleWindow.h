#pragma once

#include <QDialog>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAction;
class QHBoxLayout;
class QPushButton;
class QToolBar;
class QToolButton;

namespace vdm::ui {

// Base of every window of a module: a dialog created once per run and shown
// modally again and again. objectName is the form's name. A caller opens a
// window through the window's own typed request (a function that takes what
// the window needs, shows it and returns what it produced).
class ModuleWindow : public QDialog {
    Q_OBJECT
public:
    ModuleWindow(const QString& formName, const QString& title);

    // Opens centred over `window` (when set) instead of the screen.
    void setCentreOver(QWidget* window) { centreOver_ = window; }
    int showModal() { return exec(); }
    // Escape closes the window (QDialog's reject) unless this is turned off:
    // in the main windows, where it would end the run, and in the
    // organisation card, where it would throw away a whole card of typing.
    // The close box and the window's own buttons still close.
    void setEscapeCloses(bool closes) { escapeCloses_ = closes; }

protected:
    // Fills the window for this showing: runs (under the error reporter)
    // every time a caller shows the window, not when the window manager
    // restores it.
    virtual void prepareToShow() {}
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* centreOver_ = nullptr;
    bool escapeCloses_ = true;
};

// A push button whose objectName is its component name. Enter presses it
// while it has the focus; Enter elsewhere presses it only when the window
// makes it its default button.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
// A menu item whose objectName is its component name.
QAction* makeAction(QObject* parent, const QString& name, const QString& caption);
// A toolbar button (text only) whose objectName is its component name.
QToolButton* makeToolButton(QToolBar* bar, const QString& name, const QString& caption);

// Sets a control's objectName to its component name and returns it.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The Insert key in `target` runs `action` (under the error reporter), as the
// ellipsis buttons of the module's fields and the lists' "add" commands do.
void onInsertKey(QWidget* target, std::function<void()> action);

// The row of buttons at the bottom right of an editor.
QHBoxLayout* buttonRow(std::initializer_list<QAbstractButton*> buttons);

}  // namespace vdm::ui
