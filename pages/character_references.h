// HTML's character references in all their spellings (decimal, hexadecimal with "x" or
// "X", and HTML5's named list), read at the "&" that begins one.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pages {

struct CharacterReference {
  std::string_view body;  // between "&" and ";": "#60", "#x3C", "lt"
  std::size_t length;     // from "&" through ";"
  std::string text;       // what it stands for, in UTF-8 (some names stand for two)
};

// The reference at the start of `text` (which begins with "&"), or null when there is
// none: a number without digits, of 0, a surrogate or past U+10FFFF, a name HTML5 does not
// list, or no ";" within 40 bytes. Numbers 128 to 159 stand for code page 1252's
// characters, as browsers read them.
std::optional<CharacterReference> character_reference(std::string_view text);

}  // namespace pages
