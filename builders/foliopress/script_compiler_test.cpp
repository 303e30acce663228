// The two passes: record order, IDs and references, the previous-object rule, text
// fields with continuations, and every diagnostic with its line number, compared whole.
#include "builders/foliopress/script_compiler.h"

#include <gtest/gtest.h>

#include "builders/foliopress/compile_test_support.h"
#include "builders/foliopress/passkey.h"
#include "formats/big_endian.h"

namespace foliopress {
namespace {

using testing::compile;
using testing::Compiled;
using testing::hex;

// Readers for fields of an object record, by offset in the IHDR data.
std::uint16_t field16(const std::string& record, std::size_t offset) {
  // The 8 bytes skipped are the IHDR tag and length, so offsets are those of the header data.
  return formats::load_u16_be(record.data() + 8 + offset);
}
std::uint32_t style_bits(const std::string& record) {
  return formats::load_u32_be(record.data() + 8 + 58);
}
std::int16_t link(const std::string& record, int slot) {
  // Slots follow the link count at offset 16, two bytes each. The cast to signed turns the FFFF of
  // an unused slot into -1.
  return static_cast<std::int16_t>(field16(record, 18 + 2 * slot));
}
std::uint16_t kind_of(const std::string& record) { return field16(record, 2); }

// The strings of a record's TDAT chunk.
std::vector<std::string> strings_of(const std::string& record) {
  std::size_t toff = record.find("TOFF");
  // TOFF holds one 16-bit offset per string, so half its length is the number of strings.
  std::uint32_t count = formats::load_u32_be(record.data() + toff + 4) / 2;
  std::size_t tdat = toff + 8 + 2 * count;
  std::vector<std::string> strings;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Offsets count from the start of the TDAT data, past its own tag and length.
    std::size_t at = tdat + 8 + formats::load_u16_be(record.data() + toff + 8 + 2 * i);
    // Reading from c_str stops at the string's terminator, so neither the next string nor the pad
    // byte is included.
    strings.emplace_back(record.c_str() + at);
  }
  return strings;
}

// The object pass reads these lines too but has nothing to write, so the resource's progress line
// must appear just once.
TEST(FolioScriptPasses, OnlyATextResource) {
  Compiled compiled = compile("TRES only\n  TEXT \"x\"\n");
  EXPECT_EQ(compiled.records.size(), 1u);
  EXPECT_EQ(compiled.console, "0) Text Resource\n");
}

TEST(FolioScriptPasses, TextResourcesComeFirstWithTheirDiagnostics) {
  // Text resources take the first record numbers although the LABEL stands above the TRES. The
  // WINDOW's Y is worked out from the TRES defaults: 15 + 130 + 2 = 147.
  Compiled compiled = compile(
      "LABEL first\n"
      "  X 1\n"
      "  Y 2\n"
      "  TEXT \"a\"\n"
      "TRES shared\n"
      "  W 3\n"  // not a TRES field: warned in the first pass
      "  TEXT \"t\"\n"
      "WINDOW\n"
      "  X 2\n"
      "  Y prevy+prevh+2\n"  // the TRES is the previous object
      "  H 20\n"
      "  TEXT @shared\n"
      "  LINKS first shared\n");
  // ASSERT stops the test here, because the checks below index the records.
  ASSERT_EQ(compiled.records.size(), 3u);
  EXPECT_EQ(compiled.records[0].substr(0, 4), "TRES");
  EXPECT_EQ(kind_of(compiled.records[1]), 7);
  EXPECT_EQ(kind_of(compiled.records[2]), 2);
  EXPECT_EQ(strings_of(compiled.records[2]), std::vector<std::string>{"!@0"});
  // Links hold record numbers, not script positions: the LABEL is record 1 and the TRES record 0.
  EXPECT_EQ(link(compiled.records[2], 0), 1);
  EXPECT_EQ(link(compiled.records[2], 1), 0);
  EXPECT_EQ(field16(compiled.records[2], 16), 2);  // link count
  EXPECT_EQ(compiled.console,
            "   Warning (line 6): Field W not supported by object TRES\n"
            "0) Text Resource\n"
            "1) Object Type LABEL at (1,2,150,130)\n"
            "   Warning (line 13): Required field W missing from object WINDOW\n"
            "2) Object Type WINDOW at (2,147,150,20)\n");
}

TEST(FolioScriptPasses, RequiredFieldsAreReportedWithTheNextObjectLine) {
  const std::string script =
      "LABEL\n"
      "  X 1\n"
      "WINDOW\n"
      "  TEXT \"w\"\n";
  const std::string expected =
      "   Warning (line 3): Required field Y missing from object LABEL\n"
      "   Warning (line 3): Required field TEXT missing from object LABEL\n"
      "0) Object Type LABEL at (1,15,150,130)\n"
      "   Warning (line 4): Required field X missing from object WINDOW\n"
      "   Warning (line 4): Required field Y missing from object WINDOW\n"
      "   Warning (line 4): Required field W missing from object WINDOW\n"
      "   Warning (line 4): Required field H missing from object WINDOW\n"
      "1) Object Type WINDOW at (5,15,150,130)\n";
  EXPECT_EQ(compile(script).console, expected);
  // Blank lines do not count.
  EXPECT_EQ(compile("\n\nLABEL\n\n  X 1\r\n\r\n\nWINDOW\n\n\n  TEXT \"w\"\n\n").console, expected);
}

TEST(FolioScriptPasses, LinesOutsideTheLanguage) {
  Compiled compiled = compile(
      "X 7\n"  // a field before any object changes nothing
      "# comment\n"
      "OUTNAME \"ignored here\"\n"
      "GRAFFITI\n"
      "  ; another comment\n"
      "  // and one more\n"
      "  Y 3\n"
      "  FROB 1\n" +
      std::string(300, 'z') + "\n");
  ASSERT_EQ(compiled.records.size(), 1u);
  EXPECT_EQ(field16(compiled.records[0], 6), 5);  // X keeps its default
  // The word of 300 characters is reported cut to 254.
  EXPECT_EQ(compiled.console,
            "   Warning (Line 1):  Unknown tag X found\n"
            "   Warning (Line 8):  Unknown tag FROB found\n"
            "   Warning (Line 9):  Unknown tag " +
                std::string(254, 'z') +
                " found\n"
                "   Warning (line 9): Required field X missing from object GRAFFITI\n"
                "0) Object Type GRAFFITI at (5,3,150,130)\n");
}

TEST(FolioScriptPasses, IdTableHolds2048Ids) {
  std::string script;
  // Three lines per object make 6147 lines, so the LABEL starts at 6148 and its LINKS line is
  // 6152.
  for (int i = 0; i < 2049; ++i) script += "GRAFFITI id" + std::to_string(i) + "\nX 1\nY 1\n";
  script += "LABEL\nX 1\nY 1\nTEXT \"t\"\nLINKS id2047 id2048 id0\n";
  Compiled compiled = compile(script);
  ASSERT_EQ(compiled.records.size(), 2050u);
  std::string expected;
  for (int i = 0; i < 2049; ++i) {
    // The error comes when the 2049th object starts: after the progress line of object 2047, which
    // is finished first, and before that of object 2048.
    if (i == 2048) expected += "ERROR: maximum ID count 2048 exceeded\n";
    expected += std::to_string(i) + ") Object Type GRAFFITI at (1,1,150,130)\n";
  }
  expected += "   Warning (line 6152): Field LINKS not supported by object LABEL\n";
  expected += "   Error   (line 6152): Link ID id2048 not found\n";
  expected += "2049) Object Type LABEL at (1,1,150,130)\n";
  EXPECT_EQ(compiled.console, expected);
  // Offset 4 holds 0 for an object with a registered ID and FFFF for one without.
  EXPECT_EQ(field16(compiled.records[2047], 4), 0x0000);  // registered
  EXPECT_EQ(field16(compiled.records[2048], 4), 0xFFFF);  // not registered
  const std::string& label = compiled.records[2049];
  EXPECT_EQ(link(label, 0), 2047);
  EXPECT_EQ(link(label, 1), -1);
  EXPECT_EQ(link(label, 2), 0);      // slots after an unknown ID keep their index
  EXPECT_EQ(field16(label, 16), 1);  // but the count stops at it
}

TEST(FolioScriptPasses, LinksAndReferencesAhead) {
  // The WINDOW names two IDs defined below it. The text resource is found because the text pass
  // has already registered it, but the LABEL has not been reached yet.
  Compiled compiled = compile(
      "WINDOW\n"
      "  X 1\n  Y 1\n  W 1\n  H 1\n"
      "  LINKS later table\n"
      "  TEXT @table\n"
      "  TEXT @nowhere\n"
      "LABEL later\n  X 1\n  Y 1\n  TEXT \"l\"\n"
      "TRES table\n  TEXT \"cells\"\n");
  ASSERT_EQ(compiled.records.size(), 3u);
  const std::string& window = compiled.records[1];
  EXPECT_EQ(link(window, 0), -1);
  EXPECT_EQ(link(window, 1), 0);
  // The count stops at the first empty slot, so it is 0 here although slot 1 holds a link.
  EXPECT_EQ(field16(window, 16), 0);
  // The unresolved reference still takes its place as an empty string.
  EXPECT_EQ(strings_of(window), (std::vector<std::string>{"!@0", ""}));
  EXPECT_EQ(compiled.console,
            "0) Text Resource\n"
            "   Error   (line 6): Link ID later not found\n"
            "   Error   (line 8): Text Resource ID 'nowhere' not found\n"
            "1) Object Type WINDOW at (1,1,1,1)\n"
            "2) Object Type LABEL at (1,1,150,130)\n");
}

TEST(FolioScriptPasses, StyleBitsAndTheirWarnings) {
  // Two STYLE lines on the WINDOW show that bits add up, and the LABEL's show that tags match in
  // lower case and are printed as written in the script.
  Compiled compiled = compile(
      "WINDOW\n  X 1\n  Y 1\n  W 1\n  H 1\n  TEXT \"w\"\n"
      "  STYLE BUTTON_SCROLL_K\n"
      "  STYLE NO_BORDER ALIGN_CENTER SPARKLE " +
      std::string(60, 'S') +
      "\n"
      "LABEL\n  X 1\n  Y 1\n  TEXT \"l\"\n"
      "  STYLE button_scroll_e inverted\n");
  ASSERT_EQ(compiled.records.size(), 2u);
  EXPECT_EQ(style_bits(compiled.records[0]),
            (1u << 3) | (1u << 9) | (1u << 18) | (1u << 22) | (1u << 24));
  // Bit 0 is from inverted; bits 18 and 23 are from button_scroll_e. The LABEL supports neither of
  // those two, so the tag is warned about twice, yet both bits are in the record.
  EXPECT_EQ(style_bits(compiled.records[1]), (1u << 0) | (1u << 18) | (1u << 23));
  // The unknown tag of 60 characters is printed with 49, the length at which words of a STYLE line
  // are cut.
  EXPECT_EQ(compiled.console,
            "   Warning (Line 8):  Unknown Style Tag SPARKLE\n"
            "   Warning (Line 8):  Unknown Style Tag " +
                std::string(49, 'S') +
                "\n"
                "0) Object Type WINDOW at (1,1,1,1)\n"
                "   Warning (Line 13):  Style Tag button_scroll_e not supported by object LABEL\n"
                "   Warning (Line 13):  Style Tag button_scroll_e not supported by object LABEL\n"
                "1) Object Type LABEL at (1,1,150,130)\n");
}

TEST(FolioScriptPasses, TextFieldsAndContinuations) {
  // Each TEXT line tries one way to build a string: a bare keyword with quoted lines below, two
  // pieces on one line, a backslash before any piece and after one, a joined line without quotes,
  // and doubled quotes.
  Compiled compiled = compile(
      "POPWINDOW\n"
      "  TEXT\n"
      "\t\t\" \"\n"
      "\t\t\"<$FONT=1>Title</$FONT>\"\n"
      "\t\t\"a\" \"b\" \n"
      "  TEXT \"second\"\n"
      "  TEXT \\\n"  // backslash: the next line's piece starts the string
      "\"start\"\n"
      "  TEXT \"abc\"\\\n"  // a blank before the joined piece
      "  \"def\"\n"
      "  TEXT \"x\"\\\n"
      "no quotes here\n"  // adds nothing, still part of the field
      "  TEXT \"He said \"\"hi\"\"\"\n"
      "CHECKMARK\n"
      "  TEXT \"check\"\n"
      "  TARGET \"target\"\n"
      "  DATABASE\n"
      "  \"open\n"           // missing end quote: nothing added...
      "  \"then this\"\n");  // ...and the continuation starts the string
  ASSERT_EQ(compiled.records.size(), 2u);
  // Quoted lines join with a carriage return and two pieces on one line with a tab. "start" gets
  // no blank before it because its field had no string when the backslash was met.
  EXPECT_EQ(strings_of(compiled.records[0]),
            (std::vector<std::string>{" \r<$FONT=1>Title</$FONT>\ra\tb", "second", "start",
                                      "abc def", "x ", "He said \"hi\""}));
  // TEXT, TARGET and DATABASE share one list in script order, and DATABASE adds its string despite
  // the warning that CHECKMARK does not support it.
  EXPECT_EQ(strings_of(compiled.records[1]),
            (std::vector<std::string>{"check", "target", "then this"}));
  EXPECT_EQ(compiled.console,
            "   Warning (line 14): Required field X missing from object POPWINDOW\n"
            "   Warning (line 14): Required field Y missing from object POPWINDOW\n"
            "   Warning (line 14): Required field W missing from object POPWINDOW\n"
            "   Warning (line 14): Required field H missing from object POPWINDOW\n"
            "   Warning (line 14): Required field BX missing from object POPWINDOW\n"
            "   Warning (line 14): Required field BY missing from object POPWINDOW\n"
            "   Warning (line 14): Required field BW missing from object POPWINDOW\n"
            "   Warning (line 14): Required field BH missing from object POPWINDOW\n"
            "   Warning (line 14): Required field BTEXT missing from object POPWINDOW\n"
            "0) Object Type POPWINDOW at (5,15,150,130)\n"
            "   Warning (line 17): Field DATABASE not supported by object CHECKMARK\n"
            "   Error   (Line 18):  Missing end quote\n"
            "   Warning (line 19): Required field X missing from object CHECKMARK\n"
            "   Warning (line 19): Required field Y missing from object CHECKMARK\n"
            "   Warning (line 19): Required field W missing from object CHECKMARK\n"
            "   Warning (line 19): Required field H missing from object CHECKMARK\n"
            "1) Object Type CHECKMARK at (5,15,150,130)\n");
}

TEST(FolioScriptPasses, TextDataStopsAt31900Bytes) {
  // 31 strings of 1000 bytes (31031 with terminators), then one of 868 fits exactly.
  std::string script = "TXRES\n";
  for (int i = 0; i < 31; ++i) script += "TEXT \"" + std::string(1000, 'a') + "\"\n";
  // 31 * 1001 = 31031, and 868 characters with a terminator bring the size to 31900, the limit
  // itself.
  Compiled fits = compile(script + "TEXT \"" + std::string(868, 'b') + "\"\n");
  ASSERT_EQ(fits.records.size(), 1u);
  EXPECT_EQ(strings_of(fits.records[0]).size(), 32u);
  EXPECT_EQ(fits.console, "0) Object Type TXRES at (5,15,150,130)\n");

  // One character more makes 31901, so the piece is dropped. The quoted line after it is then no
  // continuation but an unknown tag, while the short TEXT "c" still fits, since only the field
  // that overflowed is stopped.
  Compiled over =
      compile(script + "TEXT \"" + std::string(869, 'b') + "\"\n\"cont\"\nTEXT \"c\"\n");
  ASSERT_EQ(over.records.size(), 1u);
  EXPECT_EQ(strings_of(over.records[0]).size(), 32u);  // the dropped piece counts no string
  EXPECT_EQ(strings_of(over.records[0]).back(), "c");
  EXPECT_EQ(over.console,
            "   Error   (Line 33):  Text record size exceeded\n"
            "   Warning (Line 34):  Unknown tag \"cont\" found\n"
            "0) Object Type TXRES at (5,15,150,130)\n");
}

TEST(FolioScriptPasses, ValuesOfFields) {
  // One object per group of rules: POPEDIT for arithmetic and narrowing, the first PASSWORD for
  // RECORD against KEY, the second for an empty KEY, and GOTO for a BTEXT line that clears the one
  // before it.
  Compiled compiled = compile(
      "POPEDIT\n"
      "  BX 142-4\n  BY 148-1\n  BW 17+4\n  BH 12\n"
      "  BTEXT\t\"?\"  \n"
      "  FONT 258\n  BFONT 3\n  DELAY 0-2\n  CYCLE 9\n"
      "  X foo\n"
      "  Y 10/0\n"
      "  TEXT \"e\"\n"
      "PASSWORD\n"
      "  RECORD 99\n"
      "  KEY   Open Sesame \t\n"
      "  DEFAULT 4\n  MAXVAL 5\n"
      "PASSWORD\n"
      "  KEY\n"
      "GOTO\n"
      "  BTEXT " +
      std::string(40, 'q') +
      "\n"
      "  BTEXT\n");
  ASSERT_EQ(compiled.records.size(), 4u);
  const std::string& edit = compiled.records[0];
  // 142 - 4 = 138 (008A), 148 - 1 = 147 (0093), 17 + 4 = 21 (0015) and 12 (000C).
  EXPECT_EQ(edit.substr(8 + 62, 8), hex("008A 0093 0015 000C"));
  // The length is given because a string built from the literal alone would end at the zero byte.
  EXPECT_EQ(edit.substr(8 + 70, 2), std::string("?\0", 2));
  EXPECT_EQ(edit.substr(8 + 14, 2), hex("03 02"));      // BFONT, FONT low 8 bits
  EXPECT_EQ(edit.substr(8 + 52, 4), hex("FFFE 0009"));  // DELAY, CYCLE
  // The unknown operand gives 0 and replaces the default X of 5; the division by zero leaves the
  // 10 before it.
  EXPECT_EQ(edit.substr(8 + 6, 4), hex("0000 000A"));   // X 0, Y 10
  const std::string& lock = compiled.records[1];
  EXPECT_EQ(field16(lock, 102), passkey_hash("Open Sesame"));  // the later of RECORD and KEY
  // The hash ignores case and the blank inside the passkey.
  EXPECT_EQ(passkey_hash("Open Sesame"), passkey_hash("opensesame"));
  EXPECT_EQ(field16(lock, 106), 4);
  EXPECT_EQ(field16(lock, 108), 5);
  // An empty KEY is reported and leaves the value at its default of 0.
  EXPECT_EQ(field16(compiled.records[2], 102), 0);
  EXPECT_EQ(compiled.records[3].substr(8 + 70, 32), std::string(32, '\0'));  // BTEXT alone
  // The two expression errors end without a line break, so the text printed next follows on the
  // same line.
  EXPECT_EQ(compiled.console,
            "   Warning (line 9): Field DELAY not supported by object POPEDIT\n"
            "   Warning (line 10): Field CYCLE not supported by object POPEDIT\n"
            "Error: unknown operand foo on line 11"
            "Error: divide by 0 on line 12"
            "0) Object Type POPEDIT at (0,10,150,130)\n"
            "   Warning (line 15): Field RECORD not supported by object PASSWORD\n"
            "   Warning (line 17): Field DEFAULT not supported by object PASSWORD\n"
            "   Warning (line 18): Field MAXVAL not supported by object PASSWORD\n"
            "1) Object Type PASSWORD at (5,15,150,130)\n"
            "   Error   (Line 20):  Invalid passkey specified\n"
            "2) Object Type PASSWORD at (5,15,150,130)\n"
            "   Warning (line 23): Required field BX missing from object GOTO\n"
            "   Warning (line 23): Required field BY missing from object GOTO\n"
            "   Warning (line 23): Required field BW missing from object GOTO\n"
            "   Warning (line 23): Required field BH missing from object GOTO\n"
            "3) Object Type GOTO at (5,15,150,130)\n");
}

TEST(FolioScriptPasses, ButtonTextIsCutTo31Characters) {
  Compiled compiled = compile("GOTO\nBTEXT \"" + std::string(40, 'q') + "\"\n");
  ASSERT_EQ(compiled.records.size(), 1u);
  // 31 characters and a terminator fill the 32-byte field exactly.
  EXPECT_EQ(compiled.records[0].substr(8 + 70, 32), std::string(31, 'q') + '\0');
}

std::string seventy_numbers() {
  std::string numbers;
  // Each number brings its own leading blank, so the result can be put straight after the keyword.
  for (int i = 0; i < 70; ++i) numbers += " " + std::to_string(i);
  return numbers;
}

TEST(FolioScriptPasses, TabsLines) {
  struct Case {
    std::string tabs;
    std::uint16_t count;
  };
  // The count is the number of stops before the first negative one. A stop of 0 counts, so 65536
  // followed by 1 gives 2, while a leading -5 gives 0 even with 10 after it. The last case has no
  // TABS line and shows the default count.
  const Case cases[] = {
      {"TABS 37 82 127\n", 3},
      {"TABS 10 x 20\n", 1},
      {"TABS -5 10\n", 0},
      {"TABS 99999999999\n", 0},                // held at 2147483647, cut to 16 bits: -1
      {"TABS 65536 1\n", 2},                    // cut to 16 bits: 0
      {"TABS" + seventy_numbers() + "\n", 64},  // only 64 are read
      {"", 64},
  };
  for (const Case& c : cases) {
    Compiled compiled = compile("LIST\n" + c.tabs);
    ASSERT_EQ(compiled.records.size(), 1u);
    // The script line is printed on failure, since the cases share this one check.
    EXPECT_EQ(field16(compiled.records[0], 34), c.count) << c.tabs;
  }
}

TEST(FolioScriptPasses, LongIdsMatchOnTheirFirst31Characters) {
  std::string id(40, 'k');
  // The definition and the TEXT reference use 40 characters and the link 60; all three must reach
  // record 0.
  Compiled compiled = compile("GRAFFITI " + id + "\nX 1\nY 1\nLABEL\nX 1\nY 1\nTEXT @" + id +
                              "\nLINKS " + std::string(60, 'k') + "\n");
  ASSERT_EQ(compiled.records.size(), 2u);
  EXPECT_EQ(strings_of(compiled.records[1]), std::vector<std::string>{"!@0"});
  EXPECT_EQ(link(compiled.records[1], 0), 0);
}

TEST(FolioScriptPasses, FormatVersionIsTheFirstByte) {
  Compiled compiled = compile("TRES a\nTEXT \"x\"\nRECT\nX 1\nY 1\nW 1\nH 1\n", 5);
  ASSERT_EQ(compiled.records.size(), 2u);
  // Index 8 is the first byte after the chunk tag and length, in TRES and IHDR records alike.
  EXPECT_EQ(compiled.records[0][8], 5);
  EXPECT_EQ(compiled.records[1][8], 5);
}

TEST(FolioScriptPasses, BinaryGarbageNeverCrashes) {
  std::string garbage;
  // The fixed seed makes every run use the same bytes, so a failure can be repeated. Unsigned
  // arithmetic wraps, which keeps the generator defined.
  unsigned state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1103515245u + 12345u;
    garbage += static_cast<char>(state >> 16);
  }
  std::string keywords =
      "TEXT \"a\\\n@ LINKS STYLE TABS 9 KEY BTEXT \"\" LABEL TRES WINDOW X 1/0\n";
  // Random bytes alone would seldom form a keyword. Inserting this text at 200 places spread over
  // the data lets the field code also run with noise around it: an open quote with a backslash, a
  // bare reference and a division by zero.
  for (int i = 0; i < 200; ++i) garbage.insert(garbage.size() * i / 200, keywords);
  // What matters is that the compile returns; the console check only confirms that the input was
  // read and reported on.
  Compiled compiled = compile(garbage);
  EXPECT_FALSE(compiled.console.empty());
}

}  // namespace
}  // namespace foliopress
