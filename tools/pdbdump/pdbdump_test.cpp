// The inspector on hand-made databases: whole views, and faults named with their record.
#include <gtest/gtest.h>

#include <sstream>

#include "builders/foliopress/folio_compiler.h"
#include "formats/doc_decoder.h"
#include "tests/support/palm_database.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/pdbdump/inspect.h"

namespace {

using support::be16;
using support::be32;

// A database named "Sample" with the given type, creator and records; `offsets` and
// `count` override the record list.
std::string database(const std::string& type, const std::string& creator,
                     const std::vector<std::string>& records, std::vector<unsigned> offsets = {},
                     int count = -1) {
  // An empty offsets list and a count of -1 leave the record list matching the records. With one
  // record of three bytes the data starts at 88: the 78-byte header, one 8-byte list entry and 2
  // bytes of padding.
  return support::palm_database(
      {support::zeroed_name_field("Sample"), type, creator, records, offsets, count});
}

// What one run left behind: its exit status and both streams, so a test can check that a fault
// printed nothing on out.
struct Shown {
  int status;
  std::string out, err;
};

// Runs the inspector in-process on bytes written to a temporary file, with the path as the last
// argument. The terminal argument is left at its default, so a test that depends on it calls run
// itself.
Shown show(const std::vector<std::string>& options, const std::string& bytes) {
  support::TempDir dir;
  support::write_file(dir.file("db.pdb"), bytes);
  std::vector<std::string> arguments = options;
  arguments.push_back(dir.file("db.pdb"));
  std::ostringstream out, err;
  int status = pdbdump::run(arguments, out, err);
  std::string message = err.str();
  std::size_t path = message.find(dir.file("db.pdb"));
  // The temporary path differs from run to run, so it becomes FILE and expected messages can be
  // written out in full. Messages without the path, such as the lock warning, pass unchanged.
  if (path != std::string::npos) message.replace(path, dir.file("db.pdb").size(), "FILE");
  return {status, out.str(), message};
}

// Record 0 of a compressed doc: the leading 2 is the compression, and 4096 is the most text one
// record may hold. Length and count are free so that a test can make them disagree with the
// records.
std::string doc_header(unsigned length, unsigned count) {
  return be16(2) + be16(0) + be32(length) + be16(count) + be16(4096) + be32(0);
}
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}
// The same header with compression 1, where the records hold the text as it is and no byte is read
// as a token.
std::string plain_doc_header(unsigned length, unsigned count) {
  return be16(1) + be16(0) + be32(length) + be16(count) + be16(4096) + be32(0);
}

// A record's size is the distance to the next offset, or to the end of the file for the last one.
// Three entries put the data at 78 + 3 * 8 + 2 = 104; the empty record 1 therefore shares offset
// 107 with record 2.
TEST(Pdbdump, HeaderAndRecordList) {
  Shown shown = show({}, database("Data", "BrBw", {"abc", "", "de"}));
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out,
            "name: \"Sample\"\ntype: \"Data\"\ncreator: \"BrBw\"\nattributes: 8\nversion: 0\n"
            "created: 1931-07-01 08:19:49\nmodified: 1931-07-01 08:19:49\nbacked up: 1931-07-01 "
            "08:19:49\n"
            "modification number: 1\nrecord count: 3\nrecords (3):\n"
            "  0: offset 104, size 3\n  1: offset 107, size 0\n  2: offset 107, size 2\n");
  EXPECT_EQ(
      show({"--json"}, database("Data", "BrBw", {"abc"})).out,
      "{\"name\":\"Sample\",\"type\":\"Data\",\"creator\":\"BrBw\",\"attributes\":8,\"version\":0,"
      "\"created\":\"1931-07-01 08:19:49\",\"modified\":\"1931-07-01 08:19:49\","
      "\"backed up\":\"1931-07-01 08:19:49\",\"modification number\":1,\"record count\":1,"
      "\"records\":[{\"offset\":88,\"size\":3}]}\n");
}

