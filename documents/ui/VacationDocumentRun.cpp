/*
 * Both calls give print::showDocument a loader that captures the request by reference, so the
 * request must stay alive for as long as that loader can run.
 */
#include "documents/ui/VacationDocumentRun.h"

#include "print/ui/DocumentRun.h"

namespace vdm::documents {

void showVacationNotice(std::int32_t user, const NoticeRequest& request) {
    print::showDocument(user, request.organisation, [&](db::Database& db) { return loadVacationNotice(db, request); });
}

void showVacationOrder(std::int32_t user, const OrderRequest& request) {
    print::showDocument(user, request.organisation, [&](db::Database& db) { return loadVacationOrder(db, request); });
}

}  // namespace vdm::documents
