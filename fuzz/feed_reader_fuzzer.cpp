// The feed reader over any bytes: it never crashes or reads outside them, reads at most
// the items asked for, and every text it gives passes the handheld translation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plugins/feedclip/feed.h"
#include "plugins/feedclip/handheld_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  feedclip::FeedReading reading = feedclip::read_feed(bytes, "http://feed.example/dir/feed.xml", 8);
  if (reading.feed.items.size() > 8) std::abort();
  feedclip::handheld_title(reading.feed.title);
  for (const feedclip::FeedItem& item : reading.feed.items) {
    feedclip::handheld_title(item.title);
    feedclip::handheld_text(item.author);
    feedclip::handheld_html(item.text());
    if (item.identity().empty() && !item.title.empty()) std::abort();
  }
  feedclip::announced_feed(bytes, "http://site.example/index.html");
  return 0;
}
