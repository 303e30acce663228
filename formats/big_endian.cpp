// Big-endian integers, one byte at a time so alignment and host order never matter.
#include "formats/big_endian.h"

namespace formats {

bool put_u32_be(std::FILE* stream, std::uint32_t value) {
  unsigned char bytes[4];
  store_u32_be(bytes, value);
  return std::fwrite(bytes, 1, 4, stream) == 4;
}

bool put_u16_be(std::FILE* stream, std::uint16_t value) {
  unsigned char bytes[2];
  store_u16_be(bytes, value);
  return std::fwrite(bytes, 1, 2, stream) == 2;
}

std::uint32_t get_u32_be(std::FILE* stream) {
  unsigned char bytes[4] = {0, 0, 0, 0};
  // A short read at the end of the file leaves the missing bytes 0.
  [[maybe_unused]] std::size_t read = std::fread(bytes, 1, 4, stream);
  return load_u32_be(bytes);
}

std::uint16_t get_u16_be(std::FILE* stream) {
  unsigned char bytes[2] = {0, 0};
  // A short read at the end of the file leaves the missing bytes 0.
  [[maybe_unused]] std::size_t read = std::fread(bytes, 1, 2, stream);
  return load_u16_be(bytes);
}

void store_u32_be(void* address, std::uint32_t value) {
  auto* bytes = static_cast<unsigned char*>(address);
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

void store_u16_be(void* address, std::uint16_t value) {
  auto* bytes = static_cast<unsigned char*>(address);
  bytes[0] = static_cast<unsigned char>(value >> 8);
  bytes[1] = static_cast<unsigned char>(value);
}

std::uint32_t load_u32_be(const void* address) {
  const auto* bytes = static_cast<const unsigned char*>(address);
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

std::uint16_t load_u16_be(const void* address) {
  const auto* bytes = static_cast<const unsigned char*>(address);
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

}  // namespace formats
