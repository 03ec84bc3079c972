/*
 * Loads an organisation's schedules and lays them out as model rows, one text item for each
 * column.
 */
#include "ScheduleList.h"

#include <QStandardItemModel>

namespace vdm::vacplan {

db::Rows loadScheduleList(db::Database& db, int orgId) {
    return db.query(QStringLiteral("SELECT * FROM OTP_GRAF_H WHERE ORG_ID=? ORDER BY FOR_YEAR DESC"), {orgId});
}

void fillScheduleModel(QStandardItemModel& model, const db::Rows& schedules) {
    // clear() drops the header labels too, so they are set again at every fill.
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("На год"), QStringLiteral("Номер"), QStringLiteral("Составлен"),
                                     QStringLiteral("Утвержден"), QStringLiteral("Организация")});
    for (const db::Row& row : schedules) {
        QList<QStandardItem*> items;
        for (const char16_t* column : {u"FOR_YEAR", u"DOC_NUM", u"DOC_DATE", u"UTVERJD_DATE", u"ORG_NAME"})
            items << new QStandardItem(row[column].toString());
        // Only the item in the first column carries the ID; read it from there.
        items.first()->setData(row[u"ID"].toInt(), Qt::UserRole);
        model.appendRow(items);
    }
}

}  // namespace vdm::vacplan
