#include "importexcel/data/MarkupCheck.h"

namespace vdm::importexcel::detail {
namespace {

// Past the first `terminator` at or after `p`; nullptr when there is none.
const char* pastTerminator(std::string_view text, const char* p, std::string_view terminator) {
    const std::size_t at = text.find(terminator, static_cast<std::size_t>(p - text.data()));
    return at == std::string_view::npos ? nullptr : text.data() + at + terminator.size();
}

// Past the '>' of the tag whose name starts at `p`, passing over its quoted
// values; nullptr when the text ends first. Plain loops: the values and the
// text between tags of a sheet are a few bytes each, shorter than a call to
// memchr pays for.
const char* pastTag(const char* p, const char* end) {
    for (;;) {
        while (p < end && *p != '>' && *p != '"' && *p != '\'') ++p;
        if (p == end) return nullptr;
        if (*p == '>') return p + 1;
        const char quote = *p++;
        while (p < end && *p != quote) ++p;
        if (p == end) return nullptr;
        ++p;
    }
}

}  // namespace

bool markupClosed(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        while (p < end && *p != '<') ++p;
        if (p == end) return true;
        const std::string_view rest(p, static_cast<std::size_t>(end - p));
        if (rest.starts_with("<!--"))
            p = pastTerminator(text, p + 4, "-->");
        else if (rest.starts_with("<![CDATA["))
            p = pastTerminator(text, p + 9, "]]>");
        else if (rest.starts_with("<?"))
            p = pastTerminator(text, p + 2, "?>");
        else
            p = pastTag(p + 1, end);
        if (!p) return false;
    }
    return true;
}

}  // namespace vdm::importexcel::detail
