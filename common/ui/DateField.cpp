/*
 * A masked line edit converted to and from QDate by parseDate() and formatDate(); the mask's dots
 * alone parse to an invalid date, meaning empty.
 */
#include "common/ui/DateField.h"

#include "common/text/DateFormat.h"

namespace vdm::ui {

DateField::DateField(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("00.00.0000;_"));
    setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    setMaximumWidth(120);
}

QDate DateField::date() const { return parseDate(text()); }

void DateField::setDate(const QDate& date) {
    if (date.isValid())
        setText(formatDate(date));
    else
        clear();
}

}  // namespace vdm::ui
