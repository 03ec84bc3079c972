#pragma once

#include <string_view>

// liborcus 0.17 reads past the end of an XML part whose last attribute value
// holds a character reference (&amp;) and is never closed: it then parses
// whatever memory follows, or crashes. Parts are checked with this before
// liborcus is given the package.
namespace vdm::importexcel::detail {

// Whether everything the text opens as markup is closed in it: every tag,
// quoted attribute value, comment, CDATA section and processing instruction.
// Well-formed XML always is; text between the markup is not looked at.
bool markupClosed(std::string_view text);

}  // namespace vdm::importexcel::detail
