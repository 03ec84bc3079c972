#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Workbooks for the tests, written by libxlsxwriter (an independent writer).
namespace vdm::test {

struct FixtureSheet {
    QString name;
    QList<QList<QVariant>>
        rows;  // QString, double, bool, QDate or QDateTime; an invalid QVariant leaves the cell empty
};

// Sheets in the order given (= tab order). With `inlineStrings` the text is
// kept in the cells (t="inlineStr") instead of the shared-strings table.
void writeXlsx(const QString& path, const QList<FixtureSheet>& sheets, bool inlineStrings = false);

// The folder of the sample workbooks written by another program.
QString fixturePath(const QString& name);

}  // namespace vdm::test
