// pdbdump end to end: databases built by the kit's own programs, read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds doc, guide and folio databases with the kit's press programs, then runs pdbdump on them
// and compares exit status, standard output and standard error character for character. The steps
// of a test share one temporary directory and find each other's files by name, so their order
// matters: plain.pdb must exist before it is cut short, and guide.PDB before the folio imports it.
// Sizes and offsets in the expected text follow from the input texts, so a change to an input
// moves the numbers of its record and the offsets of those after it.
const std::string dates =
    "created: 1931-07-01 08:19:49\nmodified: 1931-07-01 08:19:49\nbacked up: 1931-07-01 08:19:49\n";

// The readable header view of a database with the kit's fixed header values.
std::string header(const std::string& name, const std::string& type, const std::string& creator,
                   const std::vector<std::pair<unsigned, unsigned>>& records) {
  // The first offset a caller passes depends on the number of records: 78 header bytes, 8 for each
  // list entry and 2 of padding. Two records start at 78 + 16 + 2 = 96, four at 112 and seven at
  // 136.
  std::string text = "name: \"" + name + "\"\ntype: \"" + type + "\"\ncreator: \"" + creator +
                     "\"\nattributes: 8\nversion: 0\n" + dates +
                     "modification number: 1\nrecord count: " + std::to_string(records.size()) +
                     "\nrecords (" + std::to_string(records.size()) + "):\n";
  for (std::size_t i = 0; i < records.size(); ++i)
    text += "  " + std::to_string(i) + ": offset " + std::to_string(records[i].first) + ", size " +
            std::to_string(records[i].second) + "\n";
  return text;
}

class PdbdumpProgram : public ::testing::Test {
 protected:
  support::RunResult build(const char* program, const std::vector<std::string>& arguments) {
    return support::run_program(program, arguments, {.directory = dir.path()});
  }
  support::RunResult dump(const std::vector<std::string>& arguments) {
    return support::run_program(PROGRAM_PDBDUMP, arguments, {.directory = dir.path()});
  }
  // For successful runs: the status must be 0 and, unless a caller passes err, standard error must
  // be empty, so a stray warning fails the test. Runs that are meant to fail call dump directly.
  void expect_shown(const std::vector<std::string>& arguments, const std::string& out,
                    const std::string& err = "") {
    // Names the first argument in a failure, since the checks below report the same lines for all
    // callers; front() needs a non-empty list.
    SCOPED_TRACE(arguments.front());
    support::RunResult result = dump(arguments);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, err);
  }
  // The framework makes a new fixture object for each test, so the two tests never see each
  // other's files.
  support::TempDir dir;
};

