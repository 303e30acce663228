// The character width table of the handheld's standard font, codes 32 to 126.
#include "plugins/tableclip/character_width.h"

#include <array>

namespace tableclip {
namespace {

constexpr unsigned char first_measured = 32;
constexpr unsigned char last_measured = 126;
constexpr int unmeasured_width = 5;

// One row per 16 codes, from code 32.
constexpr std::array<unsigned char, last_measured - first_measured + 1> width_table = {
    3, 2, 4, 8, 6, 8, 7, 2, 4, 4, 6, 6, 3, 4, 2, 5,  // 32-47
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 3, 6, 6, 6, 5,  // 48-63
    8, 5, 5, 5, 6, 4, 4, 6, 6, 2, 4, 6, 5, 8, 6, 7,  // 64-79
    5, 7, 5, 5, 5, 6, 6, 8, 6, 6, 6, 3, 5, 3, 6, 4,  // 80-95
    3, 5, 5, 4, 5, 5, 4, 5, 5, 2, 3, 5, 2, 8, 5, 5,  // 96-111
    5, 5, 4, 4, 4, 5, 5, 6, 6, 6, 4, 4, 2, 4, 7,     // 112-126
};

}  // namespace

int character_width(unsigned char character) {
  if (character < first_measured || character > last_measured) return unmeasured_width;
  return width_table[character - first_measured];
}

}  // namespace tableclip
