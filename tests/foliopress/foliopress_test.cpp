// End-to-end runs of foliopress: the stock-quotes folio template and the CSV table script
// compile into the records their layout gives, whole databases and whole console output,
// the command line, prompts, directives, the version switch, image import and failures.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/container.h"
#include "platform/textfile.h"
#include "tests/foliopress/folio_database.h"
#include "tests/support/builder_prompts.h"
#include "tests/support/damage.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using foliotest::default_object;
using foliotest::expect_record;
using foliotest::read_database;
using foliotest::read_record;
using foliotest::Record;

const std::string banner =
    "foliopress v3.00\n"
    "   Folio creation utility for Skerrit documents,\n"
    "   accompanying Skerrit for the 3Com Palm Computing Platform.\n\n";
// Ends successful runs and those that fail on a file. It is absent after an unknown switch, after
// input that ends at a prompt, and when help is asked under the name FOLIOPRESS.EXE.
const std::string closing = "Done.  Choose 'Quit' from the 'File' menu to exit.\n";

// Reads from the source tree, so the result doesn't depend on the folder the tests run in. Callers
// convert the text to CR LF before they hand it to the program.
std::string fixture(const std::string& name) {
  return support::read_file(std::string(KIT_SOURCE_DIR) + "/tests/foliopress/fixtures/" + name);
}

// Relative names in the arguments resolve inside dir, since it is the working directory. The input
// text answers the prompts, and argv0 is there for the help test, which starts the program under
// other names.
support::RunResult run(const support::TempDir& dir, const std::vector<std::string>& arguments,
                       const std::string& input = "", const std::string& argv0 = "") {
  support::RunOptions options;
  options.directory = dir.path();
  options.input = input;
  options.argv0 = argv0;
  return support::run_program(PROGRAM_FOLIOPRESS, arguments, options);
}

constexpr std::uint32_t bit(int n) { return 1u << n; }

// Tab block and count for a TABS line.
void set_tabs(Record& r, std::vector<std::int16_t> stops) {
  // The count is the number of stops on the line, not the 64 of a default object.
  r.tab_count = static_cast<int>(stops.size());
  // With the 64 steps gone the header shrinks from 238 to 110 bytes, so this line and the clear
  // below belong together.
  r.header_length = 110;
  r.tab_steps.clear();
  std::int16_t before = 0;
  for (int i = 0; i < 8; ++i) {
    // The block holds distances between stops, and -1 stands in for a stop that isn't there. The
    // first free slot therefore gets -1 minus the last stop, and the slots after it get -1 - (-1)
    // = 0. Stops 20, 40 and 60 give 20, 20, 20, -61, 0, 0, 0, 0. With eight stops or more no slot
    // is left for the end mark.
    std::int16_t stop = i < static_cast<int>(stops.size()) ? stops[i] : -1;
    r.tab_block[i] = static_cast<std::int16_t>(stop - before);
    before = stop;
  }
}

