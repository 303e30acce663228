// dinerpress end to end: restaurant lists in, exact database bytes and console text out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/builder_prompts.h"
#include "tests/support/damage.h"
#include "tests/support/palm_database.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the built program on small restaurant lists and compares its console text and the database
// it writes with exact expected values. Each test writes a list into a temporary folder and runs
// the program there; the helpers below build the records, wrap them in a database and word the
// summary from its size. The tests share only constants and helpers, so they can run in any order.
// The later tests cover prompts, switches and failures, where the exit status and the files left
// behind matter as much as the text.
const std::string banner =
    "dinerpress v3.50\n\n"
    "   Restaurant database creation utility\n"
    "   accompanying Bramblow for the 3Com PalmPilot.\n\n";
// Also follows the help for /? and the file errors, but is absent after a refused switch, after
// input that ends at a prompt, and in the run started as DINERPRESS.EXE.
const std::string closing = "Done.  Choose 'Quit' from the 'File' menu to exit.\n";

using support::be16;

// The database a list of records must give: the guide's type and creator, the name
// followed by zeros.
std::string expected_database(const std::string& name, const std::vector<std::string>& records) {
  return support::palm_database({support::zeroed_name_field(name), "Data", "BrBw", records});
}

// `types` and `attributes` are bit sets, one bit a keyword: Cheap is 0x0002 and Card 0x0010, so
// "Cheap Card" gives 0x0012. The description goes in as it is, so a caller with one must add its
// closing NUL; without one the record ends right after the name's NUL.
std::string entry(unsigned types, unsigned attributes, const std::string& name,
                  const std::string& description = "") {
  return be16(types) + be16(attributes) + name + std::string(1, '\0') + description;
}

// `size` is that of the whole database, header included, so callers build the expected database
// first and pass its size.
std::string summary(int records, std::size_t size) {
  return "   " + std::to_string(records) + " Records written.\n   Database size " +
         std::to_string(size) + " bytes.\n";
}

struct ListCase {
  const char* what;
  std::string list;
  std::vector<std::string> records;
  std::string messages;  // printed between the banner and the summary
};

// An entry is a name line, a type line, an attribute line and any description lines, with ">>"
// between entries. Keywords are found in any case and inside longer words: "italian and MEXICAN"
// gives 0x0020 + 0x0100 = 0x0120, and "Thailand" counts as Thai, 0x0400. The final line feed of a
// description is dropped, while a blank line within it stays.
TEST(Dinerpress, ListsBecomeRecords) {
  // Built by count because a literal "\0" would convert to an empty string and add no byte.
  const std::string z(1, '\0');
  std::vector<ListCase> cases = {
      {"one entry without separators",
       "Luigi's\nItalian Pizza\nCheap Card\nGreat pasta\nOpen late\n",
       {entry(0x0020, 0x0012, "Luigi's", "Great pasta\nOpen late" + z)},
       ""},
      {"two entries",
       "A\nChinese\nNice\n>>\nB\nFrench\nOuts\nTerrace\n",
       {entry(0x0002, 0x0004, "A"), entry(0x0008, 0x0008, "B", "Terrace" + z)},
       ""},
      {"Italian and Mexican, Thailand",
       "Mix\nitalian and MEXICAN fusion\n\n>>\nSiam\nFood of Thailand\nfast\n",
       {entry(0x0120, 0, "Mix"), entry(0x0400, 0x0001, "Siam")},
       ""},
      {"Fastfood on the attribute line",
       "Quick\nSandwich\nFastfood only\n",
       {entry(0x0200, 0x0001, "Quick")},
       ""},
      {"comments, CR LF and a blank description line",
       "# list of 1998\r\n# second comment\r\nDiner\r\nAmerican\r\nCard\r\n\r\nlast line\r\n",
       {entry(0x0001, 0x0010, "Diner", "\nlast line" + z)},
       ""},
      {"entry without type, line counted from the top",
       "# comment\nGood\nThai\nNice\n>>\nNowhere Cafe\nno cuisine here\nCheap\n",
       {entry(0x0400, 0x0004, "Good"), entry(0, 0x0002, "Nowhere Cafe")},
       "Error on line 7: Entry Nowhere Cafe has no valid type keywords.\n"},
      {"trailing separator gives an empty record",
       "Solo\nIndian\nCheap\n>>\n",
       {entry(0x0010, 0x0002, "Solo"), ""},
       ""},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    support::write_file(dir.file("city.txt"), c.list);
    auto result =
        support::run_program(PROGRAM_DINERPRESS, {"city.txt", "city.pdb", "Springfield Eats"},
                             {.directory = dir.path()});
    std::string database = expected_database("Springfield Eats", c.records);
    EXPECT_EQ(result.exit_status, 0);
    // An empty record counts too: the list ending in ">>" reports 2 records for its one
    // restaurant.
    EXPECT_EQ(result.out, banner + c.messages +
                              summary(static_cast<int>(c.records.size()), database.size()) +
                              closing);
    EXPECT_EQ(support::read_file(dir.file("city.pdb")), database);
  }
}

