#pragma once

#include "vacplan/data/AbsenceChart.h"

#include <QString>

namespace vdm::vacplan {

// The last department limit of the check, kept in options.ini under this key
// ("N", "N%", or empty for none).
inline const QString kCheckLimitKey = QStringLiteral("check_limit");

// The limit the file keeps; none when the file, the key or a readable value
// is missing.
DepartmentLimit loadCheckLimit(const QString& optionsPath);

// Writes the key and nothing else of the file. A file that does not exist is
// not made (options.ini names the database; a file with the limit alone
// would hide the built-in one). Throws vdm::Error with the reason when the
// file cannot be read or written.
void saveCheckLimit(const QString& optionsPath, const DepartmentLimit& limit);

}  // namespace vdm::vacplan
