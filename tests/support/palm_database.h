// Palm database files written out by hand, byte by byte, for comparing whole outputs.
#pragma once
#include <string>
#include <vector>

namespace support {

std::string be16(unsigned value);  // two bytes, most significant first
std::string be32(unsigned value);  // four bytes, most significant first

// The 32-byte name field as the shared header template leaves it: the name, its NUL,
// 0xFF up to byte 24, zeros after.
std::string prefilled_name_field(const std::string& name);
// The name followed by zeros.
std::string zeroed_name_field(const std::string& name);

struct DatabaseLayout {
  std::string name_field;  // 32 bytes
  std::string type, creator;
  std::vector<std::string> records;
  std::vector<unsigned> offsets;  // record list entries to write instead of the true ones
  int record_count = -1;          // the count to write instead of the true one
};

// The header with the fixed dates and attributes, the record list, the gap, the records.
std::string palm_database(const DatabaseLayout& layout);

}  // namespace support
