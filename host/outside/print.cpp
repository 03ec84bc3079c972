// Stand-in for the product's print module.

#include "common/frame/ModuleApi.h"
#include "host/outside/OutsideCall.h"

#include <cstdint>

// The eleven numbers are listed in parameter order, so a logged value is matched to its parameter
// by position. In a widget application the caller waits for the box.
VDM_EXPORT void PrintDoc(std::int32_t user, std::int32_t org, std::int32_t form, std::int32_t doc1, std::int32_t doc2,
                         std::int32_t department, std::int32_t a7, std::int32_t a8, std::int32_t a9, std::int32_t a10,
                         std::int32_t a11) {
    QStringList args;
    for (std::int32_t v : {user, org, form, doc1, doc2, department, a7, a8, a9, a10, a11}) args << QString::number(v);
    vdm::outside::recordCall(QStringLiteral("PrintDoc"), args);
}
