// For bench/compare: the feed clipper's reading of one feed file, run alone: every item
// read (no "Items per Feed" limit) and its title and text prepared for the handheld as the
// doc writer does. Prints the item count and the bytes of text prepared; with --titles
// first, each item's title as the doc shows it (in UTF-8), one a line.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/text_translation.h"
#include "plugins/feedclip/feed.h"
#include "plugins/feedclip/handheld_text.h"

int main(int argc, char** argv) {
  bool titles = argc == 3 && std::string(argv[1]) == "--titles";
  if (titles) ++argv, --argc;
  if (argc != 2) {
    std::fprintf(stderr, "usage: parse_feed [--titles] FEED.xml\n");
    return 2;
  }
  std::string bytes;
  if (!platform::read_binary_file(argv[1], bytes)) {
    std::fprintf(stderr, "parse_feed: cannot read %s\n", argv[1]);
    return 1;
  }
  feedclip::FeedReading reading = feedclip::read_feed(bytes, "http://feed.example/", SIZE_MAX);
  std::size_t text_bytes = 0;
  for (const feedclip::FeedItem& item : reading.feed.items) {
    std::string title = feedclip::handheld_title(item.title);
    text_bytes += title.size() + feedclip::handheld_html(item.text()).size();
    if (titles) std::printf("%s\n", platform::handheld_to_utf8(title).c_str());
  }
  std::printf("%zu items, %zu bytes of text\n", reading.feed.items.size(), text_bytes);
  return reading.is_feed ? 0 : 1;
}
