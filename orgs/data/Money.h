#pragma once

#include "common/db/Value.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace vdm::orgs {

// The card's number fields hold what a NUMERIC(18,2) column holds: up to 16
// digits before the point and 2 after, kept exactly (never through a double).

// The most a NUMERIC(18,2) column holds: 9 999 999 999 999 999.99.
constexpr std::int64_t kLargestMoneyUnits = 999'999'999'999'999'999;

// As the field shows it (",0.00"): digit groups and two decimals in the
// locale's way.
QString formatMoney(const db::Decimal& value, const QLocale& locale = QLocale());

// What a user typed: digit groups (the locale's separator, blanks) are
// skipped, the locale's decimal point or a comma or a point separates the
// decimals. Empty text is 0. nullopt when it is no such number or does not fit.
std::optional<db::Decimal> parseMoney(const QString& text, const QLocale& locale = QLocale());

}  // namespace vdm::orgs
