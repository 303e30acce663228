// Charset detection and translation of fetched pages.
#include "host/page_charset.h"

namespace host {

PageKind page_kind(std::string_view content_type, std::string_view source) {
  (void)content_type;
  (void)source;
  return PageKind::other;
}

std::string page_as_utf8(std::string_view bytes, std::string_view, PageKind) {
  return std::string(bytes);
}

std::string page_for_handheld(std::string_view utf8, PageKind) {
  return std::string(utf8);
}

} // namespace host