// A pair starting at 0x80 is a back reference: the low 14 bits hold the distance above a 3-bit
// length less 3. In 0x801B, 0x1B is 27, so distance 3 and length 3 + 3 = 6, which turns "abc" into
// "abcabcabc"; copying more than the distance repeats the piece.
TEST(Pdbdump, DocTextDecodedAndChecked) {
  // "abcabcabcx" from its compressed tokens, and "Hello Hello Hello!" in a second record.
  std::string first = "\x61\x62\x63\x80\x1B\x78";
  // 0x37 is 55: distance 6, length 7 + 3 = 10. After "Hello " that adds "Hello Hell", and the last
  // two bytes finish the 18 characters.
  std::string second = "\x48\x65\x6C\x6C\x6F\x20\x80\x37\x6F\x21";
  // The stated length covers both records, 10 + 18 = 28; record 0 is the header and is not in the
  // count of 2.
  Shown text = show({"--text"}, database("TEXt", "REAd", {doc_header(28, 2), first, second}));
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out, "abcabcabcxHello Hello Hello!");
  EXPECT_EQ(text.err, "");

  // The tag is 15 characters and "xy" makes 17. Bytes 1 to 8 announce a run of that many literal
  // bytes, so the text is stored as runs of 5, 5 and 7.
  std::string locked = "<LOCK=1A2BUZZZ>" + std::string("xy");
  Shown lock = show({"--text"}, database("TEXt", "PlGr",
                                         {doc_header(17, 1), "\x05" + locked.substr(0, 5) + "\x05" +
                                                                 locked.substr(5, 5) + "\x07" +
                                                                 locked.substr(10)}));
  // The tag stays in the text and the warning goes to the error stream, so redirected output holds
  // nothing but the document.
  EXPECT_EQ(lock.out, locked);
  EXPECT_EQ(lock.err,
            "pdbdump: locked document <LOCK=1A2BUZZZ> (password asked every time); "
            "the text after the tag is scrambled\n");

  // A tab is byte 9, just above the run counts 1 to 8, so it stands for itself even in a
  // compressed record. Without a lock the tag is empty and the mode reads "none".
  EXPECT_EQ(show({"--text", "--json"}, database("TEXt", "REAd", {doc_header(3, 1), "a\tb"})).out,
            "{\"name\":\"Sample\",\"creator\":\"REAd\",\"compression\":2,\"text length\":3,\"text "
            "records\":1,"
            "\"lock tag\":\"\",\"lock\":\"none\",\"text\":\"a\\tb\"}\n");
}