// A first line starting with CUSTOM turns the first block into labels: 12 for types, 5 for
// attributes, then free lines. Their positions give the bits, so Deep Dish and Tacos make 0x0003,
// and Vegan with the fifth attribute label makes 0x0011. An entry writes a label's blank as "_":
// "deep_dish" matches, while "Deep Dish" under Plain does not and brings the error.
TEST(Dinerpress, CustomLabelsRenameTheKeywords) {
  support::TempDir dir;
  std::string list =
      "CUSTOM labels for this town\n"
      "Deep Dish\nTacos\nZq1\nZq2\nZq3\nZq4\nZq5\nZq6\nZq7\nZq8\nZq9\nAn Overly Long Label\n"
      "Vegan\nZr1\nZr2\nZr3\nLate Night Open\n"
      "free line one\nfree line two\n"
      ">>\n"
      "Pie Place\ndeep_dish and tacos\nlate_nig vegan\n"
      ">>\n"
      "Plain\nDeep Dish\nnothing\n";
  support::write_file(dir.file("labels.txt"), list);
  auto result =
      support::run_program(PROGRAM_DINERPRESS, {"labels.txt", "Labels"}, {.directory = dir.path()});
  const std::string z(1, '\0');
  // The labels travel as the first record: four zero bytes where an entry has its types and
  // attributes, a fixed title in place of the name, then the labels, each closed by a NUL.
  std::string labels = std::string(4, '\0') + "Custom Labels" + z + "Deep Dish" + z + "Tacos" + z;
  for (const char* label : {"Zq1", "Zq2", "Zq3", "Zq4", "Zq5", "Zq6", "Zq7", "Zq8", "Zq9"})
    labels += label + z;
  labels += "An Overly L" + std::string("o") + z;  // cut to 12 characters
  // Attribute labels are cut to 8 characters, so "Late Night Open" becomes "Late Nig", which is
  // also the form the entry has to use ("late_nig"). The free lines end in a NUL here, not in a
  // line feed as description lines do.
  labels += "Vegan" + z + "Zr1" + z + "Zr2" + z + "Zr3" + z + "Late Nig" + z + "free line one" + z +
            "free line two" + z;
  std::vector<std::string> records = {labels, entry(0x0003, 0x0011, "Pie Place"),
                                      entry(0, 0, "Plain")};
  std::string database = expected_database("Labels", records);
  EXPECT_EQ(support::read_file(dir.file("Labels.PDB")), database);
  EXPECT_EQ(result.out, banner + "Error on line 27: Entry Plain has no valid type keywords.\n" +
                            summary(3, database.size()) + closing);
}

// A line over the limit is read on as if the rest were a new line, which shifts the meaning of the
// lines after it. The limit is 198 characters in the first three lines of an entry and 1998 in the
// description.
TEST(Dinerpress, LongLinesArriveInPieces) {
  support::TempDir dir;
  std::string long_name(250, 'N');          // 198 + 52: the second piece is the type line
  std::string long_description(2100, 'd');  // 1998 + 102: two description lines
  std::string list = long_name + "\nChinese\n" + "Cheap\n" + long_description + "\n";
  support::write_file(dir.file("long.txt"), list);
  auto result =
      support::run_program(PROGRAM_DINERPRESS, {"long.txt", "long"}, {.directory = dir.path()});
  // Pieces: name = 198 N, type line = 52 N (no type), attribute line = "Chinese",
  // descriptions: "Cheap", 1998 d, 102 d.
  std::string description =
      "Cheap\n" + std::string(1998, 'd') + "\n" + std::string(102, 'd') + std::string(1, '\0');
  std::vector<std::string> records = {entry(0, 0, std::string(198, 'N'), description)};
  std::string database = expected_database("long", records);
  EXPECT_EQ(support::read_file(dir.file("long.PDB")), database);
  EXPECT_EQ(result.out, banner + "Error on line 2: Entry " + std::string(198, 'N') +
                            " has no valid type keywords.\n" + summary(1, database.size()) +
                            closing);
}

