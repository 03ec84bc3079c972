#include "TAddManySotr.h"

#include "Windows.h"

#include <QVBoxLayout>

namespace vdm::vacplan {

TAddManySotr::TAddManySotr(Windows& windows)
    : ModuleWindow(QStringLiteral("AddManySotr"), QStringLiteral("Добавить подразделение")), windows_(windows) {
    new QVBoxLayout(this);
    resize(640, 420);
}

}  // namespace vdm::vacplan
