/*
 * Converts line ends between stored text and a multi-line field, leaving an unedited text exactly
 * as stored.
 */
#include "orgs/data/MultiLineText.h"

namespace vdm::orgs {

QString asMultiLineField(const QString& stored) {
    QString text = stored;
    // Pairs go first; otherwise each CR LF would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString multiLineTextToStore(const QString& fieldText, const QString& stored) {
    if (fieldText == asMultiLineField(stored)) return stored;
    // CR LF is tested before CR, since it contains one.
    const QString lineEnd = stored.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                            : stored.contains(QLatin1Char('\r'))    ? QStringLiteral("\r")
                                                                    : QStringLiteral("\n");
    QString text = asMultiLineField(fieldText);
    if (lineEnd != QLatin1String("\n")) text.replace(QLatin1Char('\n'), lineEnd);
    return text;
}

}  // namespace vdm::orgs
