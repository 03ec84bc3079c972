/*
 * The text of the field is its only state: the validator filters typing, value() parses the text,
 * and losing focus parses and formats it again.
 */
#include "orgs/ui/MoneyField.h"

#include "orgs/data/Money.h"

#include <QValidator>

namespace vdm::orgs {
namespace {

class MoneyValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every beginning of a number ("", "-", "12,") reads as one already.
    State validate(QString& input, int&) const override { return parseMoney(input, locale()) ? Acceptable : Invalid; }
};

}  // namespace

MoneyField::MoneyField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new MoneyValidator(this));
    setAlignment(Qt::AlignRight);
    setValue({0, 2});
}

// Text that does not parse, should it occur, reads as zero with two decimals.
db::Decimal MoneyField::value() const { return parseMoney(text()).value_or(db::Decimal{0, 2}); }

void MoneyField::setValue(const db::Decimal& value) { setText(formatMoney(value)); }

void MoneyField::focusOutEvent(QFocusEvent* event) {
    setValue(value());
    QLineEdit::focusOutEvent(event);
}

}  // namespace vdm::orgs
