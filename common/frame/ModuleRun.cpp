#include "common/frame/ModuleRun.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/HelpTopics.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace vdm {
namespace {

// Releasing F1 in any window opens the help file at its start page; the key
// still reaches the focused control.
class F1Watcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A key event travels up from the focused control to its parents;
            // act on its first delivery only.
            const bool seen = event == lastEvent_ && key->timestamp() == lastTimestamp_;
            if (key->key() == Qt::Key_F1 && !key->isAutoRepeat() && !seen) {
                lastEvent_ = event;
                lastTimestamp_ = key->timestamp();
                guarded(showWholeHelp);
            }
        }
        return false;
    }

private:
    const QEvent* lastEvent_ = nullptr;
    quint64 lastTimestamp_ = 0;
};

}  // namespace

void runModule(const std::function<void()>& run) {
    std::unique_ptr<QApplication> ownApplication;
    static int argc = 1;
    static char name[] = "VDM";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) ownApplication = std::make_unique<QApplication>(argc, argv);

    const QString previousTitle = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ведомир"));
    F1Watcher watcher;
    qApp->installEventFilter(&watcher);
    guarded(run);
    qApp->removeEventFilter(&watcher);
    QGuiApplication::setApplicationDisplayName(previousTitle);
}

}  // namespace vdm