// In the doc cases, 0x8018 asks for distance 3 when one byte is decoded, and the run byte 8 is
// followed by two. The oversized compressed record decodes to 1 + 409 * 10 + 2 * 3 = 4097 bytes.
// Its header states 4097 too, and the plain one states 5000, so the length check passes and the
// record size is what fails.
TEST(Pdbdump, FaultsNameTheRecord) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    // Pieces holding zero bytes are built with an explicit length, since a plain literal would end
    // at its first NUL. The short IHDR sits behind a valid TRES record, which shows that the
    // message carries the number of the failing record rather than 0.
    std::string bytes;
    // The part after "pdbdump: FILE: ". Text taken from the database, such as a creator of control
    // bytes, is expected in escaped form.
    std::string message;
  };
  // A well-formed database of another type, so the doc view has to refuse it by type and not for
  // damage.
  std::string list = database("Data", "BrBw", {"abc", "de"});
  // For the container cases, 0x8000 read as a signed 16-bit count is -32768. A count of 40 needs
  // 78 + 40 * 8 = 398 bytes, while the file has 88 + 3 = 91. With two records the data starts at
  // 96 and the file ends at 101, so 500 is past the end; 96 is a valid offset by itself and fails
  // because it follows 99. With one record the list ends at 86, so 20 lies inside it.
  std::vector<Case> cases = {
      {"short file", {}, std::string(40, 'x'), "file is 40 bytes, shorter than the 78-byte header"},
      {"negative count",
       {},
       database("Data", "BrBw", {}, {}, 0x8000),
       "record count -32768 is negative"},
      {"count that lies",
       {},
       database("Data", "BrBw", {"abc"}, {}, 40),
       "record count 40 needs a record list up to byte 398, but the file is 91 bytes"},
      {"offset past the end",
       {},
       database("Data", "BrBw", {"abc", "de"}, {96, 500}),
       "record 1: offset 500 is past the end of the file (101 bytes)"},
      {"decreasing offsets",
       {},
       database("Data", "BrBw", {"abc", "de"}, {99, 96}),
       "record 1: offset 96 is before the previous record's offset 99"},
      {"offset inside the header",
       {},
       database("Data", "BrBw", {"abc"}, {20}),
       "record 0: offset 20 lies inside the header and record list (86 bytes)"},
      {"not a doc", {"--text"}, list, "not a doc database (type \"Data\")"},
      {"doc count",
       {"--text"},
       database("TEXt", "REAd", {doc_header(1, 2), "a"}),
       "record 0: the doc header says 2 text records, the database holds 1"},
      {"doc length",
       {"--text"},
       database("TEXt", "REAd", {doc_header(5, 1), "abc"}),
       "record 0: the doc header says 5 bytes of text, the records hold 3"},
      {"reach back before the start",
       {"--text"},
       database("TEXt", "REAd", {doc_header(3, 1), "a\x80\x18"}),
       "record 1: " +
           std::string(formats::describe(formats::DecodeResult::back_reference_before_start))},
      {"literal run past the record",
       {"--text"},
       database("TEXt", "REAd", {doc_header(3, 1), "\x08xy"}),
       "record 1: " + std::string(formats::describe(formats::DecodeResult::token_past_end))},
      {"record text over the record size",
       {"--text"},
       database("TEXt", "REAd",
                {doc_header(4097, 1), "\x01a" + repeat("\x80\x0F", 409) + repeat("\x80\x08", 2)}),
       "record 1: 4097 bytes of text, more than the doc header's record size 4096"},
      {"plain record over the record size",
       {"--text"},
       database("TEXt", "REAd", {plain_doc_header(5000, 1), std::string(5000, 'p')}),
       "record 1: 5000 bytes of text, more than the doc header's record size 4096"},
      {"folio chunk past the record",
       {"--objects"},
       database("Info", "SkRt",
                {"TRES" + be32(4) + std::string("\x04\x00\x00\x0c", 4) + "TOFF" + be32(900)}),
       "record 0: chunk TOFF of length 900 runs past the end of the record"},
      {"folio string past its chunk",
       {"--objects"},
       database("Info", "SkRt",
                {"TRES" + be32(4) + std::string("\x04\x00\x00\x0c", 4) + "TOFF" + be32(2) +
                 be16(7) + "TDAT" + be32(2) + std::string("a\0", 2)}),
       "record 0: string 0 at offset 7 runs past the TDAT chunk"},
      {"guide entry without its NUL",
       {"--entries"},
       database("Data", "BrBw", {be16(1) + be16(0) + "Diner"}),
       "record 0: the entry ends inside its name or description"},
      {"IHDR shorter than 110",
       {"--objects"},
       database("Info", "SkRt",
                {"TRES" + be32(4) + std::string("\x04\x00\x00\x0c", 4) + "TOFF" + be32(0) + "TDAT" +
                     be32(0),
                 "IHDR" + be32(50) + std::string(50, '\0') + "TOFF" + be32(0) + "TDAT" + be32(0)}),
       "record 1: IHDR chunk of 50 bytes, shorter than 110"},
      {"folio chunk tags of control bytes",
       {"--objects"},
       database("Info", "SkRt",
                {"TRES" + be32(4) + std::string("\x04\x00\x00\x0c", 4) + std::string(4, '\0') +
                 be32(0) + "TDAT" + be32(0)}),
       "record 0: expected TOFF and TDAT chunks, found \"\\x00\\x00\\x00\\x00\" and TDAT"},
      {"creator of control bytes",
       {"--entries"},
       database("Data", std::string("Br\0\x1B", 4), {}),
       "not a restaurant guide database (type \"Data\", creator \"Br\\x00\\x1B\")"},
      {"Custom Labels without NULs",
       {"--entries"},
       database("Data", "BrBw",
                {std::string(4, '\0') + "Custom Labels" + std::string(1, '\0') + "Deep Dish"}),
       "record 0: a Custom Labels string without its NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown = show(c.options, c.bytes);
    EXPECT_EQ(shown.status, 1);
    // The whole stream is compared, so a second message for the same fault fails the test as well.
    EXPECT_EQ(shown.err, "pdbdump: FILE: " + c.message + "\n");
    // A fault in a late record must still leave the output empty, so a view has to be complete
    // before it is written.
    EXPECT_EQ(shown.out, "");
  }
}

