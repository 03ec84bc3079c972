#include "importexcel/data/Workbook.h"

namespace vdm::importexcel {

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const Sheet& sheet : sheets) names << sheet.name;
    return names;
}

const Sheet* Workbook::sheet(const QString& name) const {
    for (const Sheet& sheet : sheets) {
        if (sheet.name == name) return &sheet;
    }
    return nullptr;
}

WorkbookError::WorkbookError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

}  // namespace vdm::importexcel
