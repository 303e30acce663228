// serve's handheld view on any input. The first byte picks what the rest is: a doc's text
// with the reader's markup (even), a generic doc's text (odd below 0x80), or a database
// image drawn as a folio (0x80 and above); the second byte picks the screen drawn. The
// layout must keep every line within the screen's columns, every bookmark and label on a
// line it has, and never take more than linear time (40,000 unclosed tags among the seeds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cliphost/serve/folio_view.h"
#include "cliphost/serve/handheld.h"
#include "formats/database_file.h"
#include "formats/folio_objects.h"

namespace {

void check_layout(const cliphost::serve::ScreenLayout& layout) {
  for (const cliphost::serve::ScreenLine& line : layout.lines) {
    std::size_t cells = 0;
    for (const cliphost::serve::ScreenSpan& span : line.spans) {
      cells += span.text.size();
      if (span.link >= static_cast<int>(layout.links.size())) std::abort();
    }
    if (cells > static_cast<std::size_t>(cliphost::serve::screen_columns)) std::abort();
  }
  for (const auto* marks : {&layout.labels, &layout.bookmarks})
    for (const cliphost::serve::ScreenMark& mark : *marks)
      if (mark.line > layout.lines.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::size_t screen = data[1];
  if (data[0] >= 0x80) {
    platform::Result<formats::Database> database = formats::read_database(std::string(rest));
    if (!database) return 0;
    platform::Result<formats::Folio> folio = formats::read_folio(*database);
    if (folio) cliphost::serve::folio_html(*folio);
    return 0;
  }
  cliphost::serve::ScreenLayout layout = cliphost::serve::lay_out_doc(rest, data[0] % 2 == 0);
  check_layout(layout);
  std::string html = cliphost::serve::screen_html(layout, screen);
  if (html.find("<div class=\"handheld\" id=\"handheld\">") != 0) std::abort();
  return 0;
}
