#pragma once

// Dates as text, on Qt Core alone, so that every layer from the database
// up writes and reads them the same way.

#include <QDate>
#include <QString>

namespace vdm {

// Every date the program turns into text or reads from text: 05.03.2024.
inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// A moment with its time of day: 05.03.2024 14:07:30.
inline const QString kDateTimeFormat = QStringLiteral("dd.MM.yyyy hh:mm:ss");

inline QString formatDate(const QDate& date) { return date.isValid() ? date.toString(kDateFormat) : QString(); }
inline QDate parseDate(const QString& text) { return QDate::fromString(text.trimmed(), kDateFormat); }

// Date-times passed to the outside modules: days since 30.12.1899 as a double.
inline double toDelphiDateTime(const QDate& date) {
    return date.isValid() ? static_cast<double>(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay()) : 0.0;
}
inline QDate fromDelphiDateTime(double days) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(days)); }

}  // namespace vdm
