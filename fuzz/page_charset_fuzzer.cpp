// A fetched page of any bytes, under each kind and a few declared charsets, through the
// host's translation into handheld text: no control bytes other than tab, CR and LF come
// out, nor the three bytes the handheld's set leaves open; and the translation module's
// round trip holds for every handheld text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pages/page_charset.h"
#include "platform/text_translation.h"

namespace {

bool handheld_clean(std::string_view text) {
  for (unsigned char c : text) {
    bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    if (control || c == 0x81 || c == 0x9D || c == 0x9E) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const types[] = {
      "text/html", "text/html; charset=shift_jis", "text/plain; charset=iso-8859-1",
      "text/csv",  "text/html; charset=utf-16le",  ""};
  const char* type = types[data[0] % (sizeof types / sizeof types[0])];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  host::PageKind kind = data[0] & 0x80 ? host::PageKind::text : host::PageKind::html;
  std::string utf8 = host::page_as_utf8(bytes, type, kind);
  if (!platform::is_valid_utf8(utf8)) std::abort();
  if (!handheld_clean(host::page_for_handheld(utf8, kind))) std::abort();

  if (!platform::is_valid_utf8(bytes) && platform::to_handheld(bytes) != bytes) std::abort();
  std::string shown = platform::handheld_to_utf8(bytes);
  if (!platform::is_valid_utf8(shown)) std::abort();
  if (handheld_clean(bytes) && platform::utf8_to_handheld(shown) != bytes) std::abort();
  return 0;
}
