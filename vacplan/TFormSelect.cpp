#include "TFormSelect.h"

#include "Windows.h"

#include <QVBoxLayout>

namespace vdm::vacplan {

TFormSelect::TFormSelect(Windows& windows)
    : ModuleWindow(QStringLiteral("FormSelect"), QStringLiteral("Печать")), windows_(windows) {
    new QVBoxLayout(this);
    resize(640, 420);
}

}  // namespace vdm::vacplan
