/*
 * Sets up a titled window with an empty vertical layout and keeps a reference to the shared
 * windows.
 */
#include "TFormImportExcel.h"

#include "Windows.h"

#include <QVBoxLayout>

namespace vdm::vacplan {

TFormImportExcel::TFormImportExcel(Windows& windows)
    : ModuleWindow(QStringLiteral("FormImportExcel"), QStringLiteral("Импорт данных из MS Excel")), windows_(windows) {
    new QVBoxLayout(this);
    resize(640, 420);
}

}  // namespace vdm::vacplan