TEST(FoliopressTemplates, StockQuotesFolio) {
  support::TempDir dir;
  support::write_file(dir.file("foolout.tmp"), platform::to_text_mode(fixture("stock_quotes.txt")));
  support::RunResult result = run(dir, {"foolout.tmp", "quotes.pdb", "Stock Quotes"});
  EXPECT_EQ(result.exit_status, 0);
  // The number before each object is also the index of its record, and the four figures are x, y,
  // w and h, so these lines can be checked against the records below.
  EXPECT_EQ(result.out, banner +
                            "0) Object Type LABEL at (1,1,150,130)\n"
                            "1) Object Type POPWINDOW at (10,25,140,121)\n"
                            "2) Object Type WINDOW at (2,127,156,25)\n"
                            "3) Object Type WINDOW at (2,15,156,109)\n" +
                            closing);
  foliotest::Database db = read_database(support::read_file(dir.file("quotes.pdb")));
  ASSERT_TRUE(db.valid);
  EXPECT_EQ(db.name, "Stock Quotes");
  EXPECT_EQ(db.type, "Info");
  EXPECT_EQ(db.creator, "SkRt");
  ASSERT_EQ(db.records.size(), 4u);

  Record title = default_object(7);
  // The title is the one object of this folio that departs from the default id_flag of 0xFFFF.
  title.id_flag = 0;
  title.x = 1, title.y = 1;
  title.font = 1;
  title.style = bit(0);
  title.strings = {" Stock Quotes "};
  expect_record(read_record(db.records[0]), title, "title label");

  Record credits = default_object(3);
  // bx, by, bw and bh place the button that opens the window, while x, y, w and h below are the
  // window itself.
  credits.bx = 127, credits.by = 1, credits.bw = 15, credits.bh = 11;
  credits.button_text = "?";
  credits.x = 10, credits.y = 25, credits.w = 140, credits.h = 121;
  credits.style = bit(9);
  credits.tab_block.fill(0);  // POPWINDOW takes TABS: eight steps of 0
  // Lines inside a string are parted by a carriage return alone, although the script file has CR
  // LF ends.
  credits.strings = {
      " \r<$FONT=1>Stock Quotes</$FONT>\r \rCreated with Corvale \r"
      "Quotes fetched and laid out\rfor reading on the handheld.\r \r"
      "www.quorvane.example"};
  expect_record(read_record(db.records[1]), credits, "credits pop-up window");

  Record footer = default_object(2);
  footer.x = 2, footer.y = 127, footer.w = 156, footer.h = 25;
  footer.style = bit(3) | bit(9);
  // Like the pop-up, a window without a TABS line has zeros in the block where other kinds keep
  // -1, but its count stays 64 and its header 238 bytes long.
  footer.tab_block.fill(0);
  footer.strings = {"quotes.example.com\rQuotes and Information."};
  expect_record(read_record(db.records[2]), footer, "footer window");

  Record table = default_object(2);
  table.x = 2, table.y = 15, table.w = 156, table.h = 109;
  table.style = bit(2) | bit(1) | bit(9) | bit(18) | bit(23);
  set_tabs(table, {37, 82, 127, 172, 217, 262, 327});
  // Checks the helper against written-out figures, so that a slip in set_tabs isn't mistaken for a
  // fault of the program. 82 - 37 gives 45, 327 - 262 gives 65, and the end mark is -1 - 327 =
  // -328.
  EXPECT_EQ(table.tab_block, (std::array<std::int16_t, 8>{37, 45, 45, 45, 45, 45, 65, -328}));
  table.strings = {
      "<$font=1>TICKER</$font>\t<$font=1>TIME</$font>\t<$font=1>PRICE $</$font>\t"
      "<$font=1>CHG. $</$font>\t<$font=1>CHG. %</$font>\t<$font=1>VOLUME</$font>\r"
      "MSFT\t4:00pm\t27.87\t+0.12\t+0.43%\t40,123,456\r"
      "IBM\t4:01pm\t81.20\t-0.35\t-0.43%\t5,432,100\r"
      "Unknown: XYZ"};
  expect_record(read_record(db.records[3]), table, "quotes table window");
}