// Takes its database from the folio compiler instead of hand-made bytes, so the compiler and the
// inspector are checked against each other.
TEST(Pdbdump, FolioObjectsWithReferences) {
  support::TempDir dir;
  // Records are numbered in script order: rows 0, pic 1, main 2. LINKS pic thus becomes 1 and
  // @rows becomes the string "!@0". The two quoted texts are joined by a tab into one string, and
  // the tab stops 37 and 82 are stored as 37 and the step 82 - 37 = 45.
  support::write_file(dir.file("s.txt"),
                      "TRES rows\nTEXT \"Symbol\" \"Price\"\n"
                      "POPIMAGE pic\nSX 3\nSY 4\nBTEXT \"?\"\nSTYLE BUTTON_SCROLL_K\n"
                      "WINDOW main\nTABS 37 82\nLINKS pic\nTEXT @rows\n");
  // Takes the compiler's own messages, keeping them out of the test output.
  std::ostringstream console;
  std::string path =
      foliopress::make_folio(dir.file("s.txt"), "Folio", dir.file("f"), console).database_path;
  std::ostringstream out, err;
  // Stops here on failure and shows the message, as comparing the long listing would say nothing
  // more.
  ASSERT_EQ(pdbdump::run({"--objects", path}, out, err), 0) << err.str();
  EXPECT_EQ(
      out.str(),
      "name: \"Folio\"\n"
      "records (3):\n"
      "  0:\n"
      "    kind: TRES\n    version: 4\n    strings (1):\n      0: \"Symbol\\tPrice\"\n"
      "  1:\n"
      "    kind: POPIMAGE\n    version: 4\n    ID: registered\n"
      "    geometry: X 5, Y 15, W 150, H 130, BX 0, BY 0, BW 20, BH 10\n"
      "    fonts: BFONT 0, FONT 0\n    links (0):\n    tab count: 64\n"
      "    tab block (8): 3, 4, -1, -1, -1, -1, -1, -1\n"
      "    tab steps (64): " +
          [] {
            // The 64 zeros of the tab steps, with a comma before each but the first. The style
            // value 21233664 is 0x1440000, three set bits, which is why three style names follow
            // it.
            std::string zeros;
            for (int i = 0; i < 64; ++i) zeros += i ? ", 0" : "0";
            return zeros;
          }() +
          "\n"
          "    values: DELAY 10, CYCLE 0, record or passkey 0, DEFAULT 0, MAXVAL 0\n"
          "    style bits: 21233664\n    style (3): BUTTON_SCROLL, BUTTON_SCROLL_BIT1, "
          "BUTTON_SCROLL_BIT3\n"
          "    button text: \"?\"\n    strings (0):\n"
          "  2:\n"
          "    kind: WINDOW\n    version: 4\n    ID: registered\n"
          "    geometry: X 5, Y 15, W 150, H 130, BX 0, BY 0, BW 20, BH 10\n"
          "    fonts: BFONT 0, FONT 0\n    links (1): 1\n    tab count: 2\n"
          "    tab block (8): 37, 45, -83, 0, 0, 0, 0, 0\n"
          "    values: DELAY 10, CYCLE 0, record or passkey 0, DEFAULT 0, MAXVAL 0\n"
          "    style bits: 0\n    style (0):\n    button text: \"\"\n"
          "    strings (1):\n      0: reference \"!@0\", names record 0 (TRES)\n");
}

