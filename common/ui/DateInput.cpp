/*
 * Tells an empty date field from one with unfinished or impossible text, and ends the check at the
 * first such field.
 */
#include "common/ui/DateInput.h"

#include "common/ui/DateField.h"

namespace vdm::ui {

bool holdsNoDate(const DateField& field) {
    QString typed = field.text();
    // An empty field gives "..", which leaves nothing here; "12.07.20" leaves "120720" and goes on
    // to the date check.
    typed.remove(QLatin1Char('.'));
    if (typed.trimmed().isEmpty()) return false;  // only the mask's dots: an empty field
    return !field.date().isValid();
}

bool dateFieldsHoldDates(std::initializer_list<CaptionedDateField> fields,
                         const std::function<void(const QString&)>& showMessage) {
    for (const CaptionedDateField& f : fields) {
        if (!holdsNoDate(*f.field)) continue;
        showMessage(QStringLiteral("В поле «%1» указана несуществующая или неполная дата «%2». "
                                   "Исправьте дату или очистите поле.")
                        .arg(f.caption, f.field->text()));
        f.field->setFocus();
        return false;
    }
    return true;
}

}  // namespace vdm::ui