TEST(FoliopressTemplates, CsvTableScript) {
  support::TempDir dir;
  support::write_file(dir.file("csvout.tmp"), platform::to_text_mode(fixture("csv_table.txt")));
  support::RunResult result = run(dir, {"csvout.tmp", "parts.pdb", "Parts List"});
  // The warning comes before the line of the object it belongs to, and it doesn't stop the build:
  // the POPEDIT is still written as record 4, and the window after it follows.
  EXPECT_EQ(result.out,
            banner +
                "0) Text Resource\n"
                "1) Object Type LABEL at (1,1,150,130)\n"
                "2) Object Type POPWINDOW at (10,25,140,121)\n"
                "3) Object Type WINDOW at (1,148,138,13)\n"
                "   Warning (Line 55):  Style Tag REGISTER not supported by object POPEDIT\n"
                "4) Object Type POPEDIT at (10,10,140,141)\n"
                "5) Object Type WINDOW at (1,15,158,128)\n" +
                closing);
  foliotest::Database db = read_database(support::read_file(dir.file("parts.pdb")));
  ASSERT_TRUE(db.valid);
  EXPECT_EQ(db.name, "Parts List");
  ASSERT_EQ(db.records.size(), 6u);

  // Of this expected record just the strings are compared; tag, length, version and kind are
  // checked against literals below.
  Record table;
  table.tag = "TRES";
  table.header_length = 4;
  table.version = 4;
  table.kind = 12;
  table.strings = {
      " \t<$FONT=1>A</$FONT>\t<$FONT=1>B</$FONT>\r"
      "<$FONT=1>1</$FONT>\tbolt\t12\r<$FONT=1>2</$FONT>\tnut\t7"};
  Record resource = read_record(db.records[0]);
  EXPECT_EQ(resource.tag, "TRES");
  EXPECT_EQ(resource.header_length, 4u);
  EXPECT_EQ(resource.version, 4);
  EXPECT_EQ(resource.kind, 12);
  EXPECT_EQ(resource.strings, table.strings);
  // A single offset of 0 means that the whole table, rows and columns together, is one string at
  // the start of the text.
  EXPECT_EQ(resource.offsets, std::vector<std::uint16_t>{0});

  Record label = default_object(7);
  label.x = 1, label.y = 1, label.font = 1, label.style = bit(0);
  label.strings = {" Parts List "};
  expect_record(read_record(db.records[1]), label, "title label");

  Record help = default_object(3);
  help.bx = 128, help.by = 1, help.bw = 15, help.bh = 11, help.button_text = "?";
  help.x = 10, help.y = 25, help.w = 140, help.h = 121, help.style = bit(9);
  help.tab_block.fill(0);
  help.strings = {
      " \r<$FONT=1>Parts List</$FONT>\rcreated using Corvale\r"
      "Each row of the table is a line,\reach cell a column.\rWidths follow the cells.\r"
      " \r<$UNDERLINED>Buttons:</$UNDERLINED>\rVScroll: Page Up/Down\rHScroll: Addr/ToDo \r"
      " \rTap 'Edit' button to modify raw table data.  Use TAB stroke to separate "
      "columns, RETURN for next row."};
  expect_record(read_record(db.records[2]), help, "help pop-up window");

  Record scroll = default_object(2);
  scroll.x = 1, scroll.y = 148, scroll.w = 138, scroll.h = 13, scroll.style = bit(3);
  scroll.tab_block.fill(0);
  scroll.strings = {"Scroll: Up/Down/Addr/ToDo "};
  expect_record(read_record(db.records[3]), scroll, "scroll hint window");

  // The block is left at the -1 values of default_object here: the zeros that windows and pop-up
  // windows get don't apply to this kind.
  Record edit = default_object(13);
  edit.bx = 138, edit.by = 147, edit.bw = 21, edit.bh = 12, edit.button_text = "Edit";
  edit.x = 10, edit.y = 10, edit.w = 140, edit.h = 141, edit.style = bit(7);
  // This object and the table window both store the three characters !@0 as their string; the
  // table text itself is found in record 0 alone.
  edit.strings = {"!@0"};
  expect_record(read_record(db.records[4]), edit, "edit pop-up");

  Record window = default_object(2);
  window.x = 1, window.y = 15, window.w = 158, window.h = 128;
  window.style = bit(18) | bit(22) | bit(24) | bit(1) | bit(2) | bit(12);
  // Three stops make the block 20, 20, 20, -61 and four zeros, with a 110-byte header and no
  // steps.
  set_tabs(window, {20, 40, 60});  // the second TABS line replaces the first
  window.strings = {"!@0"};
  expect_record(read_record(db.records[5]), window, "table window");
}

