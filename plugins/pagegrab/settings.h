// The page clipper's settings and how they are read from params.in.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "plugins/common/output_format.h"

namespace pagegrab {

inline constexpr std::size_t address_limit = 50;  // entries of the address list

// The thirteen option boxes, in box order, with their built-in defaults.
struct Options {
  bool links_from_text = false;    // 1 "Include links from text"
  bool links_from_images = false;  // 2 "Include links from images"
  bool skip_off_domain = true;     // 3 "Skip off-domain links"
  bool skip_non_html = true;       // 4 "Skip non-html links"
  bool clip_linked_pages = false;  // 5 "Clip text from linked pages"
  bool links_only = false;         // 6 "Make first page links-only"
  bool add_date = false;           // 7 "Add Date to Name"
  bool add_time = false;           // 8 "Add Time to Name"
  bool include_address = true;     // 9 "Include URL in Page"
  bool include_title = true;       // 10 "Include Title in Page"
  bool include_start_tag = false;  // 11 "Include start tag" (kept, no effect)
  bool include_end_tag = false;    // 12 "Include end tag" (kept, no effect)
  bool convert_from_html = true;   // 13 "Convert from HTML"
};

struct Settings {
  std::string database_name = "Clipped Page";
  std::vector<std::string> addresses;  // empty entries keep their number
  std::string start_marker;
  int start_occurrence = 0;  // 0 = first
  std::string end_marker;
  int end_occurrence = 0;                         // 0 = next
  int output_format = plugin::doc_markup_format;  // anything but 0 is generic doc
  Options options;

  bool link_recording() const { return options.links_from_text || options.links_from_images; }
  bool doc_markup_output() const { return output_format == plugin::doc_markup_format; }
};

// Reads params.in at `path` over the built-in defaults; a missing file leaves them all.
Settings read_settings(const std::string& path);

// occurrence + 1 as a find count, without overflowing on a hand-edited index.
int occurrence_count(int occurrence);

}  // namespace pagegrab
