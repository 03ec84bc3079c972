#include "common/frame/ModuleRun.h"

#include "common/frame/ErrorReporter.h"
#include "common/frame/HelpTopics.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

namespace vdm {
namespace {

// How many module runs are going on, one inside the other (vacplan opens the
// organisations list through ChangeOrg). Every module links its own copy of
// this frame, so the count lives on the application object they share.
const char* const kRunDepth = "vdmModuleRunDepth";

int runDepth() { return qApp->property(kRunDepth).toInt(); }

// Releasing F1 in any window of the run opens the help file at its start
// page; the key still reaches the focused control. A run inside this one has
// a watcher of its own, and while it goes on its windows are the ones in
// front: this watcher then leaves F1 to it, so that one help window opens.
class F1Watcher : public QObject {
public:
    explicit F1Watcher(int depth) : depth_(depth) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType() && runDepth() == depth_) {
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
    int depth_;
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
    const int outerDepth = runDepth();
    qApp->setProperty(kRunDepth, outerDepth + 1);
    F1Watcher watcher(outerDepth + 1);
    qApp->installEventFilter(&watcher);
    guarded(run);
    qApp->removeEventFilter(&watcher);
    qApp->setProperty(kRunDepth, outerDepth);
    QGuiApplication::setApplicationDisplayName(previousTitle);
}

}  // namespace vdm
