// The document password lock: lock modes, the 15-character lock tag and the scramble of
// bits 4, 5 and 6 that a locked document's text goes through.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace textpress {

enum class LockMode { none, every_time, once };

// The document lock's lock_hash values. The reader that opens locked documents must use
// the same three values.
inline constexpr std::uint16_t doc_lock_hash_start = 0x1D0F;
inline constexpr std::int32_t doc_lock_hash_multiplier = 0x2C65;
inline constexpr int doc_lock_hash_shift = 5;

inline constexpr std::size_t lock_tag_length = 15;

// "<LOCK=%04hXUZZZ>" (every time) or "<LOCK=%04hXRZZZ>" (once) with the hash of the
// already decoded password; empty for no lock.
std::string make_lock_tag(LockMode mode, std::string_view password);

// Bit 4 moves to bit 5, bit 5 to bit 6 and bit 6 to bit 4; the other bits stay.
inline unsigned char scramble_byte(unsigned char byte) {
  return static_cast<unsigned char>((byte & 0x8F) | ((byte << 1) & 0x60) | ((byte >> 2) & 0x10));
}
// The reader's inverse.
inline unsigned char unscramble_byte(unsigned char byte) {
  return static_cast<unsigned char>((byte & 0x8F) | ((byte >> 1) & 0x30) | ((byte << 2) & 0x40));
}

}  // namespace textpress
