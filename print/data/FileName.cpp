/*
 * Blanks out forbidden characters, then trims and collapses the spaces: "a/b: c" becomes "a b c".
 */
#include "print/data/FileName.h"

#include <QRegularExpression>

namespace vdm::print {

QString fileNameOf(const QString& words) {
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    return QString(words).replace(forbidden, QStringLiteral(" ")).simplified();
}

}  // namespace vdm::print
