/*
 * Converts between the alternatives a database value can hold and does the fixed-point arithmetic
 * of Decimal. The to… methods of Value either visit the stored variant or probe it with get_if.
 * They fall back to a zero, empty or invalid result when the stored type has no conversion, so
 * callers need no type check first. Decimals are parsed and printed through whole units and a
 * power of ten.
 */
#include "common/db/Value.h"

#include "common/text/DateFormat.h"

#include <cmath>

namespace vdm::db {
namespace {

// Gives 1 for zero or a negative n; the result fits 64 bits up to n = 18.
std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Merges lambdas into one visitor. A lambda naming the stored type wins over a generic one, so a
// `const auto&` case catches just what the others leave.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers without class template argument deduction for
// aggregates (clang 14, and so clang-tidy).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// Accepts a comma or a point and ignores spaces, also the non-breaking ones of grouped numbers.
// With scale 2, "1 234,5" becomes whole "1234" and fraction "5": 1234 * 100 + 5 * 10 = 123450
// units.
Decimal Decimal::fromString(const QString& text, int scale, bool* ok) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // More decimals than the scale are refused, not rounded. The digit test also stops a second
    // point or sign, which would still be in one of the two parts.
    bool good = !t.isEmpty() && fraction.size() <= scale;
    for (QChar c : whole + fraction) good = good && c.isDigit();
    if (whole.isEmpty()) whole = QStringLiteral("0");
    std::int64_t units = 0;
    if (good) {
        units = whole.toLongLong(&good) * powerOfTen(scale);
        if (!fraction.isEmpty()) units += fraction.toLongLong() * powerOfTen(scale - static_cast<int>(fraction.size()));
    }
    if (ok) *ok = good;
    return good ? Decimal{negative ? -units : units, scale} : Decimal{0, scale};
}

double Decimal::toDouble() const { return static_cast<double>(units) / static_cast<double>(powerOfTen(scale)); }

QString Decimal::toString() const {
    const std::int64_t p = powerOfTen(scale);
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // has no signed form. The sign is put back at the end because the whole part may be 0: -5
    // units at scale 2 give "-0.05".
    const std::uint64_t magnitude = units < 0 ? 0ULL - static_cast<std::uint64_t>(units) : units;
    QString s = QString::number(magnitude / p);
    if (scale > 0) s += QLatin1Char('.') + QString::number(magnitude % p).rightJustified(scale, QLatin1Char('0'));
    return units < 0 ? QLatin1Char('-') + s : s;
}

// Fractions round half away from zero: 2.5 gives 3 and -2.5 gives -3. A text must be a whole
// number, so "2.5" as text gives 0.
std::int64_t Value::toInt64() const {
    return std::visit(Overloaded{
                          [](std::monostate) -> std::int64_t { return 0; },
                          [](std::int64_t v) -> std::int64_t { return v; },
                          [](double v) -> std::int64_t { return std::llround(v); },
                          [](const Decimal& v) -> std::int64_t { return std::llround(v.toDouble()); },
                          [](const QString& v) -> std::int64_t { return v.trimmed().toLongLong(); },
                          [](const auto&) -> std::int64_t { return 0; },
                      },
                      v_);
}

double Value::toDouble() const {
    return std::visit(Overloaded{
                          [](std::int64_t v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](const Decimal& v) { return v.toDouble(); },
                          [](const QString& v) { return v.trimmed().toDouble(); },
                          [](const auto&) { return 0.0; },
                      },
                      v_);
}

QString Value::toString() const {
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](std::int64_t v) { return QString::number(v); },
                          [](double v) { return QString::number(v, 'g', 15); },
                          [](const Decimal& v) { return v.toString(); },
                          [](const QString& v) { return v; },
                          [](const QDate& v) { return formatDate(v); },
                          [](const QDateTime& v) { return v.toString(kDateTimeFormat); },
                          [](const QByteArray& v) { return QString::fromUtf8(v); },
                          [](const BlobId&) { return QString(); },
                      },
                      v_);
}

QDate Value::toDate() const {
    if (auto d = std::get_if<QDate>(&v_)) return *d;
    if (auto dt = std::get_if<QDateTime>(&v_)) return dt->date();
    if (auto s = std::get_if<QString>(&v_)) return parseDate(*s);
    return {};
}

// Unlike toDate, this doesn't parse text; a plain date becomes its midnight.
QDateTime Value::toDateTime() const {
    if (auto dt = std::get_if<QDateTime>(&v_)) return *dt;
    if (auto d = std::get_if<QDate>(&v_)) return QDateTime(*d, QTime(0, 0));
    return {};
}

// Text leaves as UTF-8, matching how toString reads bytes, and not in the database's encoding.
QByteArray Value::toBytes() const {
    if (auto b = std::get_if<QByteArray>(&v_)) return *b;
    if (auto s = std::get_if<QString>(&v_)) return s->toUtf8();
    return {};
}

BlobId Value::toBlobId() const {
    if (auto id = std::get_if<BlobId>(&v_)) return *id;
    return {};
}

}  // namespace vdm::db
