// Style tag resolution.
#include "builders/foliopress/style_tags.h"

#include "builders/foliopress/script_words.h"
#include "formats/folio_tables.h"
#include "platform/ascii.h"

namespace foliopress {
namespace {

// A button value group: the shorthand prefix, the highest letter and, for each bit
// of the value from the lowest, the style bit that holds it.
struct ButtonGroup {
  std::string_view prefix;
  char last_letter;
  int bits[4];
  int bit_count;
};

constexpr ButtonGroup scroll_group = {"BUTTON_SCROLL_", 'O', {18, 22, 23, 24}, 4};
constexpr ButtonGroup select_group = {"BUTTON_SELECT_", 'G', {19, 25, 26, 0}, 3};

// The style bits of a shorthand word of `group`, or 0 when the word is none.
std::uint32_t shorthand_bits(std::string_view word, const ButtonGroup& group) {
  if (word.size() != group.prefix.size() + 1 ||
      !platform::starts_with_ignoring_ascii_case(word, group.prefix)) {
    return 0;
  }
  char letter = platform::to_upper_ascii(word.back());
  if (letter < 'A' || letter > group.last_letter) return 0;
  int value = letter - 'A' + 1;
  std::uint32_t set = 0;
  for (int i = 0; i < group.bit_count; ++i) {
    if (value & (1 << i)) set |= 1u << group.bits[i];
  }
  return set;
}

}  // namespace

std::uint32_t style_tag_bits(std::string_view word) {
  std::uint32_t set = shorthand_bits(word, scroll_group) | shorthand_bits(word, select_group);
  for (int bit = 0; bit < formats::style_tag_count; ++bit) {
    if (platform::equal_ignoring_ascii_case(word, formats::style_tags[bit])) set |= 1u << bit;
  }
  return set;
}

}  // namespace foliopress
