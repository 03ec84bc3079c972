#pragma once

// Lists of row IDs as vdm_peer's commands and answers carry them: "3,7,12".

#include <QList>
#include <QString>
#include <QStringList>

namespace vdm::test {

inline QString joinedIds(const QList<int>& ids) {
    QStringList texts;
    for (int id : ids) texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

inline QList<int> idsOf(const QString& text) {
    QList<int> ids;
    for (const QString& id : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) ids << id.toInt();
    return ids;
}

}  // namespace vdm::test