TEST(Pdbdump, ReferencesNameWhatTheyPointAt) {
  const std::string z(1, '\0');
  // In order: no number after the mark, a record past the end, an image record, a number ended by
  // a carriage return, and a number too large for 64 bits.
  std::vector<std::string> texts = {"!@x", "!@9", "!@1", "!@0\rmore", "!@99999999999999999999999"};
  std::string offsets, data;
  for (const std::string& text : texts) {
    // The offset is taken before the text is appended, so it marks where this string starts: 0, 4,
    // 8, 12 and 21.
    offsets += be16(static_cast<unsigned>(data.size()));
    data += text + z;
  }
  // Chunk lengths are in bytes, so five 2-byte offsets give TOFF a length of 10.
  std::string tres = "TRES" + be32(4) + std::string("\x04\x00\x00\x0c", 4) + "TOFF" +
                     be32(static_cast<unsigned>(offsets.size())) + offsets + "TDAT" +
                     be32(static_cast<unsigned>(data.size())) + data;
  // The second record starts with four zero bytes where a kind would stand and is shown as image
  // data; its size of 9 includes them.
  Shown shown =
      show({"--objects"}, database("Info", "SkRt", {tres, std::string(4, '\0') + "image"}));
  // A reference that leads nowhere is reported in the listing and is not a fault.
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out,
            "name: \"Sample\"\nrecords (2):\n"
            "  0:\n    kind: TRES\n    version: 4\n    strings (5):\n"
            "      0: \"!@x\"\n"
            "      1: reference \"!@9\", names record 9 (missing)\n"
            "      2: reference \"!@1\", names record 1 (image data)\n"
            "      3: reference \"!@0\\rmore\", names record 0 (TRES)\n"
            "      4: reference \"!@99999999999999999999999\", names no record\n"
            "  1: kind image data, size 9\n");
}

// The label record is four zero bytes and "Custom Labels", then NUL-ended strings: the first 12
// name types, the next 5 attributes, and what is left is listed as further lines.
TEST(Pdbdump, GuideEntriesWithCustomLabels) {
  const std::string z(1, '\0');
  std::string labels = std::string(4, '\0') + "Custom Labels" + z + "Deep Dish" + z + "Tacos" + z;
  // Fills types 3 to 12, so that "Vegan" falls on the first attribute.
  for (int i = 3; i <= 12; ++i) labels += "T" + std::to_string(i) + z;
  labels += "Vegan" + z + "A2" + z + "A3" + z + "A4" + z + "Late" + z + "note" + z;
  // The two masks pick labels from the lowest bit up: 0x0003 has bits 0 and 1, Deep Dish and
  // Tacos, and 0x0011 has bits 0 and 4, Vegan and Late.
  std::string pie = be16(0x0003) + be16(0x0011) + "Pie" + z + "Crust\nCheese" + z;
  // Entries are numbered without the label record, so the pie in database record 1 is entry 0. The
  // empty record keeps its place as entry 1.
  Shown shown = show({"--entries"}, database("Data", "BrBw", {labels, pie, ""}));
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(
      shown.out,
      "name: \"Sample\"\n"
      "custom labels:\n"
      "  types (12): Deep Dish, Tacos, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12\n"
      "  attributes (5): Vegan, A2, A3, A4, Late\n"
      "  further lines (1):\n    0: \"note\"\n"
      "entries (2):\n"
      "  0:\n    name: \"Pie\"\n    types (2): Deep Dish, Tacos\n    attributes (2): Vegan, Late\n"
      "    description: \"Crust\\nCheese\"\n"
      "  1: empty yes\n");
}

// A label with control bytes moves its list from one line to one quoted item per line, both in the
// label section and in the entry using it. A label record may also stop early: one type and no
// attributes is accepted.
TEST(Pdbdump, GuideLabelsWithControlBytesAreQuoted) {
  const std::string z(1, '\0');
  // Written raw, this escape sequence would clear the screen of a terminal.
  std::string labels = std::string(4, '\0') + "Custom Labels" + z + "Bad\n\x1B[2J" + z;
  Shown shown =
      show({"--entries"}, database("Data", "BrBw", {labels, be16(1) + be16(0) + "X" + z}));
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(
      shown.out,
      "name: \"Sample\"\n"
      "custom labels:\n"
      "  types (1):\n    0: \"Bad\\n\\x1B[2J\"\n"
      "  attributes (0):\n  further lines (0):\n"
      "entries (1):\n"
      "  0:\n    name: \"X\"\n    types (1):\n      0: \"Bad\\n\\x1B[2J\"\n    attributes (0):\n");
}

