// The bytes of a folio record: "TRES" or "IHDR" chunk, then "TOFF" and "TDAT".
#pragma once
#include <cstdint>
#include <string>

#include "builders/foliopress/folio_object.h"

namespace foliopress {

inline constexpr std::uint8_t default_format_version = 4;
inline constexpr std::size_t ihdr_base_length = 110;

// The whole record of `object`: a text-resource record for TRES, an object record for
// every other kind.
std::string encode_record(const FolioObject& object, std::uint8_t format_version);

}  // namespace foliopress