TEST(FoliopressDatabase, WholeFileBytes) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), "TRES t\r\n TEXT \"ab\"\r\nGRAFFITI\r\n X 1\r\n Y 2\r\n");
  run(dir, {"s.txt", "s.pdb", "Small"});
  std::string graffiti_text("\x54\x4F\x46\x46\x00\x00\x00\x00\x54\x44\x41\x54\x00\x00\x00\x00", 16);
  // The lengths are passed explicitly because the literals hold NUL bytes, at which a plain
  // conversion would stop. The literal is split before "ab" because a and b are hex digits and
  // would otherwise be read as part of \x04. The pieces add up to 12 + 22 = 34 bytes, the size of
  // the first record.
  std::string tres =
      std::string("TRES\0\0\0\x04\x04\0\0\x0C", 12) + std::string(
                                                          "TOFF\0\0\0\x02\0\0TDAT\0\0\0\x04"
                                                          "ab\0\0",
                                                          22);
  // The name field is 6 + 18 + 8 = 32 bytes: the name with its NUL, then 0xFF filler, then zeros.
  // The three dates share one fixed value, so the output doesn't depend on the clock. The first
  // record starts at 0x60, which is 78 header bytes, two entries of 8 and the 2 gap bytes; the
  // second starts 34 bytes later, at 0x82.
  std::string expected = std::string("Small\0", 6) + std::string(18, '\xFF') +
                         std::string(8, '\0') +
                         std::string(
                             "\x00\x08\x00\x00\x33\xB8\xBD\xA5\x33\xB8\xBD\xA5\x33\xB8\xBD\xA5"
                             "\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00",
                             28) +
                         "InfoSkRt" + std::string(8, '\0') + std::string("\x00\x02", 2) +
                         std::string("\x00\x00\x00\x60\0\0\0\0", 8) +
                         std::string("\x00\x00\x00\x82\0\0\0\0", 8) + std::string(2, '\0') + tres;
  std::string bytes = support::read_file(dir.file("s.pdb"));
  // Must stop the test here: the substr calls below would throw if the file were shorter than the
  // expected part.
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  std::string graffiti = bytes.substr(expected.size());
  // Eight bytes for tag and length, the full 238-byte header, and 16 bytes for two chunks without
  // data, since this object has no text.
  EXPECT_EQ(graffiti.size(), 8u + 238 + 16);
  EXPECT_EQ(graffiti.substr(0, 14), std::string("IHDR\0\0\0\xEE\x04\0\0\x11\xFF\xFF", 14));
  EXPECT_EQ(graffiti.substr(graffiti.size() - 16), graffiti_text);
  // Besides the script just the database may remain, so a leftover working file would fail the
  // test.
  EXPECT_EQ(support::names_in(dir.path()), (std::vector<std::string>{"s.pdb", "s.txt"}));
}

// An output name on the command line gets a lower-case .pdb in place of its own ending, while a
// database name derived from it stays as typed: Out.PDB makes the file Out.pdb with the name
// Out.PDB. A bare .pdb isn't taken as an ending and becomes .pdb.pdb. /v0 and a -v without a
// number keep version 4 and print nothing. A name of 40 characters is cut to 31, which leaves room
// for the NUL in the 32-byte field.
TEST(FoliopressCommandLine, NamesOutputsAndVersions) {
  struct Case {
    std::vector<std::string> arguments;
    std::string file;
    std::string name;
    int version;
    std::string said;  // what comes between the banner and the progress line
  };
  const std::vector<Case> cases = {
      {{"s.txt", "Out.PDB"}, "Out.pdb", "Out.PDB", 4, ""},
      {{"s.txt", "out.pdb", "Folio Name"}, "out.pdb", "Folio Name", 4, ""},
      {{"s.txt", ".pdb", "-x"}, ".pdb.pdb", ".pdb", 4, ""},
      {{"s.txt", "out", "Name", "/v5"},
       "out.pdb",
       "Name",
       5,
       "Setting format version number to 5.\n"},
      {{"s.txt", "out", "-v7"}, "out.pdb", "out", 7, "Setting format version number to 7.\n"},
      {{"s.txt", "out", "Name", "/v0"}, "out.pdb", "Name", 4, ""},
      {{"s.txt", "out", "Name", "-v"}, "out.pdb", "Name", 4, ""},
      {{"s.txt", "out", "/v9"}, "out.pdb", "out", 9, "Setting format version number to 9.\n"},
      {{"s.txt", "out", std::string(40, 'n')}, "out.pdb", std::string(31, 'n'), 4, ""},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, because several cases write the same out.pdb and a file from
    // an earlier one could hide a failure.
    support::TempDir dir;
    support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
    support::RunResult result = run(dir, c.arguments);
    SCOPED_TRACE(c.arguments[1]);
    EXPECT_EQ(result.out, banner + c.said + "0) Object Type GRAFFITI at (1,1,150,130)\n" + closing);
    foliotest::Database db = read_database(support::read_file(dir.file(c.file)));
    ASSERT_TRUE(db.valid);
    EXPECT_EQ(db.name, c.name);
    ASSERT_EQ(db.records.size(), 1u);
    EXPECT_EQ(read_record(db.records[0]).version, c.version);
  }
}

