#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

namespace vdm::db {

// The id of a stored blob, as the engine hands it out: what a blob column
// reads as when a query asks for ids, and what binds a blob written segment
// by segment (common/db/BlobStream.h) to a blob column.
struct BlobId {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    bool operator==(const BlobId&) const = default;
};

// A fixed-point number as NUMERIC/DECIMAL columns hold it: units / 10^scale.
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;  // digits after the point, >= 0

    static Decimal fromString(const QString& text, int scale, bool* ok = nullptr);
    double toDouble() const;
    QString toString() const;  // "1234.50": always `scale` digits after the point
    bool operator==(const Decimal&) const = default;
};

// One database value: a bound parameter or a column of a result row.
// Text is Unicode here; the data layer converts to Windows-1251.
class Value {
public:
    using Storage =
        std::variant<std::monostate, std::int64_t, double, Decimal, QString, QDate, QDateTime, QByteArray, BlobId>;

    Value() = default;  // NULL
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(long v) : v_(std::int64_t{v}) {}
    Value(long long v) : v_(std::int64_t{v}) {}
    Value(double v) : v_(v) {}
    Value(Decimal v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(const QDate& v) {
        if (v.isValid()) v_ = v;
    }
    Value(const QDateTime& v) {
        if (v.isValid()) v_ = v;
    }
    Value(const QByteArray& v) : v_(v) {}  // binary data (a blob)
    Value(const BlobId& v) : v_(v) {}      // a blob already stored

    // A text that is NULL when empty (for optional text fields).
    static Value textOrNull(const QString& v) { return v.isEmpty() ? Value() : Value(v); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    // Conversions that never throw: NULL gives 0, "" or an invalid date; a
    // number and a text convert into each other (a text that is no number
    // gives 0), a date into text as dd.MM.yyyy and back.
    std::int64_t toInt64() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    double toDouble() const;
    QString toString() const;  // dates as dd.MM.yyyy
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;
    BlobId toBlobId() const;  // a zero id when the value holds none

    bool operator==(const Value&) const = default;

private:
    Storage v_;
};

using Params = std::vector<Value>;

}  // namespace vdm::db
