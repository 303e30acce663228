// Style tags and the scroll and select shorthands.
#include "builders/foliopress/style_tags.h"

#include <gtest/gtest.h>

namespace foliopress {
namespace {

// Checks `style_tag_bits` against a table of plain tags, shorthands in either letter case and near
// misses that must give 0.
constexpr std::uint32_t bit(int n) { return 1u << n; }

TEST(FolioStyleTags, SetTheirBits) {
  struct Case {
    const char* word;
    std::uint32_t bits;
  };
  // Shorthand letters count from A = 1, and the number's binary digits pick the bits: E is 5,
  // binary 101, so the first and third scroll bits, 18 and 23.
  const Case cases[] = {
      {"INVERTED", bit(0)},
      {"align_center", bit(9)},
      {"BUTTON_SCROLL", bit(18)},
      {"BUTTON_SELECT_BIT2", bit(26)},
      {"BUTTON_SCROLL_A", bit(18)},
      {"BUTTON_SCROLL_E", bit(18) | bit(23)},
      {"button_scroll_k", bit(18) | bit(22) | bit(24)},
      {"BUTTON_SCROLL_O", bit(18) | bit(22) | bit(23) | bit(24)},
      {"BUTTON_SELECT_C", bit(19) | bit(25)},
      {"BUTTON_SELECT_G", bit(19) | bit(25) | bit(26)},
      {"BUTTON_SCROLL_P", 0},
      {"BUTTON_SELECT_H", 0},
      {"BUTTON_SCROLL_", 0},
      {"INVERTEDX", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(style_tag_bits(c.word), c.bits) << c.word;
}

}  // namespace
}  // namespace foliopress
