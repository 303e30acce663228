// A Palm database file read whole and checked: the header fields, and a record list whose
// every entry lies inside the file in rising order.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace formats {

// The fields of the 78-byte header, taken as they stand.
struct Header {
  std::string name;  // up to the first NUL of the name field
  std::uint16_t attributes = 0, version = 0;
  std::uint32_t created = 0, modified = 0, backed_up = 0, modification_number = 0;
  std::uint32_t app_info_offset = 0, sort_info_offset = 0;
  std::string type, creator;  // four characters each
  int record_count = 0;       // signed 16 bits, so it may be negative in a damaged file
};

// False when `bytes` is shorter than the header; nothing else is checked.
bool read_header(std::string_view bytes, Header& header);

struct RecordEntry {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  std::uint8_t attributes = 0;
  std::uint32_t unique_id = 0;
};

struct Database : Header {
  std::vector<RecordEntry> records;
  std::string bytes;  // the whole file

  std::string_view record(std::size_t index) const {
    return std::string_view(bytes).substr(records[index].offset, records[index].size);
  }
};

// Parses `bytes` into a database. Fails with a message naming the fault (and the record)
// when the file is too short, the count is negative or runs past the file, or an entry
// points outside the file or before the entry in front of it.
platform::Result<Database> read_database(std::string bytes);

// A Palm OS date (seconds since 1904-01-01 00:00) as "YYYY-MM-DD HH:MM:SS".
std::string palm_date(std::uint32_t seconds);

}  // namespace formats