TEST(Dinerpress, LinesOfTheMostCharactersArriveWhole) {
  support::TempDir dir;
  // A 198-character name and a 1998-character description line fit, line feed and all;
  // a tab at the end of the name is dropped from the record but shown in the message.
  std::string name(197, 'N');
  // 197 letters and the tab make exactly 198 characters. Were the limit one lower, the rest would
  // become the type line and "no cuisine" the attribute line, and Cheap would no longer set
  // 0x0002.
  std::string list = name + "\t\nno cuisine\nCheap\n" + std::string(1998, 'd') + "\nend\n";
  support::write_file(dir.file("full.txt"), list);
  auto result =
      support::run_program(PROGRAM_DINERPRESS, {"full.txt", "full"}, {.directory = dir.path()});
  std::string description = std::string(1998, 'd') + "\nend" + std::string(1, '\0');
  std::string database = expected_database("full", {entry(0, 0x0002, name, description)});
  EXPECT_EQ(support::read_file(dir.file("full.PDB")), database);
  EXPECT_EQ(result.out, banner + "Error on line 2: Entry " + name +
                            "\t has no valid type keywords.\n" + summary(1, database.size()) +
                            closing);
}

TEST(Dinerpress, NamesAndOutputFiles) {
  struct NameCase {
    std::vector<std::string> arguments;
    std::string file, name;
  };
  // ".PDB" is added unless the output name already ends so in any case; a bare ".pdb" counts as a
  // name without an ending. Without a third argument the database name is the output argument as
  // typed, ending included. A third argument replaces it and is cut to 29 characters, here from
  // 32.
  std::vector<NameCase> cases = {
      {{"in.txt", "Chicago"}, "Chicago.PDB", "Chicago"},
      {{"in.txt", "guide.PdB"}, "guide.PdB", "guide.PdB"},
      {{"in.txt", ".pdb"}, ".pdb.PDB", ".pdb"},
      {{"in.txt", "out", "A Name Of Thirty Two Characters!"},
       "out.PDB",
       "A Name Of Thirty Two Characte"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.file);
    support::TempDir dir;
    support::write_file(dir.file("in.txt"), "X\nOther\nNice\n");
    auto result = support::run_program(PROGRAM_DINERPRESS, c.arguments, {.directory = dir.path()});
    EXPECT_EQ(support::read_file(dir.file(c.file)),
              expected_database(c.name, {entry(0x0800, 0x0004, "X")}));
  }
}

TEST(Dinerpress, PromptsHelpAndFailures) {
  support::TempDir dir;
  support::write_file(dir.file("City.TXT"), "X\nOther\nNice\n");
  const std::string questions =
      "Enter Name of Source text file (e.g. City.TXT)-> "
      "\nEnter Database name appearing on Pilot (e.g. Chicago) -> ";

  // One argument is too few, so the program ignores it and asks for both names. Unlike on the
  // command line, the ending typed at the prompt is left out of the database name: "Boston.pdb"
  // gives the file Boston.PDB and the name "Boston".
  auto prompted =
      support::run_program(PROGRAM_DINERPRESS, {"ignored"},
                           {.directory = dir.path(), .input = "City.TXT\nBoston.pdb\n"});
  std::string database = expected_database("Boston", {entry(0x0800, 0x0004, "X")});
  EXPECT_EQ(support::read_file(dir.file("Boston.PDB")), database);
  EXPECT_EQ(prompted.out, banner + questions + summary(1, database.size()) + closing);

  // An answer is a text and ends at a NUL byte.
  auto with_nul = support::run_program(
      PROGRAM_DINERPRESS, {},
      {.directory = dir.path(), .input = std::string("City.TXT\nBos\0ton\n", 17)});
  // The explicit length 17 above (9 for the first answer with its line feed, 8 for the second)
  // carries the NUL into the input; without it the string would stop at "Bos" and the test would
  // prove nothing about the rest.
  std::string short_name = expected_database("Bos", {entry(0x0800, 0x0004, "X")});
  EXPECT_EQ(support::read_file(dir.file("Bos.PDB")), short_name);
  EXPECT_EQ(with_nul.out, banner + questions + summary(1, short_name.size()) + closing);

  auto help = support::run_program(PROGRAM_DINERPRESS, {"/?"}, {.directory = dir.path()});
  EXPECT_EQ(
      help.out,
      banner +
          "   Usage: dinerpress <input text file> <output database name> [<palm file name>]\n" +
          closing);

  // A bare "?" asks for help as well. Under this program name the closing line about the menu is
  // left out.
  auto as_exe = support::run_program(PROGRAM_DINERPRESS, {"?"},
                                     {.directory = dir.path(), .argv0 = "DINERPRESS.EXE"});
  EXPECT_EQ(as_exe.out, banner +
                            "   Usage: dinerpress <input text file> "
                            "<output database name> [<palm file name>]\n");
  EXPECT_EQ(as_exe.exit_status, 0);

  // A word beginning with "-" is no file name: it is named, with the switch it is near.
  const std::string usage =
      "   Usage: dinerpress <input text file> <output database name> [<palm file name>]\n";
  struct Slip {
    std::vector<std::string> arguments;
    std::string said;
  };
  // Two of these command lines also name a good list and an output, so the check after the loop
  // shows that a bad switch stops the run before anything is written. Status 2 sets a refused
  // switch apart from the failures that exit with 1.
  for (const Slip& slip : std::vector<Slip>{
           {{"City.TXT", "Out", "-x"},
            "dinerpress: unknown switch -x (the switches are /r first, /? alone)\n"},
           {{"--hepl"},
            "dinerpress: unknown switch --hepl; did you mean --help? (the switches are /r first, "
            "/? alone)\n"},
           {{"City.TXT", "Out", "-r"},
            "dinerpress: unknown switch -r (the switches are /r first, /? alone)\n"}}) {
    auto refused =
        support::run_program(PROGRAM_DINERPRESS, slip.arguments, {.directory = dir.path()});
    EXPECT_EQ(refused.exit_status, 2) << slip.said;
    EXPECT_EQ(refused.out, banner + slip.said + usage);
  }
  EXPECT_FALSE(support::exists(dir.file("Out.PDB")));
}

