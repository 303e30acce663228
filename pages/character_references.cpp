// Reading character references: numbers in either base, names by HTML5's table.
#include "pages/character_references.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/ascii.h"

namespace pages {
namespace {

// Reads one character reference at the start of a text and gives its meaning in UTF-8.
// character_reference cuts out the part between "&" and ";" and sends it either through
// number_value and utf8_of or to a binary search in the name table. A refusal at any step comes
// back as an empty optional.
struct Reference {
  std::string_view name, text;
};
// Rows must be sorted by name in byte order, because named_text searches by halving; a row out of
// place may not be found.
constexpr Reference html_references[] = {
#include "pages/html_references.inc"
};

constexpr std::size_t longest_reference = 40;  // "&" to ";"; HTML5's longest name is 31

std::optional<std::string_view> named_text(std::string_view name) {
  const Reference* end = std::end(html_references);
  const Reference* found =
      std::lower_bound(std::begin(html_references), end, name,
                       [](const Reference& row, std::string_view key) { return row.name < key; });
  // lower_bound gives the first name not less than the key, so the row may be a different name.
  // Case matters here.
  if (found == end || found->name != name) return std::nullopt;
  return found->text;
}

std::optional<char32_t> number_value(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  char32_t value = 0;
  for (char digit : digits) {
    int d = platform::hex_digit_value(digit);
    if (d < 0 || d >= base) return std::nullopt;
    // `value` is at most 0x10FFFF before this step, so the result is at most 0x10FFFFF and fits in
    // 32 bits.
    value = value * static_cast<char32_t>(base) + static_cast<char32_t>(d);
    if (value > 0x10FFFF) return std::nullopt;  // and no overflow however many digits
  }
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return value;
}

// Code page 1252's characters for 0x80 to 0x9F; 0 where it has none (the number then
// stands for the C1 control of that value, as browsers read it).
constexpr std::array<char16_t, 32> windows_1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::string utf8_of(char32_t value) {
  // 0x80 becomes U+20AC, while 0x81 has a 0 in the table and stays U+0081.
  if (value >= 0x80 && value <= 0x9F && windows_1252[value - 0x80] != 0)
    value = windows_1252[value - 0x80];
  char encoded[U8_MAX_LENGTH];
  int32_t length = 0;
  // This macro does not check its value; number_value has already refused surrogates and anything
  // past U+10FFFF.
  U8_APPEND_UNSAFE(encoded, length, static_cast<UChar32>(value));
  return std::string(encoded, static_cast<std::size_t>(length));
}

}  // namespace

std::optional<CharacterReference> character_reference(std::string_view text) {
  std::size_t semicolon = text.substr(0, longest_reference).find(';', 1);
  if (text.empty() || text[0] != '&' || semicolon == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(1, semicolon - 1);
  // `body` is a view into the caller's text, so it is valid only as long as that text is
  // unchanged.
  CharacterReference reference{body, semicolon + 1, {}};
  if (body.size() >= 2 && body[0] == '#' && platform::to_lower_ascii(body[1]) == 'x') {
    std::optional<char32_t> value = number_value(body.substr(2), 16);
    if (!value) return std::nullopt;
    reference.text = utf8_of(*value);
  } else if (!body.empty() && body[0] == '#') {
    std::optional<char32_t> value = number_value(body.substr(1), 10);
    if (!value) return std::nullopt;
    reference.text = utf8_of(*value);
  } else {
    std::optional<std::string_view> named = named_text(body);
    if (!named) return std::nullopt;
    reference.text = std::string(*named);
  }
  return reference;
}

}  // namespace pages
