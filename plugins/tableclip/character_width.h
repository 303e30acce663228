// The width in pixels that each character adds to a table cell, as the handheld's
// standard font draws it.
#pragma once

namespace tableclip {

// Codes 32 to 126 come from the width table; every other byte counts 5.
int character_width(unsigned char character);

}  // namespace tableclip