// Every failure is a non-zero exit and leaves an existing guide byte for byte
// as it was.
TEST(Dinerpress, FaultsLeaveTheGuideAsItWas) {
  const std::string questions =
      "Enter Name of Source text file (e.g. City.TXT)-> "
      "\nEnter Database name appearing on Pilot (e.g. Chicago) -> ";
  const std::string& no_answer = support::no_answer_message;
  std::string big = "X\nOther\nNice\n>>\nBig Diner\nOther\nNice\n";
  for (int i = 0; i < 40; ++i) big += std::string(1900, 'd') + "\n";
  struct Case {
    const char* fault;
    std::vector<std::string> arguments;
    std::string input, out;
  };
  // The first question ends where the line feed opening the second one stands, so cutting
  // `questions` there gives the output of a run that got no answer at all.
  for (const Case& c : std::vector<Case>{
           {"no list",
            {"nothere.txt", "Out"},
            "",
            banner + "Can't read file nothere.txt\n" + closing},
           // A folder opens as a file but cannot be read.
           {"list is a folder",
            {"folder", "Out"},
            "",
            banner + "Can't read file folder\n" + closing},
           {"no output folder",
            {"City.TXT", "no/such/Out"},
            "",
            banner + "Can't write file no/such/Out.PDB\n" + closing},
           {"output is a folder",
            {"City.TXT", "folder.pdb"},
            "",
            banner + "Can't write file folder.pdb\n" + closing},
           {"record too large",
            {"big.txt", "Out"},
            "",
            banner +
                "Error on line 5: Entry Big Diner is too large (76054 bytes, "
                "at most 65000).\n" +
                closing},
           {"input ends at the first prompt",
            {},
            "",
            banner + questions.substr(0, questions.find('\n')) + no_answer},
           {"input ends at the name", {}, "City.TXT\n", banner + questions + no_answer},
       }) {
    SCOPED_TRACE(c.fault);
    support::TempDir dir;
    support::write_file(dir.file("City.TXT"), "X\nOther\nNice\n");
    support::write_file(dir.file("big.txt"), big);
    support::write_file(dir.file("Out.PDB"), "the old guide");
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_directory(dir.file("folder.pdb"));
    auto result = support::run_program(PROGRAM_DINERPRESS, c.arguments,
                                       {.directory = dir.path(), .input = c.input});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(support::read_file(dir.file("Out.PDB")), "the old guide");
    // The exact listing also catches a partial or temporary file left by a failed run. Capitals
    // sort before small letters here.
    EXPECT_EQ(support::names_in(dir.path()),
              (std::vector<std::string>{"City.TXT", "Out.PDB", "big.txt", "folder", "folder.pdb"}));
  }
}

// The list holds over 80000 bytes of descriptions, meant to overrun the small disk during the
// write. Only the old guide may be on that disk afterwards, so the list itself lives in an
// ordinary temporary folder. Without the rights to mount a disk the test is skipped.
TEST(Dinerpress, FullDiskKeepsTheOldGuide) {
  support::SmallDisk disk(32);
  if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs needs root";
  support::TempDir dir;
  std::string list;
  for (int i = 0; i < 200; ++i)
    list += "Diner " + std::to_string(i) + "\nOther\nNice\n" + std::string(400, 'd') + "\n>>\n";
  support::write_file(dir.file("in.txt"), list);
  support::write_file(disk.file("Out.PDB"), "the old guide");
  auto result = support::run_program(PROGRAM_DINERPRESS, {dir.file("in.txt"), "Out"},
                                     {.directory = disk.path()});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, banner + "Can't write file Out.PDB\n" + closing);
  EXPECT_EQ(support::read_file(disk.file("Out.PDB")), "the old guide");
  EXPECT_EQ(support::names_in(disk.path()), std::vector<std::string>{"Out.PDB"});
}

}  // namespace
