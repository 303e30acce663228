// The escaping of text put into HTML (see html_escape.h).
#include "platform/html_escape.h"

namespace platform {

// Makes one pass over the bytes and appends to what `out` already holds. Text that is already
// escaped is escaped again ("&amp;" becomes "&amp;amp;"), while NUL and UTF-8 bytes go through
// unchanged.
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

}  // namespace platform
