/*
 * Builds the database layer's error and searches its status codes; with no codes given, hasCode
 * finds nothing and returns false.
 */
#include "common/db/DbError.h"

#include <algorithm>

namespace vdm::db {

DbError::DbError(ErrorKind kind, QString message, std::vector<long> codes, QString engineText)
    : Error(std::move(message), std::move(engineText)), kind_(kind), codes_(std::move(codes)) {}

bool DbError::hasCode(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

}  // namespace vdm::db
