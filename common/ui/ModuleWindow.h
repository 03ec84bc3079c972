#pragma once

#include <QDialog>

class QAbstractButton;
class QAction;
class QPushButton;

namespace vdm::ui {

// Base of every window of a module: a dialog created once per run and shown
// modally again and again. objectName is the form's name; Tag carries the
// caller's mode (11 = new, 22 = edit, ...), as the caller sets it before
// showing the window.
class ModuleWindow : public QDialog {
    Q_OBJECT
public:
    ModuleWindow(const QString& formName, const QString& title);

    int Tag = 0;

    // Opens centred over `window` (when set) instead of the screen.
    void setCentreOver(QWidget* window) { centreOver_ = window; }
    int showModal() { return exec(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* centreOver_ = nullptr;
};

// A push button whose objectName is its component name.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
// A menu item whose objectName is its component name.
QAction* makeAction(QObject* parent, const QString& name, const QString& caption);

}  // namespace vdm::ui
