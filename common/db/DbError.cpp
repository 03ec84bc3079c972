#include "common/db/DbError.h"

#include <algorithm>

namespace vdm::db {

DbError::DbError(ErrorKind kind, QString message, std::vector<long> codes, QString engineText)
    : kind_(kind),
      message_(std::move(message)),
      codes_(std::move(codes)),
      engineText_(std::move(engineText)),
      utf8_(message_.toStdString()) {}

bool DbError::hasCode(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

}  // namespace vdm::db
