/*
 * Posts a quit event, which Qt deletes after delivery; without an application nothing happens.
 */
#include "common/frame/HostExit.h"

#include <QCoreApplication>
#include <QEvent>

namespace vdm {

void endHostProgram() {
    if (auto* app = QCoreApplication::instance()) QCoreApplication::postEvent(app, new QEvent(QEvent::Quit));
}

}  // namespace vdm
