// Translation of feed texts into handheld bytes, and titles as text.
#include "plugins/feedclip/handheld_text.h"

#include <algorithm>
#include <array>

#include "pages/entities.h"
#include "pages/page_charset.h"
#include "platform/ascii.h"
#include "platform/text_translation.h"

namespace feedclip {
namespace {

// UTF-8 of each handheld byte from 0x80 up, made once.
const std::array<std::string, 128>& handheld_characters() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> made;
    for (int byte = 0x80; byte < 0x100; ++byte)
      made[static_cast<std::size_t>(byte - 0x80)] =
          platform::handheld_to_utf8(std::string(1, static_cast<char>(byte)));
    return made;
  }();
  return table;
}

// The parser's U+0080 to U+00FF as the handheld characters of those bytes.
std::string as_handheld_characters(std::string_view utf8) {
  const auto& table = handheld_characters();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(utf8[at]);
    if ((c == 0xC2 || c == 0xC3) && at + 1 < utf8.size()) {
      unsigned value = ((c & 0x03u) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
      out += table[value - 0x80];
      ++at;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The elements a title's markup is made of. A "<" before any other word is text, as in
// "<no title>" or "a <b" (feed titles are often plain text that only looks like markup).
constexpr std::string_view title_elements[] = {
    "a",   "abbr", "acronym", "b",  "big", "br",   "cite",  "code", "del",    "dfn",
    "em",  "font", "h1",      "h2", "h3",  "h4",   "h5",    "h6",   "i",      "img",
    "ins", "kbd",  "mark",    "q",  "s",   "samp", "small", "span", "strike", "strong",
    "sub", "sup",  "time",    "tt", "u",   "var",  "wbr",   "p",    "div"};

// Whether a tag of the title's markup begins at `at` (a "<"): a comment, or a known
// element's start or end tag.
bool tag_start(std::string_view text, std::size_t at) {
  std::string_view rest = text.substr(at + 1);
  if (rest.starts_with("!--")) return true;
  if (rest.starts_with("/")) rest.remove_prefix(1);
  std::size_t length = 0;
  while (length < rest.size() && ((rest[length] >= 'a' && rest[length] <= 'z') ||
                                  (rest[length] >= 'A' && rest[length] <= 'Z') ||
                                  (rest[length] >= '0' && rest[length] <= '9')))
    ++length;
  if (length == 0 || (length < rest.size() && rest[length] != '>' && rest[length] != ' ' &&
                      rest[length] != '/' && rest[length] != '\t' && rest[length] != '\n'))
    return false;
  std::string name = platform::lowered_ascii(rest.substr(0, length));
  for (std::string_view element : title_elements)
    if (element == name) return true;
  return false;
}

// Tags dropped, white space collapsed to single blanks, none at either end; "&nbsp;"
// counts as white space.
std::string without_tags(std::string_view html) {
  std::string text;
  bool blank = true;
  for (std::size_t at = 0; at < html.size();) {
    char c = html[at];
    std::size_t end = c == '<' && tag_start(html, at) ? html.find('>', at) : std::string_view::npos;
    if (end != std::string_view::npos) {  // a tag never closed is text
      at = end + 1;
      continue;
    }
    bool nbsp = c == '&' && platform::starts_with_ignoring_ascii_case(html.substr(at), "&nbsp;");
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || nbsp) {
      if (!blank) text += ' ';
      blank = true;
      at += nbsp ? 6 : 1;
      continue;
    }
    text += c;
    blank = false;
    ++at;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Decimal references up to 255 as their bytes, as the filter reads them.
std::string with_numeric_references(std::string text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '&' && at + 2 < text.size() && text[at + 1] == '#') {
      std::size_t end = at + 2;
      int value = 0;
      while (end < text.size() && end < at + 5 && text[end] >= '0' && text[end] <= '9')
        value = value * 10 + (text[end++] - '0');
      if (end > at + 2 && end < text.size() && text[end] == ';' && value > 0 && value < 256) {
        out += static_cast<char>(value);
        at = end;
        continue;
      }
    }
    out += text[at];
  }
  return out;
}

}  // namespace

std::string handheld_text(std::string_view utf8) {
  return pages::page_for_handheld(as_handheld_characters(utf8), pages::PageKind::text);
}

std::string handheld_html(std::string_view utf8) {
  return pages::page_for_handheld(as_handheld_characters(utf8), pages::PageKind::html);
}

std::string handheld_title(std::string_view html) {
  std::string text = without_tags(handheld_html(html));
  text = with_numeric_references(std::move(text));
  pages::decode_entities(text);
  return text;
}

}  // namespace feedclip
