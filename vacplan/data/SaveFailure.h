#pragma once

#include "common/db/DbError.h"

namespace vdm::vacplan {

// Why a save failed, for the message that follows "Не удалось сохранить ...":
// the database layer's text (which already explains another user's lock and a
// character that Windows-1251 cannot hold), preceded by a plain explanation
// when a text is longer than its column holds.
QString saveFailureReason(const db::DbError& error);

}  // namespace vdm::vacplan
