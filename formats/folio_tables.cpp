// The kind, field and style-tag tables of the folio language.
#include "formats/folio_tables.h"

#include <initializer_list>

#include "platform/ascii.h"

namespace formats {
namespace {

// Holds the folio language's tables and looks words up in them. Position carries the meaning
// throughout: an entry's index is its kind number, its field number or its style bit. This helper
// packs field numbers into a 32-bit set, bit n for field n, which the 25 fields fit;
// kind_accepts_field later tests those bits. The two searches go the other way, from a word in a
// script to its index.
constexpr std::uint32_t fields(std::initializer_list<int> list) {
  std::uint32_t set = 0;
  for (int field : list) set |= 1u << field;
  return set;
}

// Style bits from inclusive ranges {first, last}.
constexpr std::uint32_t bits(std::initializer_list<std::array<int, 2>> ranges) {
  // {{0, 4}, {7, 15}} sets bits 0 to 4 and 7 to 15, which is 0xFF9F. A single bit is written as a
  // range with equal ends, such as {4, 4}. Bits must stay below 32, the width of the set.
  std::uint32_t set = 0;
  for (const auto& range : ranges) {
    for (int bit = range[0]; bit <= range[1]; ++bit) set |= 1u << bit;
  }
  return set;
}

// Fields 0 to 3, so the set is 0xF; the button set below is fields 4 to 7, or 0xF0.
constexpr std::uint32_t frame = fields({field_x, field_y, field_w, field_h});
constexpr std::uint32_t button = fields({field_bx, field_by, field_bw, field_bh});

}  // namespace

// A row's position is the number stored in the records, so inserting or moving a row changes what
// existing databases mean. tres_kind (12) and popimage_kind (14) must keep pointing at TRES and
// POPIMAGE. Each row gives the keyword, the required fields, the optional fields and the accepted
// style bits. LIST, for example, requires fields 0 to 3 and 17, the set 0x2000F. The folio reader
// picks out its button and list kinds by keyword, so a renamed keyword must be changed there as
// well.
const std::array<KindInfo, kind_count> kinds = {{
    {"LIST", frame | fields({field_text}),
     fields({field_font, field_tabs, field_style, field_links, field_default, field_maxval}),
     bits({{0, 4}, {7, 15}, {17, 20}, {22, 24}})},
    {"POPLIST", frame | button | fields({field_text}),
     fields({field_font, field_tabs, field_style, field_links, field_default, field_maxval,
             field_bfont}),
     bits({{0, 2}, {4, 4}, {6, 15}, {17, 24}})},
    {"WINDOW", frame | fields({field_text}),
     fields({field_font, field_cycle, field_delay, field_tabs, field_style, field_links}),
     bits({{0, 4}, {8, 15}, {17, 18}, {22, 24}})},
    {"POPWINDOW", frame | button | fields({field_btext, field_text}),
     fields({field_font, field_tabs, field_style, field_links, field_bfont}),
     bits({{0, 2}, {4, 4}, {6, 6}, {8, 15}, {17, 18}, {21, 24}})},
    {"OUTLINE", frame | fields({field_text}),
     fields({field_font, field_tabs, field_style, field_links, field_default, field_maxval}),
     bits({{0, 1}, {3, 4}, {7, 7}, {17, 20}, {22, 24}})},
    {"CHECKMARK", frame | fields({field_text}),
     fields({field_font, field_style, field_links, field_target, field_default}),
     bits({{0, 0}, {7, 7}})},
    {"GOTO", button | fields({field_btext}),
     fields({field_font, field_style, field_links, field_target}), bits({{6, 6}, {21, 21}})},
    {"LABEL", fields({field_x, field_y, field_text}), fields({field_font, field_style}),
     bits({{0, 0}, {8, 9}})},
    {"IMAGE", frame | fields({field_sx, field_sy, field_record, field_database}),
     fields({field_cycle, field_delay, field_style, field_links}),
     bits({{3, 4}, {18, 18}, {22, 24}})},
    {"RECT", frame, fields({field_style}), bits({{4, 6}})},
    {"TXRES", fields({field_text}), 0, 0},
    {"PASSWORD", fields({field_key}), fields({field_style, field_text}), bits({{7, 7}, {16, 16}})},
    {"TRES", fields({field_text}), 0, 0},
    {"POPEDIT", button | fields({field_btext, field_text}),
     frame | fields({field_font, field_style, field_links, field_bfont}),
     bits({{1, 1}, {6, 6}, {21, 21}})},
    {"POPIMAGE",
     frame | button | fields({field_sx, field_sy, field_btext, field_record, field_database}),
     fields({field_cycle, field_delay, field_style, field_links, field_bfont}),
     bits({{3, 4}, {6, 6}, {18, 18}, {21, 24}})},
    {"CHECKLIST", frame | fields({field_text}),
     fields({field_font, field_tabs, field_style, field_links, field_default, field_maxval}),
     bits({{0, 4}, {6, 15}, {17, 20}, {22, 24}})},
    {"EDITWINDOW", frame | fields({field_text}),
     fields({field_font, field_tabs, field_style, field_links}),
     bits({{0, 4}, {8, 15}, {17, 18}, {22, 24}})},
    {"GRAFFITI", fields({field_x, field_y}), 0, 0},
}};

// Must follow the order of the Field enum exactly: "X" is field_x (0) and "BFONT" is field_bfont
// (24). A swapped pair would still compile, but would give words the wrong field.
const std::array<std::string_view, field_count> field_keywords = {
    "X",      "Y",        "W",     "H",      "BX",      "BY",     "BW",    "BH",    "SX",
    "SY",     "FONT",     "CYCLE", "DELAY",  "TABS",    "STYLE",  "LINKS", "BTEXT", "TEXT",
    "RECORD", "DATABASE", "KEY",   "TARGET", "DEFAULT", "MAXVAL", "BFONT",
};

// The index is the bit number that the style ranges in `kinds` use. PASSWORD's {7, 7} and {16, 16}
// are therefore REGISTER and LOCKOUT, and a tag put in the middle would shift the meaning of each
// later bit.
const std::array<std::string_view, style_tag_count> style_tags = {
    "INVERTED",
    "HORIZ_RULE",
    "VERT_RULE",
    "NO_BORDER",
    "BOLD_BORDER",
    "ROUND_BORDER",
    "FILLED",
    "REGISTER",
    "ALIGN_RIGHT",
    "ALIGN_CENTER",
    "ALIGN_LEFT_START",
    "ALIGN_RIGHT_START",
    "ALIGN_CENTER_START",
    "ALIGN_LEFT_END",
    "ALIGN_RIGHT_END",
    "ALIGN_CENTER_END",
    "LOCKOUT",
    "NO_SCROLL",
    "BUTTON_SCROLL",
    "BUTTON_SELECT",
    "STROKE_FIND",
    "SQUARE_BUTTON",
    "BUTTON_SCROLL_BIT1",
    "BUTTON_SCROLL_BIT2",
    "BUTTON_SCROLL_BIT3",
    "BUTTON_SELECT_BIT1",
    "BUTTON_SELECT_BIT2",
};

// Compares the word with each keyword in turn: "poplist" gives 1. Callers must test for -1 before
// using the result as an index into `kinds`.
int find_kind(std::string_view word) {
  for (int kind = 0; kind < kind_count; ++kind) {
    if (platform::equal_ignoring_ascii_case(word, kinds[kind].keyword)) return kind;
  }
  return -1;
}

// Works like find_kind, over the field keywords: "bx" gives 4, which is field_bx. A result of -1
// must not reach kind_accepts_field, where it would be a negative shift.
int find_field(std::string_view word) {
  for (int field = 0; field < field_count; ++field) {
    if (platform::equal_ignoring_ascii_case(word, field_keywords[field])) return field;
  }
  return -1;
}

}  // namespace formats
