// Style tag words to style bits, with the BUTTON_SCROLL_A..O and BUTTON_SELECT_A..G
// shorthands for the scroll and select button values.
#pragma once
#include <cstdint>
#include <string_view>

namespace foliopress {

// The bits that one STYLE word sets; 0 for an unknown word.
std::uint32_t style_tag_bits(std::string_view word);

}  // namespace foliopress
