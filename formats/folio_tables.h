// The folio language's tables: object kinds with their accepted fields and style bits,
// the fields, the style tags and the values a new object starts with.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace formats {

inline constexpr int kind_count = 18;
inline constexpr int field_count = 25;
inline constexpr int style_tag_count = 27;
inline constexpr int tres_kind = 12;      // text resource: its own record layout and pass
inline constexpr int popimage_kind = 14;  // keeps SX and SY apart from BX and BY

enum Field : int {
  field_x,
  field_y,
  field_w,
  field_h,
  field_bx,
  field_by,
  field_bw,
  field_bh,
  field_sx,
  field_sy,
  field_font,
  field_cycle,
  field_delay,
  field_tabs,
  field_style,
  field_links,
  field_btext,
  field_text,
  field_record,
  field_database,
  field_key,
  field_target,
  field_default,
  field_maxval,
  field_bfont,
};

struct KindInfo {
  std::string_view keyword;
  std::uint32_t required_fields;  // bit n is field n
  std::uint32_t optional_fields;
  std::uint32_t style_bits;  // the style bits the kind accepts
};

// Kinds in table order; the index is the kind number written into the records.
extern const std::array<KindInfo, kind_count> kinds;
extern const std::array<std::string_view, field_count> field_keywords;
extern const std::array<std::string_view, style_tag_count> style_tags;

// Kind or field number of a keyword, compared without regard to ASCII case; -1 if none.
int find_kind(std::string_view word);
int find_field(std::string_view word);

inline bool kind_accepts_field(int kind, int field) {
  return ((kinds[kind].required_fields | kinds[kind].optional_fields) >> field) & 1;
}

}  // namespace formats
