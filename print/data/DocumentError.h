#pragma once

#include "common/core/Error.h"

namespace vdm::print {

// A document that cannot be made, with the clerk's message naming why (the
// schedule, employee or form that does not exist, the file not written).
class DocumentError : public Error {
public:
    using Error::Error;
};

}  // namespace vdm::print
