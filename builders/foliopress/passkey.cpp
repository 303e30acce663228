// The folio passkey hash.
#include "builders/foliopress/passkey.h"

#include "formats/lock_hash.h"

namespace foliopress {
namespace {

// The folio compiler's own values (the doc builder's lock uses others). The multiplier
// keeps every product of a 16-bit value inside 31 bits.
constexpr std::uint16_t passkey_start = 0x4B1D;
constexpr std::int32_t passkey_multiplier = 0x3A69;
constexpr int passkey_shift = 3;

}  // namespace

std::uint16_t passkey_hash(std::string_view passkey) {
  return formats::lock_hash(passkey, passkey_start, passkey_multiplier, passkey_shift);
}

}  // namespace foliopress