// Help is chosen by a first argument that is or ends in a question mark, or by -h or -help. It
// wins over the output name that follows, hence the check that no out.pdb appears. Under the name
// FOLIOPRESS.EXE the closing line is left out; a name that is nothing but .exe keeps it.
TEST(FoliopressCommandLine, HelpAndTheExeName) {
  const std::string usage =
      "   Usage: foliopress <input text file> <output .pdb file> [<pilot database name> "
      "[<input image .pdb file>]] [/v<version>]\n";
  support::TempDir dir;
  for (const char* first : {"?", "a?", "-h", "-help"}) {
    EXPECT_EQ(run(dir, {first, "out"}).out, banner + usage + closing) << first;
  }
  EXPECT_EQ(run(dir, {"?"}, "", "FOLIOPRESS.EXE").out, banner + usage);
  EXPECT_EQ(run(dir, {"?"}, "", ".exe").out, banner + usage + closing);
  EXPECT_FALSE(support::exists(dir.file("out.pdb")));
}

// In these cases the fault is in the fourth place, after the name; a -x in the third place is
// accepted in the test of names above. A path that starts with a slash is taken for a switch there
// as well. The run ends with status 2, where the file failures below give 1, and prints the usage
// without the closing line.
TEST(FoliopressCommandLine, UnknownSwitchIsNamed) {
  const std::string usage =
      "   Usage: foliopress <input text file> <output .pdb file> [<pilot database name> "
      "[<input image .pdb file>]] [/v<version>]\n";
  const std::string switches = " (the switches are /r first, /v<version> last)\n";
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  for (const Case& c : std::vector<Case>{
           {{"s.txt", "out", "-n", "-x"}, "foliopress: unknown switch -x" + switches},
           {{"s.txt", "out", "Name", "/tmp/image.pdb"},
            "foliopress: unknown switch /tmp/image.pdb" + switches},
           {{"s.txt", "out", "Name", "--verison"},
            "foliopress: unknown switch --verison; did you mean --version?" + switches}}) {
    support::RunResult result = run(dir, c.arguments);
    EXPECT_EQ(result.exit_status, 2) << c.said;
    EXPECT_EQ(result.out, banner + c.said + usage);
  }
  EXPECT_FALSE(support::exists(dir.file("out.pdb")));
}

TEST(FoliopressPrompts, AllFourWithoutArguments) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
  // The first answer ends in CR LF and the others in a line feed, and both ends have to be
  // stripped for the names to work. The empty fourth answer means that no image database is
  // imported.
  support::RunResult result = run(dir, {}, "s.txt\r\nasked\nAsked Name\n\n");
  EXPECT_EQ(result.out, banner +
                            "Enter Name of Source text file (e.g. DataRef.TXT) -> "
                            "Enter Name .PDB file to create (e.g. DataRef.PDB) -> "
                            "\nEnter Database name appearing on Pilot (up to 30 chars)-> "
                            "\nEnter Name of Ochrel .PDB file to import (optional)-> "
                            "0) Object Type GRAFFITI at (1,1,150,130)\n" +
                            closing);
  EXPECT_EQ(read_database(support::read_file(dir.file("asked.pdb"))).name, "Asked Name");
}

// An image database of three records "r0", "r1", "r2" (different sizes).
void write_image_database(const std::string& path) {
  formats::Image image;
  // ASSERT_TRUE returns from this helper alone, not from the test that called it, so after a
  // failure here the test goes on without the image file.
  ASSERT_TRUE(formats::pdb_create_image(image, "Pictures", "Ochr", "Imag"));
  ASSERT_TRUE(formats::pdb_image_add_records(image, {"r0", "r1-", "r2--"}));
  support::write_file(path, image.bytes);
}

