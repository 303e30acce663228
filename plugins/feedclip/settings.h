// The feed clipper's settings and how they are read from params.in.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "plugins/common/output_format.h"

namespace feedclip {

inline constexpr std::size_t feed_limit = 50;     // lines of the feed list
inline constexpr int items_per_feed_limit = 500;  // a larger number counts as this

struct Settings {
  std::vector<std::string> feeds;  // addresses or local paths; blank lines are passed over
  std::string database_name = "News";
  int items_per_feed = 20;
  bool add_date = false;
  bool full_articles = true;
  bool new_items_only = true;
  int output_format = plugin::doc_markup_format;  // anything but 0 is generic doc

  bool doc_markup_output() const { return output_format == plugin::doc_markup_format; }
  // Items per Feed within 1 to items_per_feed_limit (0 or less counts as 1).
  std::size_t item_limit() const;
};

// Reads params.in at `path` over the built-in defaults; a missing file leaves them all.
// Feed lines lose the blanks around them; empty ones are dropped.
Settings read_settings(const std::string& path);

}  // namespace feedclip
