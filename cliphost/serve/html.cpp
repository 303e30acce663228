// HTML and JSON escaping and the shared page frame.
#include "cliphost/serve/html.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/ascii.h"
#include "platform/html_text.h"
#include "platform/text_translation.h"

namespace cliphost::serve {
namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t utf8_sequence(std::string_view text, std::size_t at) {
  // Through unsigned char, since a plain char may be signed and the shifts and comparisons below
  // would then go wrong for bytes from 0x80 up. `at` must lie inside the text.
  unsigned char lead = static_cast<unsigned char>(text[at]);
  // The high bits of the lead byte give the length: 110 means 2, 1110 means 3, 11110 means 4. A
  // continuation byte in lead position, such as 0xBB, matches none and gives 0.
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  // Refuses a sequence cut off by the end of the text before the loop reads its missing bytes: E2
  // 82 announces 3 bytes and has 2.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  // Leads 0xC0 and 0xC1 could only spell characters below 0x80, which have a one-byte form.
  if (length == 2 && lead < 0xC2) return 0;  // overlong
  return length;
}

// Judges the text as a whole: one bad byte makes it false, and an empty text is true.
bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = utf8_sequence(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Writes one to three bytes, which covers codes up to 0xFFFF; larger ones would need a fourth. For
// example 0x2022 becomes E2 80 A2.
void append_code_point(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr unsigned replacement = 0xFFFD;

// Bytes 0x80 to 0x9F of the handheld's single-byte texts (Windows-1252: the doc bullet
// 0x95, quotes, dashes); 0xFFFD where that set has no character.
constexpr unsigned high_controls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Outside 0x80 to 0x9F the byte is its own code point. Byte 0x95 takes entry 21 of the table,
// 0x2022.
unsigned single_byte_character(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? high_controls[byte - 0x80] : byte;
}

bool is_shown_control(unsigned char byte) { return byte == '\t' || byte == '\n'; }

}  // namespace

std::string escape_html(std::string_view text) {
  return platform::html_escaped(text, platform::HtmlQuotes::both);
}

std::string display_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Decided once for the whole text, so a stray 0xBB after a valid two-byte sequence makes that
  // sequence show as two characters as well.
  bool utf8 = is_utf8(bytes);
  for (char character : bytes) {
    unsigned char byte = static_cast<unsigned char>(character);
    // Comes before the UTF-8 case so that control bytes are replaced in both encodings. It cannot
    // split a sequence, whose bytes are all 0x80 or above. A carriage return is replaced too.
    if ((byte < 0x20 && !is_shown_control(byte)) || byte == 0x7F)
      append_code_point(out, replacement);
    else if (utf8 || byte < 0x80)
      out += character;
    else
      append_code_point(out, single_byte_character(byte));
  }
  return out;
}

std::string shown(std::string_view bytes) { return escape_html(display_text(bytes)); }

std::string on_screen(std::string_view handheld_bytes) {
  return escape_html(platform::handheld_to_utf8(handheld_bytes));
}

// The bytes are turned into UTF-8 first because the library expects it; with the replace handler,
// a sequence it refuses becomes U+FFFD instead of an exception.
std::string json_string(std::string_view bytes) {
  // The library escapes what JSON needs; "<", ">" and "&" are escaped besides, so the
  // string stays inert even where a page would read it as markup.
  std::string dumped = nlohmann::json(display_text(bytes))
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(dumped.size());
  for (char character : dumped) {
    switch (character) {
      case '<':
        out += "\\u003c";
        break;
      case '>':
        out += "\\u003e";
        break;
      case '&':
        out += "\\u0026";
        break;
      default:
        out += character;
    }
  }
  return out;
}

std::string page(std::string_view title, std::string_view body, bool refresh) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"color-scheme\" content=\"light dark\">\n";
  // Inside noscript, so a browser that runs scripts does not reload every 2 seconds.
  if (refresh) out += "<noscript><meta http-equiv=\"refresh\" content=\"2\"></noscript>\n";
  out += "<title>" + shown(title) + " - cliphost</title>\n";
  out +=
      "<link rel=\"icon\" href=\"/assets/icon.svg\" type=\"image/svg+xml\">\n"
      "<link rel=\"stylesheet\" href=\"/assets/style.css\">\n"
      "<script src=\"/assets/app.js\" defer></script>\n</head>\n<body>\n"
      "<a class=\"skip\" href=\"#main\">Skip to the page</a>\n"
      "<header class=\"top\">\n<div class=\"top-bar\">\n<a href=\"/\" class=\"home\">"
      "<img src=\"/assets/icon.svg\" alt=\"\" width=\"28\" height=\"28\">cliphost</a>\n"
      "<nav aria-label=\"Start page\">\n<a href=\"/#plugins\">Plug-ins</a>\n"
      "<a href=\"/#tasks\">Tasks</a>\n<a href=\"/#runs\">Runs</a>\n"
      "<a href=\"/#output\">Output</a>\n</nav>\n</div>\n</header>\n"
      "<main id=\"main\" tabindex=\"-1\">\n";
  out += "<h1>" + shown(title) + "</h1>\n";
  // Added as it stands, so the caller must have escaped whatever it put into `body`.
  out += body;
  out += "</main>\n</body>\n</html>\n";
  return out;
}

std::string capitalised(std::string_view text, std::string_view plugin) {
  std::string out(text);
  // The name must stand as a whole word. With plug-in "pagegrab", "pagegrab: no page" stays and
  // "pagegrabber stopped" gets its capital. If the text is shorter than the name the comparison
  // fails first, so text[plugin.size()] is not read out of range.
  bool named =
      !plugin.empty() && text.substr(0, plugin.size()) == plugin &&
      (text.size() == plugin.size() || text[plugin.size()] == ' ' || text[plugin.size()] == ':');
  if (!out.empty() && !named) out[0] = platform::to_upper_ascii(out[0]);
  return out;
}

std::string size_text(std::uint64_t bytes) {
  char text[32];
  // The limits are decimal but the units binary: 9999 stays in bytes, 10000 gives "10 KB" and
  // 10000000 gives "9.5 MB". Adding 512 rounds kilobytes to the nearest. The page's script has to
  // follow any change here.
  if (bytes < 10000)
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else if (bytes < 10000000)
    std::snprintf(text, sizeof text, "%llu KB",
                  static_cast<unsigned long long>((bytes + 512) / 1024));
  else
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576);
  return text;
}

std::string percent_encoded(std::string_view text, bool (*kept)(char)) {
  std::string out;
  for (char character : text) {
    // `kept` should refuse '%' itself, or an encoded byte could not be told from a literal one.
    // With a blank refused, "a b" becomes "a%20b".
    if (kept(character)) {
      out += character;
      continue;
    }
    unsigned char byte = static_cast<unsigned char>(character);
    out += '%';
    out += platform::hex_digit(byte >> 4);
    out += platform::hex_digit(byte);
  }
  return out;
}

int hex_value(char digit) {
  // Upper-case digits only: the encoder above writes no others.
  return digit >= 'a' && digit <= 'f' ? -1 : platform::hex_digit_value(digit);
}

}  // namespace cliphost::serve
