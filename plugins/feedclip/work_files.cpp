// The numbered working file names.
#include "plugins/feedclip/work_files.h"

#include <cstdio>

namespace feedclip {

// Makes file names from numbers padded to at least four digits: feed 3, item 12 gives
// item0003_0012.tmp.
std::string feed_file_name(int feed) {
  char name[32];
  std::snprintf(name, sizeof name, "feed%04d.tmp", feed);
  return name;
}

std::string found_feed_file_name(int feed) {
  char name[32];
  std::snprintf(name, sizeof name, "found%04d.tmp", feed);
  return name;
}

std::string item_page_file_name(int feed, int item) {
  // Two full-length ints need 32 bytes here, terminator included.
  char name[40];
  std::snprintf(name, sizeof name, "item%04d_%04d.tmp", feed, item);
  return name;
}

}  // namespace feedclip
