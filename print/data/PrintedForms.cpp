/*
 * Picks the loader for the requested form code, passing the request's `document` on as a schedule
 * ID or an employee ID.
 */
#include "print/data/PrintedForms.h"

#include "print/data/ContactHistoryForm.h"
#include "print/data/DocumentError.h"
#include "print/data/ScheduleForm.h"

namespace vdm::print {

Document buildPrintedForm(db::Database& db, const PrintRequest& request) {
    switch (request.form) {
        case kWholeSchedule:
            return loadScheduleForm(db, request.document, 0);
        case kDepartmentSchedule:
            // Zero must stop here: loadScheduleForm takes department 0 as the whole schedule, so
            // the wrong form would print without an error.
            if (request.department == 0)
                throw DocumentError(QStringLiteral("Для печатной формы № 80 не выбрано подразделение."));
            return loadScheduleForm(db, request.document, request.department);
        case kContactHistory:
            return loadContactHistoryForm(db, request.document, request.user);
        default:
            throw DocumentError(QStringLiteral("Печатная форма № %1 модулю печати не известна.").arg(request.form));
    }
}

}  // namespace vdm::print
