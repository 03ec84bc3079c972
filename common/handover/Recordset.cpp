/*
 * Finds columns by name and turns cell values into text; text() checks the bounds and leaves the
 * formatting to textOf().
 */
#include "common/handover/Recordset.h"

#include "common/text/DateFormat.h"

#include <QDateTime>
#include <QLocale>

namespace vdm::handover {

// The comparison is case-sensitive, and the first of several equal names is found.
int Recordset::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name == name) return i;
    }
    return -1;
}

QString Recordset::text(qsizetype row, int column) const {
    if (row < 0 || row >= rows.size()) return {};
    const QList<Value>& values = rows[row];
    if (column < 0 || column >= values.size()) return {};
    return textOf(values[column]);
}

QString textOf(const Value& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::Double:
            // The shortest digits that read back as the same double, without an exponent: 1e6
            // gives 1000000.
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case QMetaType::QDateTime: {
            const QDateTime moment = value.toDateTime();
            // Midnight counts as a date without a time, so a moment at exactly 00:00:00 shows no
            // time.
            if (moment.time() == QTime(0, 0)) return moment.toString(kDateFormat);
            return moment.toString(kDateTimeFormat);
        }
        case QMetaType::QDate:
            return formatDate(value.toDate());
        default:
            return value.toString();
    }
}

}  // namespace vdm::handover
