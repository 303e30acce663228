// Small helpers for HTML as text: any text made safe inside HTML ("&", "<" and ">"
// always become character references, quotes as the place they go into needs), and
// where a tag ends.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class HtmlQuotes {
  kept,          // element content: quotes stay as they are
  double_quote,  // a value in double quotes: '"' as "&quot;"
  both,          // any place: '"' as "&quot;", '\'' as "&#39;"
};

void append_html_escaped(std::string& out, std::string_view text, HtmlQuotes quotes);

inline std::string html_escaped(std::string_view text, HtmlQuotes quotes) {
  std::string out;
  out.reserve(text.size());
  append_html_escaped(out, text, quotes);
  return out;
}

// Where the tag opening at html[at] ends (just after its ">"), quoted values passed over;
// npos when it never ends.
std::size_t html_tag_end(std::string_view html, std::size_t at);

}  // namespace platform
