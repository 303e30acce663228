// Hand-written Palm database files.
#include "tests/support/palm_database.h"

namespace support {

// Builds a database image by joining strings: be16 and be32 encode the numbers, the two name
// helpers fill the 32-byte field, and palm_database puts header, record list, gap and records in
// file order. A layout can override the count or offsets, so that an image contradicts its own
// records.
std::string be16(unsigned value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}
std::string be32(unsigned value) { return be16(value >> 16) + be16(value & 0xFFFF); }

std::string prefilled_name_field(const std::string& name) {
  // "Prices" gives 7 bytes with its NUL, then 17 of 0xFF and 8 zeros.
  std::string field = name + std::string(1, '\0');
  while (field.size() < 24) field += '\xFF';
  while (field.size() < 32) field += '\0';
  return field;
}

std::string zeroed_name_field(const std::string& name) {
  return name + std::string(32 - name.size(), '\0');
}

std::string palm_database(const DatabaseLayout& layout) {
  const unsigned fixed_date = 0x33B8BDA5;
  const auto& records = layout.records;
  unsigned count = layout.record_count < 0 ? static_cast<unsigned>(records.size())
                                           : static_cast<unsigned>(layout.record_count);
  std::string bytes = layout.name_field + be16(0x0008) + be16(0) + be32(fixed_date) +
                      be32(fixed_date) + be32(fixed_date) + be32(1) + be32(0) + be32(0) +
                      layout.type + layout.creator + be32(0) + be32(0) + be16(count);
  // 78 header bytes plus the 2-byte gap, and 8 per list entry: with two records the first starts
  // at 96.
  unsigned offset = 80 + 8 * static_cast<unsigned>(records.size());
  for (std::size_t index = 0; index < records.size(); ++index) {
    // An overridden entry leaves the running offset alone, so later entries stay true.
    bytes += be32(index < layout.offsets.size() ? layout.offsets[index] : offset) + be32(0);
    offset += static_cast<unsigned>(records[index].size());
  }
  bytes += be16(0);
  for (const std::string& record : records) bytes += record;
  return bytes;
}

}  // namespace support
