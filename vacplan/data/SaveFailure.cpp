/*
 * Puts advice to shorten the text before the database message when the error carries the string
 * truncation code.
 */
#include "vacplan/data/SaveFailure.h"

#include <ibase.h>

namespace vdm::vacplan {

QString saveFailureReason(const db::DbError& error) {
    if (error.hasCode(isc_string_truncation))
        return QStringLiteral("Текст длиннее, чем помещается в поле базы данных; сократите его.\n") + error.message();
    return error.message();
}

}  // namespace vdm::vacplan
