#include "TSelectOtpusk.h"

#include "Windows.h"

#include <QVBoxLayout>

namespace vdm::vacplan {

TSelectOtpusk::TSelectOtpusk(Windows& windows)
    : ModuleWindow(QStringLiteral("SelectOtpusk"), QStringLiteral("Создание на основании приказов")), windows_(windows) {
    new QVBoxLayout(this);
    resize(640, 420);
}

}  // namespace vdm::vacplan
