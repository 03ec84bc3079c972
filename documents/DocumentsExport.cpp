// The module's exports: the vacation notice and the vacation order of an employee.

#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "documents/ui/VacationDocumentRun.h"
#include "host/outside/OutsideCall.h"

#include <cstdint>

using vdm::outside::dateTimeArgument;

// Logs the call with its arguments in the order received, then shows the notice inside runModule.
VDM_EXPORT void CreateUvedomOtpusk(std::int32_t user, std::int32_t org, std::int32_t agent, std::int32_t shtat,
                                   std::int32_t mainDays, double planDate) {
    QStringList args;
    for (std::int32_t v : {user, org, agent, shtat, mainDays}) args << QString::number(v);
    args << dateTimeArgument(planDate);
    vdm::outside::logCall(QStringLiteral("CreateUvedomOtpusk"), args);
    // The braced values are matched by position: several are plain integers, so swapping two of
    // them would still compile.
    vdm::runModule([&] { vdm::documents::showVacationNotice(user, {org, agent, shtat, mainDays, planDate}); });
}

// z1 to z5 are always 0.
VDM_EXPORT void CreateDocVacplan(std::int32_t user, std::int32_t org, std::int32_t agent, std::int32_t shtat,
                                 std::int32_t z1, std::int32_t z2, std::int32_t z3, std::int32_t z4, std::int32_t z5,
                                 std::int32_t mainDays, std::int32_t extraDays, double actualDate, double extraDate) {
    QStringList args;
    // z1 to z5 are logged along with the rest but not passed on to the order.
    for (std::int32_t v : {user, org, agent, shtat, z1, z2, z3, z4, z5, mainDays, extraDays})
        args << QString::number(v);
    args << dateTimeArgument(actualDate) << dateTimeArgument(extraDate);
    vdm::outside::logCall(QStringLiteral("CreateDocVacplan"), args);
    vdm::runModule([&] {
        // Both day counts come before both dates here, as in OrderRequest; main and extra values
        // have the same types, so a mix-up would go unnoticed by the compiler.
        vdm::documents::showVacationOrder(user, {org, agent, shtat, mainDays, extraDays, actualDate, extraDate});
    });
}
