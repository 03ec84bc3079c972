/*
 * Keeps a department limit as text under one key of the options file: loading parses the text, and
 * saving changes that key in the loaded file and writes it back.
 */
#include "vacplan/data/CheckLimitSetting.h"

#include "common/core/Error.h"
#include "common/settings/KeyValueFile.h"

#include <QFileInfo>

namespace vdm::vacplan {

DepartmentLimit loadCheckLimit(const QString& optionsPath) {
    const std::optional<KeyValueFile> file = KeyValueFile::load(optionsPath);
    return file ? departmentLimitFromText(file->value(kCheckLimitKey)) : DepartmentLimit{};
}

void saveCheckLimit(const QString& optionsPath, const DepartmentLimit& limit) {
    std::optional<KeyValueFile> file = KeyValueFile::load(optionsPath);
    // A loaded object is not enough: the path must be a regular file too, so that saving does not
    // create one.
    if (!file || !QFileInfo(optionsPath).isFile()) {
        const QString cause =
            QFileInfo::exists(optionsPath) ? QStringLiteral("файл не читается") : QStringLiteral("файл не найден");
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(optionsPath, cause), cause);
    }
    file->setValue(kCheckLimitKey, departmentLimitText(limit));
    file->save(optionsPath);
}

}  // namespace vdm::vacplan
