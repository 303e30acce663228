// decode_entities and the entity table: halves, case, no second decoding.
#include "pages/entities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace plugin {
namespace {

TEST(EntityTable, SixtyRowsThenEmpty) {
  // Stops at the first empty name, so a row blanked in the middle would end the count early and
  // fail against 60.
  int rows = 0;
  while (entity_table[rows].name[0]) ++rows;
  EXPECT_EQ(rows, entity_row_count);
  // Row order is pinned at the first, fortieth and last rows, since the count alone would not
  // notice rows that changed places.
  EXPECT_STREQ(entity_table[0].name, "#8226;");
  EXPECT_STREQ(entity_table[39].name, "quot;");
  EXPECT_STREQ(entity_table[59].capital_name, "Uuml;");
  for (int i = 0; i < entity_row_count; ++i) EXPECT_LE(std::strlen(entity_table[i].name), 10u);
}

TEST(DecodeEntities, Cases) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"caf&eacute;", "caf\xe9"},
      {"&Eacute;t&eacute;", "\xc9t\xe9"},
      {"&EACUTE;", "\xe9"},  // only the case-blind half matches capitals throughout
      {"&amp;lt; stays", "&lt; stays"},
      {"&amp;amp;", "&amp;"},
      {"&nbsp;&#160;&#8211;", "\xA0\xA0\x96"},
      {"a&#8226;b&#32;c", "a*b c"},
      {"&bull;&div;&COPY;&Copy;", "\x95\xf7\xa9\xa9"},
      {"&gt&lt;", "&gt<"},
      {"&", "&"},
      {"x&uuml;&Uuml;&UUML;", "x\xfc\xdc\xfc"},
      {"&quot;&QUOT;", "\"\""},
      {"\xff&amp;\xff", "\xff&\xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    EXPECT_EQ(decode_entities(text), 0);
    EXPECT_EQ(text, c.out);
    // Each input also goes through the in-place overload, so it must fit in 63 characters plus the
    // NUL and hold no NUL itself. A reference whose spelling is longer than itself cannot be a
    // case here: this overload would write "?" where the string one writes the spelling.
    char buffer[64];
    std::strcpy(buffer, c.in.c_str());
    EXPECT_EQ(decode_entities(buffer), 0);
    EXPECT_STREQ(buffer, c.out.c_str());
  }
}

}  // namespace
}  // namespace plugin
