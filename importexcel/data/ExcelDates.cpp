#include "importexcel/data/ExcelDates.h"

#include <cmath>

namespace vdm::importexcel {

QDateTime dateFromSerial(double serial, QDate origin) {
    // The 1900 date system counts a 29 February 1900 that never was: serial
    // numbers from 1 January 1900 up to it are one day early against the
    // usual origin. A time alone (below 1) stays on 30 December 1899, the day
    // every reader gives it.
    if (origin == QDate(1899, 12, 30) && serial >= 1 && serial < 60) origin = QDate(1899, 12, 31);
    // Far past any calendar (and past what the seconds below can count): no date.
    if (!(std::abs(serial) <= 1e9)) return QDateTime();
    const qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const qint64 rest = seconds - days * 86400;
    return QDateTime(origin.addDays(days), QTime(0, 0).addSecs(static_cast<int>(rest)), Qt::UTC);
}

bool isDateFormat(int formatId, const QString& formatCode) {
    if ((formatId >= 14 && formatId <= 22) || (formatId >= 45 && formatId <= 47)) return true;
    if (formatId < 164 && formatCode.isEmpty()) return false;
    // Only the first section counts; quoted text, escaped characters and
    // bracketed parts ([Red], [$-419]) are not date parts.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (quoted) {
            if (c == u'"') quoted = false;
            continue;
        }
        if (bracket) {
            if (c == u']') bracket = false;
            continue;
        }
        switch (c.unicode()) {
            case u'"':
                quoted = true;
                break;
            case u'[':
                bracket = true;
                break;
            case u'\\':
            case u'_':
            case u'*':
                ++i;
                break;
            case u';':
                return false;
            case u'd':
            case u'D':
            case u'm':
            case u'M':
            case u'y':
            case u'Y':
            case u'h':
            case u'H':
            case u's':
            case u'S':
                return true;
            default:
                break;
        }
    }
    return false;
}

QDateTime dateFromIso(const QString& text) {
    QString plain = text.trimmed();
    if (plain.endsWith(u'Z')) plain.chop(1);
    QDateTime moment = QDateTime::fromString(plain, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(plain.left(10), Qt::ISODate);
        if (!date.isValid()) return {};
        moment = QDateTime(date, QTime(0, 0));
    }
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

}  // namespace vdm::importexcel