TEST_F(PdbdumpProgram, DocDatabasesPlainAndLocked) {
  // No repeats, so the compressed record is the text with " w" as one byte: 13 bytes.
  support::write_file(dir.file("hello.txt"), "Hello, world.\n");
  // ASSERT rather than EXPECT, because without the database the dumps below would have nothing to
  // read.
  ASSERT_EQ(build(PROGRAM_TEXTPRESS, {"hello.txt", "plain.pdb", "Plain Doc"}).exit_status, 0);
  expect_shown({"plain.pdb"}, header("Plain Doc", "TEXt", "REAd", {{96, 16}, {112, 13}}));
  expect_shown({"--text", "plain.pdb"}, "Hello, world.\n");
  // The text length is 14, counted before compression, while the stored record above is 13 bytes.
  // An unlocked document still gets both lock fields, with an empty tag and "none".
  expect_shown({"--text", "--json", "plain.pdb"},
               "{\"name\":\"Plain Doc\",\"creator\":\"REAd\",\"compression\":2,\"text "
               "length\":14,\"text records\":1,"
               "\"lock tag\":\"\",\"lock\":\"none\",\"text\":\"Hello, world.\\n\"}\n");

  // Bytes 0x70-0x7A and LF keep their value under any permutation of bits 4-6, so the
  // locked text reads back as written; "4EE2" is the lock hash of "secret".
  support::write_file(dir.file("letters.txt"), "pqrstuvwxyz\n");
  ASSERT_EQ(
      build(PROGRAM_TEXTPRESS, {"letters.txt", "locked.pdb", "Locked Doc", "/t", "-P", "secret"})
          .exit_status,
      0);
  // The lock tag is stored as part of the text: 15 characters of tag, 11 letters and a line feed
  // make 27 bytes, with nothing shortened by compression.
  expect_shown({"locked.pdb"}, header("Locked Doc", "TEXt", "PlGr", {{96, 16}, {112, 27}}));
  // A locked document is still a success with status 0; the warning goes to standard error, so the
  // text on standard output stays unmixed.
  expect_shown(
      {"--text", "locked.pdb"}, "<LOCK=4EE2RZZZ>pqrstuvwxyz\n",
      "pdbdump: locked document <LOCK=4EE2RZZZ> (password asked once); the text after the tag is "
      "scrambled\n");
  // The options come in the opposite order from the plain case, which shows that their order does
  // not matter.
  expect_shown(
      {"--json", "--text", "locked.pdb"},
      "{\"name\":\"Locked Doc\",\"creator\":\"PlGr\",\"compression\":2,\"text length\":27,\"text "
      "records\":1,"
      "\"lock "
      "tag\":\"<LOCK=4EE2RZZZ>\",\"lock\":\"once\",\"text\":\"<LOCK=4EE2RZZZ>pqrstuvwxyz\\n\"}\n");

  // The same file cut short: its text record now lies past the end.
  support::write_file(dir.file("cut.pdb"),
                      support::read_file(dir.file("plain.pdb")).substr(0, 100));
  // At 100 bytes the header and record list, which end at 96, survive whole. Record 0 still begins
  // inside the file, so the error names record 1 at offset 112.
  support::RunResult cut = dump({"--text", "cut.pdb"});
  EXPECT_EQ(cut.exit_status, 1);
  EXPECT_EQ(cut.out, "");
  EXPECT_EQ(cut.err,
            "pdbdump: cut.pdb: record 1: offset 112 is past the end of the file (100 bytes)\n");
}

