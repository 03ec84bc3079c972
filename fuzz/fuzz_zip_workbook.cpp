// The .xlsx and .ods readers: a zip package, its directory checked against the
// limits, its parts read by liborcus and by our own XML readers.

#include "fuzz/FuzzInput.h"
#include "fuzz/WorkbookTables.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Other files are told apart by their first bytes and never reach these readers.
    if (size < 4 || std::memcmp(data, "PK\x03\x04", 4) != 0) return -1;
    vdm::fuzz::readWorkbookAsTables(vdm::fuzz::fileOf(data, size));
    return 0;
}
