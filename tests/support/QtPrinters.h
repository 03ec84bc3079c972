#pragma once

// How GoogleTest prints Qt values in a failure message: texts and characters
// as UTF-8 text, dates as dd.MM.yyyy. Without these a QString prints as a
// list of "2-byte object" dumps, one per character. Every test program is
// compiled with this header included first (tests/CMakeLists.txt), so every
// comparison of these types, inside containers too, prints readable text.

#include "common/text/DateFormat.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(QChar c, std::ostream* out) {
    const QString code = QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    *out << '\'' << QString(c).toStdString() << "' (U+" << code.toStdString() << ')';
}

inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << (date.isValid() ? vdm::formatDate(date).toStdString() : std::string("(no date)"));
}

QT_END_NAMESPACE
