// Doc databases written out by hand.
#include "tests/textpress/expected_database.h"

namespace textpress_test {
namespace {

// High byte first, as Palm databases store numbers; each cast keeps the low eight bits. Zero bytes
// count as characters of the result.
std::string u32(unsigned value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}
std::string u16(unsigned value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

}  // namespace

std::string expected_database(const std::string& name, const std::string& creator,
                              const std::vector<std::string>& records) {
  // The name field is 32 bytes: name, zero, 0xFF up to 24, then zeros. A name may have at most 31
  // characters, or everything behind it shifts.
  std::string name_field = name + std::string(1, '\0');
  while (name_field.size() < 24) name_field += '\xFF';
  while (name_field.size() < 32) name_field += '\0';
  std::string bytes = name_field + u16(8) + u16(0) + u32(0x33B8BDA5) + u32(0x33B8BDA5) +
                      u32(0x33B8BDA5) + u32(1) + u32(0) + u32(0) + "TEXt" + creator + u32(0) +
                      u32(0) + u16(static_cast<unsigned>(records.size()));
  // 78 header bytes, 8 per list entry and the 2 zero bytes after the list: with two records the
  // first starts at 96.
  unsigned offset = static_cast<unsigned>(80 + 8 * records.size());
  for (const std::string& record : records) {
    bytes += u32(offset) + u32(0);
    offset += static_cast<unsigned>(record.size());
  }
  bytes += u16(0);
  for (const std::string& record : records) bytes += record;
  return bytes;
}

// The record count leaves out this header record itself.
std::string doc_header(unsigned text_length, unsigned text_records) {
  return u16(2) + u16(0) + u32(text_length) + u16(text_records) + u16(4096) + u32(0);
}

}  // namespace textpress_test
