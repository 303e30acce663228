// Pages and texts from the web or the desktop into the handheld's code page:
// the charset a page declares or shows, and its translation.
#pragma once
#include <string>
#include <string_view>

namespace host {

enum class PageKind {
  html,
  text,
  other
}; // other: never touched (archives, databases)

// What a fetched file is, from its Content-Type (may be empty) and its source's
// name.
PageKind page_kind(std::string_view content_type, std::string_view source);

// The page as UTF-8, by its charset (Content-Type, byte order mark, <meta>,
// then UTF-8 if valid, else code page 1252).
std::string page_as_utf8(std::string_view bytes, std::string_view content_type,
                         PageKind kind);

// UTF-8 page or text into handheld bytes (references above 127 in HTML
// resolved).
std::string page_for_handheld(std::string_view utf8, PageKind kind);

} // namespace host
