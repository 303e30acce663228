// The entity table: named character references and the single bytes they stand for,
// and decode_entities, which replaces them in a zero-terminated string.
#pragma once
#include <string>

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

// Replaces each "&" + name in place by the name's byte and returns 0. A replaced byte
// is not examined again; an "&" that matches no row stays.
int decode_entities(char* text);
// The same for a string (which may hold NUL bytes; they are ordinary characters).
int decode_entities(std::string& text);

}  // namespace plugin
