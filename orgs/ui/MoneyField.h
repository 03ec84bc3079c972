#pragma once

#include "common/db/Value.h"

#include <QLineEdit>

namespace vdm::orgs {

// A number field of the card (",0.00"): holds exactly what a NUMERIC(18,2)
// column holds, shown with digit groups and two decimals. Typing that is no
// such number, or does not fit, is refused as it is typed.
class MoneyField : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyField(QWidget* parent = nullptr);

    db::Decimal value() const;
    void setValue(const db::Decimal& value);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace vdm::orgs
