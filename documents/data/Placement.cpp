/*
 * Reads the employer and the staffing position that the vacation documents print, and words day
 * counts and dates for them. A missing organisation stops the document with an exception, whereas
 * a missing position, day count or date yields empty text or a blank to fill in by hand.
 */
#include "documents/data/Placement.h"

#include "common/text/DateFormat.h"
#include "print/data/DocumentError.h"

namespace vdm::documents {

Employer loadEmployer(db::Database& db, int orgId) {
    const db::Rows rows = db.query(
        QStringLiteral("SELECT o.FULL_NAME, o.SMALL_NAME, o.OKPO, o.DOLJN_RUK, o.FIO_RUK, o.DOLJN_KADR, o.FIO_KADR, "
                       "(SELECT l.IS_FULL_NAME_ORG FROM LIC l WHERE l.ID = 1) AS FULL_NAME_MODE "
                       "FROM ORGS o WHERE o.ID = ?"),
        {orgId});
    if (rows.empty()) throw print::DocumentError(QStringLiteral("Организация с кодом %1 не найдена.").arg(orgId));
    const db::Row& row = rows.first();
    const QString full = row[u"FULL_NAME"].toString();
    const QString small = row[u"SMALL_NAME"].toString();
    QString name = row[u"FULL_NAME_MODE"].toInt() == 1 ? full : small;
    // If the name the setting picks is blank, the other one is used: with the setting at 1, a
    // blank full name gives way to the short one.
    if (name.trimmed().isEmpty()) name = full.trimmed().isEmpty() ? small : full;
    return {name,
            row[u"OKPO"].toString(),
            row[u"DOLJN_RUK"].toString(),
            row[u"FIO_RUK"].toString(),
            row[u"DOLJN_KADR"].toString(),
            row[u"FIO_KADR"].toString()};
}

Position loadPosition(db::Database& db, int shtatId) {
    if (shtatId == 0) return {};
    // The left join keeps a position that has no parent row, and p.ID <> s.ID stops a row that is
    // its own parent from naming itself as the department.
    const db::Rows rows =
        db.query(QStringLiteral("SELECT s.DOLGN, s.TITLE_FULL, s.PODRAZDEL, p.TITLE_FULL AS PARENT_TITLE "
                                "FROM SHTAT s LEFT JOIN SHTAT p ON p.ID = s.PARENT AND p.ID <> s.ID WHERE s.ID = ?"),
                 {shtatId});
    if (rows.empty()) return {};
    const db::Row& row = rows.first();
    const QString dolgn = row[u"DOLGN"].toString();
    const QString podrazdel = row[u"PODRAZDEL"].toString();
    return {dolgn.trimmed().isEmpty() ? row[u"TITLE_FULL"].toString() : dolgn,
            podrazdel.trimmed().isEmpty() ? row[u"PARENT_TITLE"].toString() : podrazdel};
}

QString calendarDays(int days) {
    if (days <= 0) return QStringLiteral("____ календарных дней");
    const int lastTwo = days % 100;
    const int last = days % 10;
    QString words = QStringLiteral("календарных дней");
    // The last digit picks the form, except for 11 to 14: 21 gives "21 календарный день" and 22
    // "22 календарных дня", but 11, 12 and 112 keep "календарных дней".
    if (last == 1 && lastTwo != 11)
        words = QStringLiteral("календарный день");
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        words = QStringLiteral("календарных дня");
    return QString::number(days) + QLatin1Char(' ') + words;
}

QString dateOrBlank(double dateTime) {
    if (dateTime == 0) return QStringLiteral("«___» ____________ 20___ г.");
    return formatDate(fromDelphiDateTime(dateTime));
}

}  // namespace vdm::documents
