/*
 * Finds a row's value by column name in any letter case, throwing DbError for a name the result
 * lacks.
 */
#include "common/db/Rows.h"

#include "common/db/DbError.h"

namespace vdm::db {

Columns::Columns(QStringList names) : names_(std::move(names)) {
    // Kept parallel to names_, so a position found here fits names_ too.
    for (const QString& n : names_) upper_ << n.toUpper();
}

int Columns::indexOf(QStringView name) const {
    const QString wanted = name.toString().toUpper();
    return static_cast<int>(upper_.indexOf(wanted));
}

const Value& Row::operator[](QStringView column) const {
    const int index = columns_->indexOf(column);
    if (index < 0)
        throw DbError(ErrorKind::General, QStringLiteral("В результате запроса нет столбца %1").arg(column.toString()));
    return values_[static_cast<size_t>(index)];
}

}  // namespace vdm::db
