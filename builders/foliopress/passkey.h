// The folio passkey hash: lock_hash with the folio compiler's own fixed values.
#pragma once
#include <cstdint>
#include <string_view>

namespace foliopress {

// Only characters 33 to 126 count, folded to lower case; only the hash is ever stored.
std::uint16_t passkey_hash(std::string_view passkey);

}  // namespace foliopress
