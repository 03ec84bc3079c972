#include "vacplan/ui/ScheduleImportWindow.h"

#include "vacplan/ui/VacplanWindows.h"

#include <QVBoxLayout>

namespace vdm::vacplan {

ScheduleImportWindow::ScheduleImportWindow(VacplanWindows& windows)
    : ModuleWindow(QStringLiteral("FormImportExcel"), QStringLiteral("Импорт данных из MS Excel")), windows_(windows) {
    new QVBoxLayout(this);
    resize(640, 420);
}

}  // namespace vdm::vacplan