TEST(Pdbdump, CommandLine) {
  // A wrong command line: the line saying what was wrong, then the usage; status 2.
  struct Case {
    // None of these files is created. Status 2 rather than 1 shows that the command line is judged
    // before a file is opened.
    std::vector<std::string> arguments;
    const char* fault;
  };
  // A near miss gets a suggestion, while -x gets none.
  const Case cases[] = {
      {{}, "pdbdump: no file given"},
      {{"--txt", "a.pdb"}, "pdbdump: unknown option --txt; did you mean --text?"},
      {{"--obj", "a.pdb"}, "pdbdump: unknown option --obj; did you mean --objects?"},
      {{"-x", "a.pdb"}, "pdbdump: unknown option -x"},
      {{"a.pdb", "b.pdb"}, "pdbdump: one file at a time (a.pdb and b.pdb)"},
      {{"--raw", "a.pdb"}, "pdbdump: --raw goes only with --text, without --json"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(pdbdump::run(c.arguments, out, err), 2) << c.fault;
    EXPECT_EQ(err.str(), std::string(c.fault) + "\n" + pdbdump::usage);
    EXPECT_EQ(out.str(), "");
  }
  std::ostringstream out2, err2;
  // An unreadable file is a failure of the run, not of the command line: status 1 and no usage
  // text.
  EXPECT_EQ(pdbdump::run({"/no/such/file.pdb"}, out2, err2), 1);
  EXPECT_EQ(err2.str(), "pdbdump: cannot read /no/such/file.pdb\n");
}

}  // namespace

namespace {

// Handheld text comes out as UTF-8; --raw gives the stored bytes; a terminal sees control
// bytes escaped.
TEST(Pdbdump, HandheldTextAsUtf8) {
  // 17 stored bytes in the handheld character set, among them an accented letter, curly quotes, an
  // escape sequence, a diamond (0x8D) and the control byte 0x81.
  std::string text = "Caf\xE9 \x93q\x94 \x1B[1m\x8D\x81\r\n";
  // Built without the database helper because the name needs a byte above 0x7F too. Compression 1
  // keeps the high bytes from being read as tokens.
  std::string doc =
      support::palm_database({support::zeroed_name_field("Caf\xE9"),
                              "TEXt",
                              "REAd",
                              {be16(1) + be16(0) + be32(static_cast<unsigned>(text.size())) +
                                   be16(1) + be16(4096) + be32(0),
                               text}});
  // 0x93 and 0x94 become three bytes each, as does the diamond; 0x81 becomes the control character
  // U+0081, so it is still a control in UTF-8.
  std::string utf8 = "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \x1B[1m\xE2\x99\xA6\xC2\x81\r\n";
  struct Case {
    std::vector<std::string> options;
    bool terminal;
    std::string out;
  };
  // On a terminal the escape, 0x81 and the carriage return are spelled out, but the newline
  // passes. With --raw the stored bytes come out even there. The JSON text length stays 17,
  // counting stored bytes and not the 25 bytes of UTF-8.
  const std::vector<Case> cases = {
      {{"--text"}, false, utf8},
      {{"--text"}, true, "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \\x1B[1m\xE2\x99\xA6\\x81\\x0D\n"},
      {{"--text", "--raw"}, true, text},
      {{"--text", "--json"},
       false,
       "{\"name\":\"Caf\xC3\xA9\",\"creator\":\"REAd\",\"compression\":1,\"text length\":17,"
       "\"text records\":1,\"lock tag\":\"\",\"lock\":\"none\",\"text\":\"Caf\xC3\xA9 "
       "\xE2\x80\x9Cq\xE2"
       "\x80\x9D \\u001b[1m\xE2\x99\xA6\xC2\x81\\r\\n\"}\n"},
  };
  support::TempDir dir;
  support::write_file(dir.file("db.pdb"), doc);
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back(dir.file("db.pdb"));
    std::ostringstream out, err;
    // Called directly because show has no way to pass the terminal flag.
    EXPECT_EQ(pdbdump::run(arguments, out, err, c.terminal), 0) << err.str();
    EXPECT_EQ(out.str(), c.out) << c.options.size() << c.terminal;
  }
  Shown header = show({}, doc);
  EXPECT_EQ(header.out.substr(0, header.out.find('\n')), "name: \"Caf\xC3\xA9\"");
  // The file is valid, so status 2 comes from the options: --raw needs --text and excludes --json.
  EXPECT_EQ(show({"--raw"}, doc).status, 2);
  EXPECT_EQ(show({"--text", "--raw", "--json"}, doc).status, 2);
}

}  // namespace
