/*
 * Converts between amounts in whole hundredths and the text of a number field, using integers and
 * the locale's separators.
 */
#include "orgs/data/Money.h"

#include <cstdlib>

namespace vdm::orgs {

QString formatMoney(const db::Decimal& value, const QLocale& shownIn) {
    QLocale locale = shownIn;  // digit groups always, as ",0.00" asks
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const db::Decimal cents = value.scale == 2 ? value : db::Decimal::fromString(value.toString(), 2);
    // Negating as unsigned is defined even for the smallest int64. For -123456 units the magnitude
    // 123456 splits into 1234 and 56; padding turns 5 units into 0.05.
    const std::uint64_t magnitude =
        cents.units < 0 ? 0ULL - static_cast<std::uint64_t>(cents.units) : static_cast<std::uint64_t>(cents.units);
    QString text = locale.toString(static_cast<qulonglong>(magnitude / 100)) + locale.decimalPoint() +
                   QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return cents.units < 0 ? locale.negativeSign() + text : text;
}

std::optional<db::Decimal> parseMoney(const QString& text, const QLocale& locale) {
    QString t = text.trimmed();
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    // Where both separators are the same character, removing it would lose the decimal point.
    if (!group.isEmpty() && group != point) t.remove(group);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.isEmpty()) return db::Decimal{0, 2};
    if (point != QLatin1String(".")) t.replace(point, QStringLiteral("."));
    // The locale's minus may be another character than the ASCII one tested below.
    if (t.startsWith(locale.negativeSign())) t.replace(0, locale.negativeSign().size(), QStringLiteral("-"));
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString digits = negative ? t.mid(1) : t;
    if (digits.isEmpty()) return db::Decimal{0, 2};  // a sign alone: a number on its way
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? digits : digits.left(dot);
    // More than 16 digits before the point do not fit (and would overflow).
    qsizetype leadingZeros = 0;
    while (leadingZeros < whole.size() && whole.at(leadingZeros) == QLatin1Char('0')) ++leadingZeros;
    // Checked before the conversion; leading zeros do not count, so 0000123 has three digits.
    if (whole.size() - leadingZeros > 16) return std::nullopt;
    bool ok = false;
    const db::Decimal value = db::Decimal::fromString(t, 2, &ok);
    if (!ok || std::llabs(value.units) > kLargestMoneyUnits) return std::nullopt;
    return value;
}

}  // namespace vdm::orgs
