// Any text made safe inside HTML: "&", "<" and ">" always become character references,
// quotes as the place they go into needs.
#pragma once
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

}  // namespace platform
