// The 16-bit password hash shared by the doc builder (document lock) and the folio
// compiler (passkey); each caller brings its own starting value, multiplier and shift.
#pragma once
#include <cstdint>
#include <string_view>

namespace formats {

// For every byte b with 0x20 < b < 0x7F (others are skipped):
//   h = ((h XOR (b OR 0x20)) * multiplier) >> shift, keeping the low 16 bits,
// in signed 32-bit arithmetic with an arithmetic shift. h starts as the 16-bit
// `start` and is held unsigned between steps. OR 0x20 makes the hash ignore letter case.
std::uint16_t lock_hash(std::string_view text, std::uint16_t start, std::int32_t multiplier,
                        int shift);

}  // namespace formats