// The directives answer what would otherwise be prompted for, so no prompt text is expected. The
// later OUTFILE replaces the earlier one, the word after the quoted name has no effect, and the
// lower-case outname shows that keywords ignore case. Unlike a name from the command line, the
// file name keeps its .PDB as written.
TEST(FoliopressPrompts, DirectivesWithOneArgument) {
  support::TempDir dir;
  support::TempDir elsewhere;
  write_image_database(elsewhere.file("pics.pdb"));
  support::write_file(dir.file("s.txt"),
                      "OUTFILE first\n"
                      "OUTFILE \"my folio.PDB\" ignored\n"
                      "outname \"Named In Script\"\n"
                      "PNTFILE " +
                          elsewhere.file("pics.pdb") +
                          "\n"
                          "GRAFFITI\nX 1\nY 1\n");
  support::RunResult result = run(dir, {"s.txt"});
  // The message about the images has no line end, so the closing text follows on the same line.
  EXPECT_EQ(result.out, banner + "0) Object Type GRAFFITI at (1,1,150,130)\n" +
                            "Adding image database (3 records)" + closing);
  foliotest::Database db = read_database(support::read_file(dir.file("my folio.PDB")));
  ASSERT_TRUE(db.valid);
  EXPECT_EQ(db.name, "Named In Script");
  // The image records come after the folio's own and in reverse order. The first element is
  // compared with itself, so this line checks the count and the images, not the folio record.
  EXPECT_EQ(db.records, (std::vector<std::string>{db.records[0], "r2--", "r1-", "r0"}));
}

// The image database isn't asked for once an argument is given; that question belongs to the run
// without arguments.
TEST(FoliopressPrompts, OneArgumentAsksForOutputAndNameOnly) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
  support::RunResult result = run(dir, {"s.txt"}, "o\nN\n");
  EXPECT_EQ(result.out, banner +
                            "Enter Name .PDB file to create (e.g. DataRef.PDB) -> "
                            "\nEnter Database name appearing on Pilot (up to 30 chars)-> "
                            "0) Object Type GRAFFITI at (1,1,150,130)\n" +
                            closing);
  EXPECT_TRUE(support::exists(dir.file("o.pdb")));
}

// Every failure is a non-zero exit and leaves an existing target byte for byte
// as it was.
TEST(FoliopressFailures, FaultsLeaveTheTargetAsItWas) {
  const std::string object = "0) Object Type GRAFFITI at (1,1,150,130)\n";
  const std::string& no_answer = support::no_answer_message;
  struct Case {
    const char* fault;
    std::vector<std::string> arguments;
    std::string input, out;
  };
  // The expected texts show the order of work. The script is read first, then the target is tried
  // before any object is compiled, so those failures print no object line. The image database is
  // opened after the objects, so its message follows theirs. When input ends at a prompt, the
  // output stops there without the closing line.
  for (const Case& c : std::vector<Case>{
           {"no script",
            {"missing.txt", "i.pdb", "E"},
            "",
            banner + "Can't read text file missing.txt.\n" + closing},
           {"no folder",
            {"s.txt", "no/such/x.pdb", "E"},
            "",
            banner + "Can't create database no/such/x.pdb.\n" + closing},
           {"target is a folder",
            {"s.txt", "folder.pdb", "E"},
            "",
            banner + "Can't create database folder.pdb.\n" + closing},
           {"no image database",
            {"s.txt", "i.pdb", "E", "nope.pdb"},
            "",
            banner + object + "Can't open image database nope.pdb.\n" + closing},
           {"input ends at the first prompt",
            {},
            "",
            banner + "Enter Name of Source text file (e.g. DataRef.TXT) -> " + no_answer},
           {"input ends at the name",
            {"s.txt"},
            "i\n",
            banner +
                "Enter Name .PDB file to create (e.g. DataRef.PDB) -> "
                "\nEnter Database name appearing on Pilot (up to 30 chars)-> " +
                no_answer},
       }) {
    SCOPED_TRACE(c.fault);
    support::TempDir dir;
    support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
    // Old content in the target makes even a truncated file visible. In the cases that aim at
    // another path, it shows that nothing strays into this one.
    support::write_file(dir.file("i.pdb"), "the old folio");
    std::filesystem::create_directory(dir.file("folder.pdb"));
    support::RunResult result = run(dir, c.arguments, c.input);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(support::read_file(dir.file("i.pdb")), "the old folio");
    EXPECT_EQ(support::names_in(dir.path()),
              (std::vector<std::string>{"folder.pdb", "i.pdb", "s.txt"}));
  }
}

