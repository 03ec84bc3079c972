// Stand-in for the product's staffcard module.

#include "common/frame/ModuleApi.h"
#include "host/outside/OutsideCall.h"

#include <cstdint>

// `agent` is only read: null is logged as "null", and nothing is written back, so the caller's
// number stays as it was.
VDM_EXPORT void CreateAgent(std::int32_t user, std::int32_t org, std::int32_t* agent, std::int32_t zero) {
    vdm::outside::recordCall(QStringLiteral("CreateAgent"),
                             {QString::number(user), QString::number(org),
                              agent ? QString::number(*agent) : QStringLiteral("null"), QString::number(zero)});
}
