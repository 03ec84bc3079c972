// The organizations module's exports. Until the organisation list is built,
// both leave the caller's organisation as it was.

#include "frame/Export.h"
#include "frame/ModuleRun.h"
#include "ui/TQMes.h"

#include <cstdint>

namespace {

void placeholderRun() {
    vdm::runModule([] {
        vdm::ui::TQMes message;
        message.showMessage(QStringLiteral("Список организаций пока недоступен."));
    });
}

}  // namespace

VDM_EXPORT void CreateOrgsForm(std::int32_t /*user*/, std::int32_t* /*org*/, std::int32_t /*unused*/) {
    placeholderRun();
}

VDM_EXPORT void ChangeOrg(std::int32_t /*user*/, std::int32_t* /*org*/, std::int32_t /*keepHostOnExit*/) {
    placeholderRun();
}
