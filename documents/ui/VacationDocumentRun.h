#pragma once

#include "documents/data/VacationNotice.h"
#include "documents/data/VacationOrder.h"

#include <cstdint>

namespace vdm::documents {

// One call of the documents module: the document built from the database
// now and shown in the print preview (or the reason it cannot be made).
void showVacationNotice(std::int32_t user, const NoticeRequest& request);
void showVacationOrder(std::int32_t user, const OrderRequest& request);

}  // namespace vdm::documents
