// Writing bytes unchanged to an open binary stream, as the clippers write their doc texts.
#pragma once
#include <cstdio>
#include <string_view>

namespace plugin {

// Writes `bytes` at the stream's position; false on a write error.
inline bool write_bytes(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace plugin
