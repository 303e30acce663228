// What a page says about itself: its JSON-LD (schema.org) article body and headline, its
// Open Graph title, and the headline the reader page shows.
#pragma once
#include <string>
#include <string_view>

#include "pages/reader/page_tree.h"

namespace pages::reader {

struct PageData {
  std::string headline;      // JSON-LD "headline", else og:title, else <title> cut
  std::string article_body;  // the longest JSON-LD "articleBody", empty when none
};

PageData page_data(const PageTree& tree);

// The string value of the first (or, with `longest`, the longest) member named `key` in
// a JSON text, escapes decoded; empty when there is none. A scan, not a full parser: it
// reads any well-formed text, and malformed ones yield what was found before the fault.
std::string json_string_member(std::string_view json, std::string_view key, bool longest);

}  // namespace pages::reader
