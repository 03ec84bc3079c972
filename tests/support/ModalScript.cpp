#include "tests/support/ModalScript.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/HostFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace vdm::test {
namespace {

// Windows that a step of any script is working in right now. A script made
// inside such a step waits for the window the step opens, even when the
// step's own window is still the active one (a slow answer keeps it so).
QList<QPointer<QWidget>>& windowsInAStep() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

}  // namespace

ModalScript::ModalScript() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

ModalScript& ModalScript::then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

void ModalScript::tick() {
    busy_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || steps_.empty() || busy_.contains(modal) || windowsInAStep().contains(modal))
        return;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    busy_ << modal;
    QPointer<QWidget> target = modal;
    QTimer::singleShot(0, &timer_, [this, step = std::move(step), target] {
        if (!target) return;
        struct InStep {
            QPointer<QWidget> window;
            explicit InStep(QPointer<QWidget> w) : window(std::move(w)) { windowsInAStep() << window; }
            ~InStep() { windowsInAStep().removeOne(window); }
        } inStep(target);
        step(target);
        // A window the step closed is a new one when it opens again (the
        // same message window shown twice), even before the next tick.
        if (target && !target->isVisible()) busy_.removeAll(target);
    });
}

ErrorCollector::ErrorCollector() {
    previous_ = setErrorPresenter([this](const QString& text) { errors << text; });
}

ErrorCollector::~ErrorCollector() { setErrorPresenter(previous_); }

void clearHostFolder() {
    for (const char* name : {"options.ini", "help.ini", "apidata.ini", "vdm-errors.log", "outside-calls.log"})
        QFile::remove(hostFile(QString::fromLatin1(name)));
}

void writeHostFile(const QString& name, const QString& text) {
    QFile file(hostFile(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

QString readHostFile(const QString& name) {
    QFile file(hostFile(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace vdm::test