// A guide with a Custom Labels block, an entry, an entry without a type and a trailing
// separator; then a folio that imports the guide as its image database.
TEST_F(PdbdumpProgram, GuideAndFolioDatabases) {
  // The label block gives 12 types, then 5 attributes from Vegan to Late, and "note line" is left
  // over as a further line. Entries refer to labels in lower case with an underscore for a blank,
  // so "deep_dish" must come back as "Deep Dish"; "nothing" matches no type.
  support::write_file(
      dir.file("guide.txt"),
      "CUSTOM\nDeep Dish\nT2\nT3\nT4\nT5\nT6\nT7\nT8\nT9\nT10\nT11\nT12\nVegan\nA2\nA3\nA4\nLate\n"
      "note line\n>>\nPie Place\ndeep_dish\nvegan "
      "late\nCrust\nCheese\n>>\nNowhere\nnothing\nA2\n>>\n");
  // The output is given as "guide" but is read back as guide.PDB, so later steps must use that
  // spelling where file names are case-sensitive.
  ASSERT_EQ(build(PROGRAM_DINERPRESS, {"guide.txt", "guide", "Pie Guide"}).exit_status, 0);
  // Labels 18 + 46 + 20 + 10 bytes, entries 4 + 10 + 13 and 4 + 8, and the empty record.
  expect_shown({"guide.PDB"},
               header("Pie Guide", "Data", "BrBw", {{112, 94}, {206, 27}, {233, 12}, {245, 0}}));
  expect_shown(
      {"--entries", "guide.PDB"},
      "name: \"Pie Guide\"\n"
      "custom labels:\n"
      "  types (12): Deep Dish, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12\n"
      "  attributes (5): Vegan, A2, A3, A4, Late\n"
      "  further lines (1):\n    0: \"note line\"\n"
      "entries (3):\n"
      "  0:\n    name: \"Pie Place\"\n    types (1): Deep Dish\n    attributes (2): Vegan, Late\n"
      "    description: \"Crust\\nCheese\"\n"
      "  1:\n    name: \"Nowhere\"\n    types (0):\n    attributes (1): A2\n"
      "  2: empty yes\n");
  // Same content as the text view: an empty type list stays as [], an absent description is left
  // out, and the empty record becomes an object of its own.
  expect_shown({"--entries", "--json", "guide.PDB"},
               "{\"name\":\"Pie Guide\",\"custom labels\":{\"types\":[\"Deep "
               "Dish\",\"T2\",\"T3\",\"T4\",\"T5\",\"T6\","
               "\"T7\",\"T8\",\"T9\",\"T10\",\"T11\",\"T12\"],\"attributes\":[\"Vegan\",\"A2\","
               "\"A3\",\"A4\",\"Late\"],"
               "\"further lines\":[\"note line\"]},\"entries\":[{\"name\":\"Pie "
               "Place\",\"types\":[\"Deep Dish\"],"
               "\"attributes\":[\"Vegan\",\"Late\"],\"description\":\"Crust\\nCheese\"},{\"name\":"
               "\"Nowhere\","
               "\"types\":[],\"attributes\":[\"A2\"]},{\"empty\":\"yes\"}]}\n");

  // The script's objects become records 0 to 2 in order, and its names turn into those numbers:
  // "LINKS pic" becomes link 1 and "@rows" becomes "!@0".
  support::write_file(dir.file("folio.txt"),
                      "TRES rows\nTEXT \"Symbol\" \"Price\"\n"
                      "POPIMAGE pic\nSX 3\nSY 4\nBTEXT \"?\"\nSTYLE BUTTON_SCROLL_K\n"
                      "WINDOW main\nTABS 37 82\nLINKS pic\nTEXT @rows\nTEXT \"Hello\"\n");
  ASSERT_EQ(build(PROGRAM_FOLIOPRESS, {"folio.txt", "folio.pdb", "Folio", "guide.PDB"}).exit_status,
            0);
  // TRES 12 + 10 + 22; POPIMAGE 246 + 8 + 8; WINDOW 118 + 12 + 18; the guide's records last first.
  expect_shown(
      {"folio.pdb"},
      header("Folio", "Info", "SkRt",
             {{136, 44}, {180, 262}, {442, 148}, {590, 0}, {590, 12}, {602, 27}, {629, 94}}));
  // 64 zeros joined without a leading separator, one for each tab step of the POPIMAGE. The WINDOW
  // has no such list, and its fixed part is 246 - 118 = 128 bytes smaller, two bytes for each
  // step.
  std::string zeros;
  for (int i = 0; i < 64; ++i) zeros += i ? ", 0" : "0";
  // The script sets none of these fields, so both objects must show the same defaults.
  const std::string defaults =
      "    geometry: X 5, Y 15, W 150, H 130, BX 0, BY 0, BW 20, BH 10\n    fonts: BFONT 0, FONT "
      "0\n";
  const std::string values =
      "    values: DELAY 10, CYCLE 0, record or passkey 0, DEFAULT 0, MAXVAL 0\n";
  // SX 3 and SY 4 fill the first two places of the POPIMAGE's tab block. For the WINDOW, TABS 37
  // 82 gives 37, then 82 - 37 = 45, then -(82 + 1) = -83. The style number 21233664 is 0x01440000,
  // which has three bits set, one for each style name listed.
  expect_shown(
      {"--objects", "folio.pdb"},
      "name: \"Folio\"\nrecords (7):\n"
      "  0:\n    kind: TRES\n    version: 4\n    strings (1):\n      0: \"Symbol\\tPrice\"\n"
      "  1:\n    kind: POPIMAGE\n    version: 4\n    ID: registered\n" +
          defaults +
          "    links (0):\n    tab count: 64\n    tab block (8): 3, 4, -1, -1, -1, -1, -1, -1\n"
          "    tab steps (64): " +
          zeros + "\n" + values +
          "    style bits: 21233664\n    style (3): BUTTON_SCROLL, BUTTON_SCROLL_BIT1, "
          "BUTTON_SCROLL_BIT3\n"
          "    button text: \"?\"\n    strings (0):\n"
          "  2:\n    kind: WINDOW\n    version: 4\n    ID: registered\n" +
          defaults +
          "    links (1): 1\n    tab count: 2\n    tab block (8): 37, 45, -83, 0, 0, 0, 0, 0\n" +
          values +
          "    style bits: 0\n    style (0):\n    button text: \"\"\n"
          "    strings (2):\n      0: reference \"!@0\", names record 0 (TRES)\n      1: "
          "\"Hello\"\n"
          "  3: kind image data, size 0\n  4: kind image data, size 12\n  5: kind image data, size "
          "27\n"
          "  6: kind image data, size 94\n");
  // JSON separates array items with a bare comma, so the zeros of the text view cannot be reused.
  std::string json_zeros;
  for (int i = 0; i < 64; ++i) json_zeros += i ? ",0" : "0";
  const std::string json_defaults =
      "\"geometry\":{\"X\":5,\"Y\":15,\"W\":150,\"H\":130,\"BX\":0,\"BY\":0,\"BW\":20,\"BH\":10},"
      "\"fonts\":{\"BFONT\":0,\"FONT\":0},";
  const std::string json_values =
      "\"values\":{\"DELAY\":10,\"CYCLE\":0,\"record or passkey\":0,\"DEFAULT\":0,\"MAXVAL\":0},";
  expect_shown(
      {"--objects", "--json", "folio.pdb"},
      "{\"name\":\"Folio\",\"records\":[{\"kind\":\"TRES\",\"version\":4,\"strings\":["
      "\"Symbol\\tPrice\"]},"
      "{\"kind\":\"POPIMAGE\",\"version\":4,\"ID\":\"registered\"," +
          json_defaults +
          "\"links\":[],\"tab count\":64,\"tab block\":[3,4,-1,-1,-1,-1,-1,-1],\"tab steps\":[" +
          json_zeros + "]," + json_values +
          "\"style "
          "bits\":21233664,\"style\":[\"BUTTON_SCROLL\",\"BUTTON_SCROLL_BIT1\",\"BUTTON_SCROLL_"
          "BIT3\"],"
          "\"button text\":\"?\",\"strings\":[]},"
          "{\"kind\":\"WINDOW\",\"version\":4,\"ID\":\"registered\"," +
          json_defaults + "\"links\":[1],\"tab count\":2,\"tab block\":[37,45,-83,0,0,0,0,0]," +
          json_values +
          "\"style bits\":0,\"style\":[],\"button text\":\"\","
          "\"strings\":[{\"reference\":\"!@0\",\"names\":\"record 0 (TRES)\"},\"Hello\"]},"
          "{\"kind\":\"image data\",\"size\":0},{\"kind\":\"image data\",\"size\":12},"
          "{\"kind\":\"image data\",\"size\":27},{\"kind\":\"image data\",\"size\":94}]}\n");

  // Each view refuses a database of another kind.
  support::RunResult wrong = dump({"--objects", "guide.PDB"});
  // The type field decides: the guide has "Data" where a folio has "Info", and the message quotes
  // the type found.
  EXPECT_EQ(wrong.exit_status, 1);
  EXPECT_EQ(wrong.err, "pdbdump: guide.PDB: not a folio database (type \"Data\")\n");
}

}  // namespace
