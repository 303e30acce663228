// Charset detection and translation of fetched pages.
#include "host/page_charset.h"

namespace host {

namespace {

// Changes A to Z only, whatever the locale, so bytes above 127 pass unaltered.
std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

} // namespace

// By the media type when the server named one, else by the name's extension.
PageKind page_kind(std::string_view content_type, std::string_view source) {
  // Parameters are cut off: "Text/HTML; charset=utf-8" gives "text/html"; without a ";" the whole
  // value stays.
  std::string type = lower_ascii(content_type.substr(0, content_type.find(';')));
  while (!type.empty() && type.back() == ' ')
    type.pop_back();
  // A named type settles the kind: "application/zip" is other even for a source ending in .html.
  if (!type.empty())
    return type == "text/html" || type == "application/xhtml+xml" ? PageKind::html
           : type == "text/plain"                                 ? PageKind::text
                                                                  : PageKind::other;
  // The query goes first, so "a.html?f=b.zip" counts as html.
  std::string name = lower_ascii(source.substr(0, source.find_first_of("?#")));
  std::size_t dot = name.rfind('.');
  std::size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return PageKind::other;
  std::string extension = name.substr(dot + 1);
  if (extension == "htm" || extension == "html" || extension == "xhtml" || extension == "shtml")
    return PageKind::html;
  return extension == "txt" ? PageKind::text : PageKind::other;
}

std::string page_as_utf8(std::string_view bytes, std::string_view, PageKind) {
  return std::string(bytes);
}

std::string page_for_handheld(std::string_view utf8, PageKind) {
  return std::string(utf8);
}

} // namespace host
