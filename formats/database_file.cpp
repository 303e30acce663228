// Reading and checking the container of any database the kit writes.
#include "formats/database_file.h"

#include <cstdio>

#include "formats/big_endian.h"
#include "formats/container.h"

namespace formats {
namespace {

// Patterns may use up to three %lld and no other conversion, since every argument is passed as
// long long. Unused arguments are ignored, and a message longer than 159 characters is cut.
std::string format(const char* pattern, long long a, long long b = 0, long long c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace

// The length check comes before any load, so the fixed offsets below stay inside `bytes`. When it
// fails, `header` is left as it was.
bool read_header(std::string_view bytes, Header& header) {
  if (bytes.size() < header_size) return false;
  auto at = [&](std::size_t offset) { return bytes.data() + offset; };
  std::string_view name_field(at(0), name_field_size);
  // With no NUL in the field, find gives npos and substr then takes the whole field, so the name
  // never runs into the attributes.
  header.name = std::string(name_field.substr(0, name_field.find('\0')));
  header.attributes = load_u16_be(at(attributes_offset));
  header.version = load_u16_be(at(version_offset));
  header.created = load_u32_be(at(creation_date_offset));
  header.modified = load_u32_be(at(modification_date_offset));
  header.backed_up = load_u32_be(at(backup_date_offset));
  header.modification_number = load_u32_be(at(modification_number_offset));
  header.app_info_offset = load_u32_be(at(app_info_field));
  header.sort_info_offset = load_u32_be(at(sort_info_field));
  // The explicit length of 4 is needed because the field has no terminator; NUL bytes inside it
  // are kept.
  header.type = std::string(at(type_offset), 4);
  header.creator = std::string(at(creator_offset), 4);
  // The cast through 16 signed bits keeps the sign: 0xFFFF becomes -1, which read_database can
  // then refuse, and not 65535.
  header.record_count = static_cast<std::int16_t>(load_u16_be(at(record_count_offset)));
  return true;
}

// Takes over the bytes, then checks header, count, list and entries in that order, each check
// making the next read valid. Records keep offsets and not pointers, so they stay right when the
// database is moved.
platform::Result<Database> read_database(std::string bytes) {
  Database database;
  database.bytes = std::move(bytes);
  const std::string& file = database.bytes;
  auto at = [&](std::size_t offset) { return file.data() + offset; };
  if (!read_header(file, database))
    return platform::Failure{format("file is %lld bytes, shorter than the %lld-byte header",
                                    static_cast<long long>(file.size()),
                                    static_cast<long long>(header_size))};
  int count = database.record_count;
  // This must come before the conversion to size_t below, where a negative count would turn into a
  // huge number.
  if (count < 0) return platform::Failure{format("record count %lld is negative", count)};
  // Three records, for example, give 78 + 3 * 8 = 102. Once this is known to fit in the file, the
  // loop can read each entry without a check of its own.
  std::size_t list_end = header_size + record_entry_size * static_cast<std::size_t>(count);
  if (list_end > file.size())
    return platform::Failure{
        format("record count %lld needs a record list up to byte %lld, but the file is %lld bytes",
               count, static_cast<long long>(list_end), static_cast<long long>(file.size()))};
  for (int index = 0; index < count; ++index) {
    const char* entry = at(header_size + record_entry_size * index);
    RecordEntry record;
    record.offset = load_u32_be(entry);
    record.attributes = static_cast<std::uint8_t>(entry[4]);
    // The attributes byte and the 24-bit id share one big-endian word, so the mask drops the top
    // byte, which was read above.
    record.unique_id = load_u32_be(entry + 4) & 0xFFFFFF;
    if (record.offset < list_end)
      return platform::Failure{
          format("record %lld: offset %lld lies inside the header and record list (%lld bytes)",
                 index, record.offset, static_cast<long long>(list_end))};
    // An offset equal to the file size passes: it belongs to an empty record at the very end, and
    // record() can still take an empty view there.
    if (record.offset > file.size())
      return platform::Failure{
          format("record %lld: offset %lld is past the end of the file (%lld bytes)", index,
                 record.offset, static_cast<long long>(file.size()))};
    // Equal offsets pass too and give an empty record. Rising order is what keeps the subtraction
    // in the size pass from wrapping below zero.
    if (index > 0 && record.offset < database.records.back().offset)
      return platform::Failure{
          format("record %lld: offset %lld is before the previous record's offset %lld", index,
                 record.offset, database.records.back().offset)};
    database.records.push_back(record);
  }
  // Sizes need a second pass because each one depends on the next record's offset. Offsets 104,
  // 109 and 116 in a 116-byte file give sizes 5, 7 and 0.
  for (std::size_t index = 0; index < database.records.size(); ++index) {
    std::uint32_t end = index + 1 < database.records.size()
                            ? database.records[index + 1].offset
                            : static_cast<std::uint32_t>(file.size());
    database.records[index].size = end - database.records[index].offset;
  }
  return database;
}

std::string palm_date(std::uint32_t seconds) {
  // Civil date from a day count, counted from 0000-03-01 so leap days fall at year end.
  long long days = seconds / 86400, rest = seconds % 86400;
  long long day_number = days + 695361;  // 0000-03-01 to 1904-01-01
  // 146097 is the number of days in 400 Gregorian years, after which the calendar repeats. For 0
  // seconds, day 695361 is in era 4, at day 110973 of it.
  long long era = day_number / 146097;
  long long day_of_era = day_number - era * 146097;
  // Takes out the leap days passed so far so that dividing by 365 gives whole years: (110973 - 76
  // + 3 - 0) / 365 = 303, hence year 1903 counted from March.
  long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  long long year = year_of_era + era * 400;
  long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Five months from March on have 153 days, and the same pattern of lengths repeats from August.
  // Day 306 gives month index 10 and day 1, which is January 1.
  long long month_index = (5 * day_of_year + 2) / 153;
  long long day = day_of_year - (153 * month_index + 2) / 5 + 1;
  long long month = month_index < 10 ? month_index + 3 : month_index - 9;
  // January and February close a year that began in March, so they belong to the next civil year:
  // 1903 becomes 1904.
  if (month <= 2) ++year;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day,
                rest / 3600, rest % 3600 / 60, rest % 60);
  return text;
}

}  // namespace formats
