#include "TAddUnoSotr.h"

#include "Windows.h"

#include <QVBoxLayout>

namespace vdm::vacplan {

TAddUnoSotr::TAddUnoSotr(Windows& windows)
    : ModuleWindow(QStringLiteral("AddUnoSotr"), QStringLiteral("Добавить сотрудника в график отпусков")), windows_(windows) {
    new QVBoxLayout(this);
    resize(640, 420);
}

}  // namespace vdm::vacplan
