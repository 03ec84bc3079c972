#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <stdexcept>

namespace vdm::test {

// Answers modal windows as they appear, in order: each step gets the active
// modal window (and usually closes it). A step runs outside the script's own
// timer, so a window that opens inside a step (a message after a click) is
// answered by the next step. Steps left over mean a window that was expected
// never showed.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    ModalScript();
    ModalScript& then(Step step);
    bool finished() const { return steps_.empty(); }
    int remaining() const { return static_cast<int>(steps_.size()); }

private:
    void tick();
    QTimer timer_;
    std::deque<Step> steps_;
    QList<QPointer<QWidget>> busy_;  // windows whose step is running or that a step left open
};

// Collects reported errors instead of showing them, for the life of the object.
class ErrorCollector {
public:
    ErrorCollector();
    ~ErrorCollector();
    QStringList errors;

private:
    std::function<void(const QString&)> previous_;
};

// The folder a test program runs from is the "host folder": options.ini,
// help.ini and the logs go there. Removes what earlier tests left.
void clearHostFolder();
void writeHostFile(const QString& name, const QString& text);
QString readHostFile(const QString& name);

// The first child of `window` with this objectName and type; fails the test when absent.
template <class T>
T* child(QWidget* window, const QString& name) {
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found) {
        ADD_FAILURE() << "no child " << name.toStdString();
        throw std::runtime_error("no child " + name.toStdString());
    }
    return found;
}

}  // namespace vdm::test
