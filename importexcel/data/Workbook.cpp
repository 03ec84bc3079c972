/*
 * Looks up a workbook's sheets by name and builds the user messages for reading failures, which
 * show the file name without its folder.
 */
#include "importexcel/data/Workbook.h"

#include <QFileInfo>

namespace vdm::importexcel {

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const Sheet& sheet : sheets) names << sheet.name;
    return names;
}

// The pointer leads into `sheets` and holds only while that list is not changed. Names are
// compared exactly; of equal names the first in tab order is found, and null means none.
const Sheet* Workbook::sheet(const QString& name) const {
    for (const Sheet& sheet : sheets) {
        if (sheet.name == name) return &sheet;
    }
    return nullptr;
}

QString bookFileName(const QString& path) { return QFileInfo(path).fileName(); }

WorkbookError::WorkbookError(Kind kind, const QString& message) : Error(message), kind_(kind) {}

WorkbookError WorkbookError::unreadable(const QString& path, const QString& detail) {
    // Both texts go in by one arg call, so a "%2" inside the file name is not taken for a place
    // marker.
    return WorkbookError(Kind::Unreadable,
                         QStringLiteral("Не удалось прочитать книгу «%1»: файл повреждён или записан в неизвестном "
                                        "формате (%2).")
                             .arg(bookFileName(path), detail));
}

WorkbookError WorkbookError::passwordProtected(const QString& path) {
    return WorkbookError(Kind::Protected,
                         QStringLiteral("Книга «%1» защищена паролем. Снимите пароль в программе, в которой она "
                                        "создана, сохраните книгу и выберите её снова.")
                             .arg(bookFileName(path)));
}

}  // namespace vdm::importexcel
