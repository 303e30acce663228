// Exact record bytes for the layout's edge cases: the IHDR length, the tab block, the
// tab steps after offset 110, TOFF and TDAT with their pad byte, and TRES.
#include "builders/foliopress/record_writer.h"

#include <gtest/gtest.h>

#include "builders/foliopress/compile_test_support.h"

namespace foliopress {
namespace {

using testing::compile;
using testing::hex;
using testing::repeat;

// Pins the exact bytes that scripts turn into, by compiling a short script with one object and
// comparing its record with a hex string written out in full. Most tests go through only_record,
// which insists on a single record, and the text-resource test calls compile itself to pass
// another format version. The constants here stand for the parts of an object header that stay at
// their defaults, so each expected string spells out what its script changes. Offsets into a
// record count 8 bytes of chunk tag and length first.
const std::string no_links = hex("0000") + repeat(hex("FFFF"), 8);
const std::string empty_button = std::string(32, '\0');

// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. The
// empty string keeps the caller from indexing an empty vector, and the console text shows why the
// script failed.
std::string only_record(const std::string& script) {
  testing::Compiled compiled = compile(script);
  EXPECT_EQ(compiled.records.size(), 1u) << compiled.console;
  return compiled.records.empty() ? std::string() : compiled.records[0];
}

TEST(FolioRecordLayout, LabelWithoutTabsLine) {
  std::string record = only_record(
      "LABEL Title\n\tX\t1\n\tY\t1\n\tFONT\t1\n\tSTYLE\tINVERTED\t\n\tTEXT \" Stock Quotes \"\n");
  // The text is 14 characters, 15 with its terminator, so one pad byte brings TDAT to 0x10.
  std::string expected = hex("49484452 000000EE") +  // IHDR, 110 + 128
                         hex("04 00 0007 0000 0001 0001 0096 0082 00 01") + no_links + hex("0040") +
                         repeat(hex("FFFF"), 8) +  // 64 stops, extra values
                         hex("000A 0000 0001 00000001 0000 0000 0014 000A") + empty_button +
                         hex("0000 0000 0000 0000") + repeat(hex("0000"), 64) +
                         hex("544F4646 00000002 0000") +  // TOFF
                         hex("54444154 00000010") + " Stock Quotes " + std::string(2, '\0');
  EXPECT_EQ(record, expected);
}

TEST(FolioRecordLayout, WindowWithSevenTabStops) {
  std::string record =
      only_record("WINDOW\nX 2\nY 15\nW 156\nh 109\nTABS 37 82 127 172 217 262 327\nTEXT \"ab\"\n");
  // Stops are stored as steps from the one before: 37, then 82 - 37 = 45 (002D), up to 327 - 262 =
  // 65 (0041). The eighth slot is unset at -1, and -1 - 327 = -328 gives FEB8.
  std::string expected =
      hex("49484452 0000006E") + hex("04 00 0002 FFFF 0002 000F 009C 006D 00 00") + no_links +
      hex("0007 0025 002D 002D 002D 002D 002D 0041 FEB8") +
      hex("000A 0000 0001 00000000 0000 0000 0014 000A") + empty_button +
      hex("0000 0000 0000 0000") + hex("544F4646 00000002 0000 54444154 00000004 61620000");
  EXPECT_EQ(record, expected);
}

TEST(FolioRecordLayout, PopImageKeepsSourceValuesInTheTabBlock) {
  std::string record = only_record("POPIMAGE\nSX 3\nSY 4\nBX 7\nRECORD 2\nDATABASE \"pics\"\n");
  std::string expected =
      hex("49484452 000000EE") + hex("04 00 000E FFFF 0005 000F 0096 0082 00 00") + no_links +
      hex("0040 0003 0004") + repeat(hex("FFFF"), 6) +
      hex("000A 0000 0001 00000000 0007 0000 0014 000A") + empty_button +
      hex("0002 0000 0000 0000") + repeat(hex("0000"), 64) +
      hex("544F4646 00000002 0000 54444154 00000006") + "pics" + std::string(2, '\0');
  // The prefix is compared first so that a wrong byte shows up as such, and the size check then
  // rules out trailing bytes.
  EXPECT_EQ(record.substr(0, expected.size()), expected);
  EXPECT_EQ(record.size(), expected.size());
}

TEST(FolioRecordLayout, NineTabStopsFollowTheHeader) {
  std::string steps = hex("000A 000A 000A 000A 000A 000A 000A 000A");
  std::string record = only_record("LIST\nTABS 10 20 30 40 50 60 70 80 90\n");
  // With more than eight stops all nine steps are written again after offset 110, including the
  // eight already in the header.
  std::string expected = hex("49484452 00000080") +  // 110 + 18
                         hex("04 00 0000 FFFF 0005 000F 0096 0082 00 00") + no_links + hex("0009") +
                         steps + hex("000A 0000 0000 00000000 0000 0000 0014 000A") + empty_button +
                         hex("0000 0000 0000 0000") + steps + hex("000A") +
                         hex("544F4646 00000000 54444154 00000000");
  EXPECT_EQ(record, expected);
}

TEST(FolioRecordLayout, ShortTabListInAKindWithoutTabs) {
  // A LABEL takes TABS with a warning; 1 to 8 stops still fill the tab block.
  std::string record = only_record("LABEL\nTABS 4 9\n");
  // Offset 34 holds the stop count. The steps are 4, 9 - 4 = 5 and -1 - 9 = -10 (FFF6), then 0
  // between unset slots.
  EXPECT_EQ(record.substr(8 + 34, 18), hex("0002 0004 0005 FFF6 0000 0000 0000 0000 0000"));
}

TEST(FolioRecordLayout, TextResourceRecord) {
  testing::Compiled compiled = compile("TRES words\nTEXT \"abc\"\nTEXT \"de\"\n", 5);
  ASSERT_EQ(compiled.records.size(), 1u);
  // The second offset is 4 because "abc" takes three bytes and a terminator.
  EXPECT_EQ(compiled.records[0], hex("54524553 00000004 05 00 000C") +
                                     hex("544F4646 00000004 0000 0004") + hex("54444154 00000008") +
                                     "abc" + std::string(1, '\0') + "de" +
                                     std::string(2, '\0'));  // 7 bytes, one pad byte
}

}  // namespace
}  // namespace foliopress