TEST(FoliopressFailures, ImageDatabaseRecordsFollowTheFolio) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
  write_image_database(dir.file("pics.pdb"));
  // The -n fills the place of the database name, so that the image database can be given as the
  // fourth argument.
  support::RunResult image = run(dir, {"s.txt", "i.pdb", "-n", "pics.pdb"});
  EXPECT_EQ(image.exit_status, 0);
  EXPECT_EQ(image.out, banner + "0) Object Type GRAFFITI at (1,1,150,130)\n" +
                           "Adding image database (3 records)" + closing);
  // One GRAFFITI record plus the three image records.
  EXPECT_EQ(read_database(support::read_file(dir.file("i.pdb"))).records.size(), 4u);
  EXPECT_EQ(support::names_in(dir.path()),
            (std::vector<std::string>{"i.pdb", "pics.pdb", "s.txt"}));
}

// The target may hold either its old bytes or the complete new file, so no delay has to hit a
// particular moment and a fast or slow machine doesn't matter. The comparison with an undisturbed
// run works because both runs use the same script and database name and the dates in the file are
// fixed.
TEST(FoliopressFailures, KilledBuildLeavesTheOldOrTheWholeNewDatabase) {
  support::TempDir dir;
  std::string script;
  // Thousands of objects make the run long enough for a kill to land while it is still at work.
  for (int i = 0; i < 30000; ++i)
    script += "WINDOW\nX 1\nY 2\nW 3\nH 4\nTEXT \"text " + std::to_string(i) + "\"\n";
  support::write_file(dir.file("s.txt"), script);
  ASSERT_EQ(run(dir, {"s.txt", "whole.pdb", "Big"}).exit_status, 0);
  std::string whole = support::read_file(dir.file("whole.pdb"));
  // The reference file has to go, because the folder listing in the loop allows just the target
  // and the script.
  std::remove(dir.file("whole.pdb").c_str());
  for (int delay_ms : {20, 200, 800}) {
    // Put back for each delay, since an earlier round may have finished and left the new database.
    support::write_file(dir.file("big.pdb"), "the old folio");
    support::run_and_kill(PROGRAM_FOLIOPRESS, {"s.txt", "big.pdb", "Big"}, dir.path(), delay_ms);
    std::string after = support::read_file(dir.file("big.pdb"));
    EXPECT_TRUE(after == "the old folio" || after == whole) << "killed after " << delay_ms << " ms";
    EXPECT_EQ(support::names_in(dir.path()), (std::vector<std::string>{"big.pdb", "s.txt"}));
  }
}

TEST(FoliopressFailures, GarbageImageDatabase) {
  support::TempDir dir;
  support::write_file(dir.file("s.txt"), "GRAFFITI\nX 1\nY 1\n");
  std::string junk(78, '\x7F');  // count 32639, every entry outside the file
  support::write_file(dir.file("junk.pdb"), junk + std::string(40, '\xEE'));
  support::RunResult result = run(dir, {"s.txt", "i.pdb", "E", "junk.pdb"});
  // The count in the message is the one from the damaged header, not the number of records copied:
  // the folio ends up with just its own record. The run still goes through to the closing line.
  EXPECT_EQ(result.out, banner + "0) Object Type GRAFFITI at (1,1,150,130)\n" +
                            "Adding image database (32639 records)" + closing);
  EXPECT_EQ(read_database(support::read_file(dir.file("i.pdb"))).records.size(), 1u);
  // Four bytes can't hold a header, so this file is reported like one that can't be opened,
  // whereas the junk file above is long enough to be read.
  support::write_file(dir.file("short.pdb"), "tiny");
  EXPECT_EQ(run(dir, {"s.txt", "i.pdb", "E", "short.pdb"}).out,
            banner + "0) Object Type GRAFFITI at (1,1,150,130)\n" +
                "Can't open image database short.pdb.\n" + closing);
}

}  // namespace
