// A database of the output folder as the inspector sees it, for the pages:
// header and record list, and a doc's text or a folio's objects (or a guide's
// entries).
#pragma once
#include <string>

namespace cliphost::serve {

inline constexpr std::size_t preview_text_limit = 64 * 1024;  // bytes of doc text shown
// A run page shows up to 20 previews; each shows less of its text.
inline constexpr std::size_t run_preview_text_limit = 8 * 1024;

// HTML (escaped) for the file at `path`, with at most `text_limit` bytes of a
// doc's text; a file the inspector cannot read gives its fault. A folio shows its first
// screen drawn before its objects. A doc for the maker's
// reader shows its markup drawn (headings, rules, links, bookmarks); its ids begin with
// `id_prefix`.
std::string preview_html(const std::string& path, std::size_t text_limit = preview_text_limit,
                         const std::string& id_prefix = "doc");

}  // namespace cliphost::serve
