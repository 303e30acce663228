// The 16-bit password hash.
#include "formats/lock_hash.h"

namespace formats {

std::uint16_t lock_hash(std::string_view text, std::uint16_t start, std::int32_t multiplier,
                        int shift) {
  std::uint16_t h = start;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) continue;
    // Multiply in unsigned 32 bits (wraps like the signed product would, without
    // undefined behaviour), then shift as a signed 32-bit value.
    std::uint32_t mixed = std::uint32_t{h} ^ (b | 0x20u);
    auto product = static_cast<std::int32_t>(mixed * static_cast<std::uint32_t>(multiplier));
    h = static_cast<std::uint16_t>(product >> shift);
  }
  return h;
}

}  // namespace formats
