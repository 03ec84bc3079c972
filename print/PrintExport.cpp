// The module's one export: one call prints one form of the product.

#include "common/frame/ModuleApi.h"
#include "common/frame/ModuleRun.h"
#include "host/outside/OutsideCall.h"
#include "print/data/PrintedForms.h"
#include "print/ui/DocumentRun.h"

#include <cstdint>

// doc2 repeats the schedule of forms 7 and 80; for form 73 the sixth
// argument is the calling user again. a7 to a11 are always 0.
VDM_EXPORT void PrintDoc(std::int32_t user, std::int32_t org, std::int32_t form, std::int32_t doc1, std::int32_t doc2,
                         std::int32_t department, std::int32_t a7, std::int32_t a8, std::int32_t a9, std::int32_t a10,
                         std::int32_t a11) {
    QStringList args;
    for (std::int32_t v : {user, org, form, doc1, doc2, department, a7, a8, a9, a10, a11}) args << QString::number(v);
    vdm::outside::logCall(QStringLiteral("PrintDoc"), args);
    const vdm::print::PrintRequest request{user, org, form, doc1, department};
    vdm::runModule([&] {
        vdm::print::showDocument(user, org,
                                 [&](vdm::db::Database& db) { return vdm::print::buildPrintedForm(db, request); });
    });
}
