// HTML escaping and a tag's end (see html_text.h).
#include "platform/html_text.h"

namespace platform {

// Escaping appends to `out` in a single pass, so a second call on its result escapes the "&" of
// each reference again. The tag scan only reads, remembering which quote is open.
void append_html_escaped(std::string& out, std::string_view text, HtmlQuotes quotes) {
  for (char character : text) {
    switch (character) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += quotes == HtmlQuotes::kept ? "\"" : "&quot;";
        break;
      case '\'':
        out += quotes == HtmlQuotes::both ? "&#39;" : "'";
        break;
      default:
        out += character;
    }
  }
}

std::size_t html_tag_end(std::string_view html, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    char c = html[i];
    // Only the quote that opened a value closes it: in alt="it's" the apostrophe changes nothing,
    // and a ">" before the closing quote is passed over.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace platform
