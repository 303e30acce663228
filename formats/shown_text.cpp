// Handheld bytes as people read them: quoted for reports and messages, or escaped for a
// terminal.
#include "formats/shown_text.h"

#include "platform/ascii.h"
#include "platform/text_translation.h"

namespace formats {
namespace {

// A byte with no character to show: controls, DEL, and 0x81, 0x9D and 0x9E.
bool shown_as_escape(unsigned char c) {
  return c < 32 || c == 127 || c == 0x81 || c == 0x9D || c == 0x9E;
}

void append_escape(std::string& out, unsigned char c) { platform::append_hex_escape(out, c); }

}  // namespace

std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (shown_as_escape(c))
          append_escape(out, c);
        else
          out += platform::handheld_to_utf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
  }
  return out + "\"";
}

std::string shown_on_terminal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c == '\t' || c == '\n')
      out += static_cast<char>(c);
    else if (shown_as_escape(c))
      append_escape(out, c);
    else
      out += platform::handheld_to_utf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
  }
  return out;
}

}  // namespace formats
