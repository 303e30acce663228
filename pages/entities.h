// The entity table: named character references and the single bytes they stand for,
// and decode_entities, which replaces them in a zero-terminated string.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plugin {

// One row: a case-blind first half and, for accented letters, an exact capital half.
// Names include their closing semicolon and are at most 10 characters long.
struct EntityRow {
  const char* name;          // compared without regard to case; empty ends the table
  unsigned char byte;        // ISO 8859-1 code of the small letter or sign
  const char* capital_name;  // compared exactly; null when the row has one half
  unsigned char capital_byte;
};

inline constexpr int entity_row_count = 60;
// The 60 rows in their order, then a row whose name is empty.
extern const EntityRow entity_table[entity_row_count + 1];

// A reference the table lacks at the start of `text` (an "&"): a number in either base
// or a name of HTML5's list. Its characters below 256 become their byte (as the table's
// do), the others the handheld's byte or spelling ("&#8594;" is "->"). Returns the
// reference's length through its ";", 0 when `text` begins with none.
std::size_t other_reference(std::string_view text, std::string& bytes);

// Replaces each "&" + name in place by the name's byte, and every other reference as
// other_reference reads it, and returns 0. A replaced byte is not examined again; an "&"
// that begins no reference stays. In place, a reference whose spelling would be longer
// than itself becomes "?".
int decode_entities(char* text);
// The same for a string (which may hold NUL bytes; they are ordinary characters), where
// a spelling may be longer than its reference.
int decode_entities(std::string& text);

}  // namespace plugin
