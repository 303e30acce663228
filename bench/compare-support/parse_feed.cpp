// For bench/compare: the feed clipper's reading of one feed file, run alone: every item
// read (no "Items per Feed" limit) and its title and text prepared for the handheld as the
// doc writer does. Prints the item count and the bytes of text prepared.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "plugins/feedclip/feed.h"
#include "plugins/feedclip/handheld_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: parse_feed FEED.xml\n");
    return 2;
  }
  std::string bytes;
  if (!platform::read_binary_file(argv[1], bytes)) {
    std::fprintf(stderr, "parse_feed: cannot read %s\n", argv[1]);
    return 1;
  }
  feedclip::FeedReading reading = feedclip::read_feed(bytes, "http://feed.example/", SIZE_MAX);
  std::size_t text_bytes = 0;
  for (const feedclip::FeedItem& item : reading.feed.items)
    text_bytes +=
        feedclip::handheld_title(item.title).size() + feedclip::handheld_html(item.text()).size();
  std::printf("%zu items, %zu bytes of text\n", reading.feed.items.size(), text_bytes);
  return reading.is_feed ? 0 : 1;
}
