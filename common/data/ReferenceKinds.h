#pragma once

#include <QString>

namespace vdm::data {

// Which module's reference-book picker: the organizations module's window
// (kinds 0 to 44, user rights consulted) or the contact-history module's
// window (kinds 0 to 54, everyone may add and correct values).
enum class SprVariant { Organizations, ContactHistory };

// Number of kinds the variant knows (45 or 55).
int sprKindCount(SprVariant variant);

// The name of reference kind `context` (the CONTEXT of SPR) as the variant
// names it; an empty text for a kind outside the variant's table.
QString sprKindName(SprVariant variant, int context);

}  // namespace vdm::data
