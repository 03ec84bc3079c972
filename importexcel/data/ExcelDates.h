#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as spreadsheets keep them: a serial number of days from an origin
// (30 December 1899, or 1 January 1904 for workbooks in that date system),
// marked as a date only by the cell's number format.
namespace vdm::importexcel {

// A serial day number as date and time, rounded to the second (UTC, no zone
// meaning); an invalid QDateTime for a number no calendar holds (infinite,
// not a number, or beyond a billion days).
QDateTime dateFromSerial(double serial, QDate origin = QDate(1899, 12, 30));

// Whether a number format shows its number as a date or a time: the built-in
// formats 14-22 and 45-47, or a format code with day, month, year, hour or
// second parts outside quoted text.
bool isDateFormat(int formatId, const QString& formatCode);

// A date and time from ISO 8601 text ("2019-04-15", "2019-04-15T10:30:00.000Z").
QDateTime dateFromIso(const QString& text);

}  // namespace vdm::importexcel
