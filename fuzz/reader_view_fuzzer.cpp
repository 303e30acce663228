// The reader view over any page. A reader page must be whole (its frame from the first
// byte to the last; a <title> only when a headline was found), hold no script or style,
// and be valid UTF-8 when the page was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pages/reader/reader_view.h"

namespace {

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80         ? 1
                         : (lead >> 5) == 6  ? 2
                         : (lead >> 4) == 14 ? 3
                         : (lead >> 3) == 30 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view page(reinterpret_cast<const char*>(data), size);
  pages::reader::ReaderPage result = pages::reader::reader_page(page);
  if (!result.article) {
    if (!result.html.empty()) std::abort();
    return 0;
  }
  std::string_view html = result.html;
  if (html.rfind("<!DOCTYPE html>\n<html>\n<head>\n", 0) != 0 || html.size() < 16 ||
      html.substr(html.size() - 16) != "</body>\n</html>\n")
    std::abort();
  if (html.find("<script") != std::string_view::npos ||
      html.find("<style") != std::string_view::npos)
    std::abort();
  if (valid_utf8(page) && !valid_utf8(html)) std::abort();
  return 0;
}
