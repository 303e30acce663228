// Reads folio database files back for the end-to-end tests: the container's header and
// record list, and each record's chunks field by field.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace foliotest {

struct Database {
  std::string name;        // up to the NUL of the name field
  std::string name_field;  // all 32 bytes
  std::uint16_t attributes = 0;
  std::uint32_t creation_date = 0, modification_date = 0, backup_date = 0;
  std::string type, creator;
  std::vector<std::string> records;
  bool valid = false;
};

Database read_database(const std::string& bytes);

// An object record ("IHDR", "TOFF", "TDAT") or a text resource ("TRES", "TOFF", "TDAT").
struct Record {
  std::string tag;  // "IHDR" or "TRES"
  std::uint32_t header_length = 0;
  int version = 0;
  int kind = 0;
  std::uint16_t id_flag = 0;
  std::int16_t x = 0, y = 0, w = 0, h = 0;
  int bfont = 0, font = 0;
  int link_count = 0;
  std::array<std::int16_t, 8> links{};
  int tab_count = 0;
  std::array<std::int16_t, 8> tab_block{};
  std::int16_t delay = 0, cycle = 0;
  int string_count = 0;
  std::uint32_t style = 0;
  std::int16_t bx = 0, by = 0, bw = 0, bh = 0;
  std::string button_text;
  std::uint16_t record_or_passkey = 0;
  std::int16_t default_value = 0, max_value = 0;
  std::vector<std::int16_t> tab_steps;  // after offset 110
  std::vector<std::uint16_t> offsets;   // TOFF
  std::uint32_t text_length = 0;        // TDAT length
  std::vector<std::string> strings;
  bool valid = false;
};

Record read_record(const std::string& bytes);

// The object record a new object of `kind` gets when no line sets anything.
Record default_object(int kind);

// EXPECTs every field of `actual` against `expected`; `what` names the record.
void expect_record(const Record& actual, const Record& expected, const std::string& what);

}  // namespace foliotest
