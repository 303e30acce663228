// \xHH escapes and the code page 437 to 1252 letter table.
#include "builders/textpress/unescape_text.h"

#include <array>
#include <cstddef>

#include "platform/ascii.h"

namespace textpress {
namespace {

// Rewrites a string in place with one read and one write position: an escape is decoded straight
// to its byte, and other bytes go through a 256-entry map built from the pairs below when console
// letters are wanted.
struct LetterPair {
  unsigned char console, windows;
};

constexpr LetterPair letters[] = {
    {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE2}, {0x84, 0xE4}, {0x85, 0xE0},
    {0x87, 0xE7}, {0x88, 0xEA}, {0x8A, 0xE8}, {0x8C, 0xEE}, {0x8D, 0xEC}, {0x8E, 0xC4},
    {0x90, 0xC9}, {0x93, 0xF4}, {0x94, 0xF6}, {0x95, 0xF2}, {0x96, 0xFB}, {0x97, 0xF9},
    {0x99, 0xD6}, {0x9A, 0xDC}, {0xA0, 0xE1}, {0xA1, 0xED}, {0xA2, 0xF3}, {0xA3, 0xFA},
    {0xA4, 0xF1}, {0xA5, 0xD1},
};

// Starts from the identity, so a byte with no pair, such as 0x41 or 0x86, maps to itself.
constexpr std::array<unsigned char, 256> make_letter_map() {
  std::array<unsigned char, 256> map{};
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<unsigned char>(i);
  for (const LetterPair& pair : letters) map[pair.console] = pair.windows;
  return map;
}
constexpr std::array<unsigned char, 256> letter_map = make_letter_map();

int hex_value(char c) { return platform::hex_digit_value(c); }

}  // namespace

void unescape_text(std::string& text, bool console_letters) {
  std::size_t write = 0;
  for (std::size_t read = 0; read < text.size();) {
    // All four characters must be there, so \x4 at the end of the text stays as typed.
    if (text[read] == '\\' && read + 3 < text.size() &&
        (text[read + 1] == 'x' || text[read + 1] == 'X') && hex_value(text[read + 2]) >= 0 &&
        hex_value(text[read + 3]) >= 0) {
      text[write++] = static_cast<char>(hex_value(text[read + 2]) * 16 + hex_value(text[read + 3]));
      read += 4;
    } else {
      // Unsigned before it is an index: where char is signed, bytes from 0x80 up would be
      // negative.
      unsigned char c = static_cast<unsigned char>(text[read++]);
      text[write++] = static_cast<char>(console_letters ? letter_map[c] : c);
    }
  }
  text.resize(write);
}

}  // namespace textpress
