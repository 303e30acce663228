// A database of the output folder as the inspector sees it, for the pages: header and
// record list, and a doc's text or a folio's objects (or a guide's entries).
#pragma once
#include <string>

namespace host::web {

inline constexpr std::size_t preview_text_limit = 64 * 1024;  // bytes of doc text shown

// HTML (escaped) for the file at `path`; a file the inspector cannot read gives its fault.
std::string preview_html(const std::string& path);

}  // namespace host::web
