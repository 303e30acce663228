// decode_entities on any text, in both forms: the string form (NUL bytes are ordinary
// characters) and the zero-terminated form in a buffer of exactly the text's size. The
// two must agree, and decoding never makes a text longer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "pages/entities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string decoded = text;
  plugin::decode_entities(decoded);
  if (decoded.size() > text.size()) std::abort();

  // The zero-terminated form sees the text up to its first NUL.
  std::string prefix(text.c_str());
  std::unique_ptr<char[]> buffer(new char[prefix.size() + 1]);
  std::memcpy(buffer.get(), prefix.c_str(), prefix.size() + 1);
  plugin::decode_entities(buffer.get());
  std::string decoded_prefix = prefix;
  plugin::decode_entities(decoded_prefix);
  if (decoded_prefix != buffer.get()) std::abort();
  return 0;
}
