// The script tableclip writes, compiled by the built folio compiler: the table's text
// resource holds the rows, and the table window its tab stops.
#include <gtest/gtest.h>

#include <cstdint>

#include "formats/big_endian.h"
#include "formats/database_file.h"
#include "platform/textfile.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Text files on disk end each line in CR LF.
using platform::to_text_mode;

// Checks tableclip and foliopress together by reading back the compiled database. params_text
// supplies the form answers, compile_table runs both programs in a fresh directory, and chunk,
// strings_of and tab_steps take the resulting records apart. Two tests compare console output and
// records for small tables; the last one follows a table split over several scripts and puts its
// rows together again.
std::string params_text(const std::string& boxes) {
  return to_text_mode(
      "[ Unnamed .CSV Table ]\n"
      "FILE 2 250 200\nprices.csv\nCSV File Location (or URL)\n"
      "TEXT 2 250 32\nPrices\nPalm File Name\n"
      "CHECKBOX 7 " +
      boxes +
      "\n"
      "Add Date to Name\nAdd Time to Name\nAdd row/col headers\nSkip first row\n"
      "Skip empty rows\nAdd edit button\nOptions\n"
      "NUMBER 2 50 4\n500\nMaximum Column Width\n");
}

struct Folio {
  std::string console;  // what the compiler printed
  std::vector<std::string> records;
};

// The folio compiled from the script for `csv`.
Folio compile_table(const std::string& csv, const std::string& boxes) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"), params_text(boxes));
  support::write_file(dir.file("csvin.tmp"), csv);
  support::RunOptions options;
  options.directory = dir.path();
  support::run_program(PROGRAM_TABLECLIP, {"-r0"}, options);
  // The script's file name and the folio's title are checked here, before the compiler is given
  // that same script.
  EXPECT_EQ(support::read_file(dir.file("status.out")),
            to_text_mode("MAKEFOLIO csvout.tmp \"Prices\"\nDONE\n"));
  support::RunResult compiled =
      support::run_program(PROGRAM_FOLIOPRESS, {"csvout.tmp", "table.pdb", "Prices"}, options);
  Folio folio{compiled.out, {}};

  std::string image = support::read_file(dir.file("table.pdb"));
  platform::Result<formats::Database> database = formats::read_database(std::move(image));
  // An unreadable database leaves the records empty but keeps the console text, so the caller's
  // check of the record count fails before any record is indexed.
  if (!database) return folio;
  for (std::size_t index = 0; index < database->records.size(); ++index)
    folio.records.emplace_back(database->record(index));
  return folio;
}

// The tests put one line per compiled object between this text and the closing line and compare
// the whole output, so an unexpected warning fails them too.
const std::string banner =
    "foliopress v3.00\n"
    "   Folio creation utility for Skerrit documents,\n"
    "   accompanying Skerrit for the 3Com Palm Computing Platform.\n\n";
const std::string closing = "Done.  Choose 'Quit' from the 'File' menu to exit.\n";

// A record's chunks by tag.
std::string chunk(const std::string& record, const std::string& tag) {
  // Each chunk is a 4-byte tag, a 4-byte big-endian length and that many bytes, with no padding: a
  // first chunk of length 4 puts the next one at 12. A tag that is not found gives an empty
  // string.
  std::size_t position = 0;
  while (position + 8 <= record.size()) {
    std::uint32_t length = formats::load_u32_be(record.data() + position + 4);
    if (record.compare(position, 4, tag) == 0) return record.substr(position + 8, length);
    position += 8 + length;
  }
  return {};
}

// The strings of a record's text data (TDAT), without their terminators.
std::vector<std::string> strings_of(const std::string& record) {
  std::string data = chunk(record, "TDAT");
  std::string offsets = chunk(record, "TOFF");
  std::vector<std::string> strings;
  // TOFF is a list of 2-byte offsets into TDAT, one per string, and each string runs to its NUL.
  // An offset past the data is clamped to its end and gives an empty string.
  for (std::size_t i = 0; i + 2 <= offsets.size(); i += 2) {
    std::size_t start = formats::load_u16_be(offsets.data() + i);
    strings.push_back(std::string(data.c_str() + std::min(start, data.size())));
  }
  return strings;
}

// The count is at byte 34 of the header and the signed 16-bit values follow from 36; at most 8 are
// read. Each value is the distance from the stop before it: 20, 53 and 28 stand for stops at 20,
// 20 + 53 = 73 and 73 + 28 = 101.
std::vector<int> tab_steps(const std::string& record) {
  std::string header = chunk(record, "IHDR");
  std::vector<int> steps;
  int count = formats::load_u16_be(header.data() + 34);
  for (int i = 0; i < count && i < 8; ++i)
    steps.push_back(static_cast<std::int16_t>(formats::load_u16_be(header.data() + 36 + 2 * i)));
  return steps;
}

// The input covers the awkward CSV cases: a comma inside quotes, a doubled quote that becomes one,
// a blank line and a cell with a line break. Only the third box is ticked, so row and column
// headers appear and the blank line stays as numbered row 3. Of the two-line cell only "first" is
// expected.
TEST(TableclipRoundTrip, TextResourceHoldsTheRows) {
  Folio folio = compile_table(
      "Name,Note\r\n\"Smith, John\",\"5\"\" disk\"\r\n\r\nbox,\"first\r\nsecond\"\r\n",
      "0 0 1 0 0 0");
  // The text resource first, then the title label, the help pop-up, the footer and the
  // table window.
  EXPECT_EQ(folio.console, banner +
                               "0) Text Resource\n"
                               "1) Object Type LABEL at (1,1,150,130)\n"
                               "2) Object Type POPWINDOW at (10,25,140,121)\n"
                               "3) Object Type WINDOW at (1,148,138,13)\n"
                               "4) Object Type WINDOW at (1,15,158,128)\n" +
                               closing);
  const std::vector<std::string>& records = folio.records;
  // Stops the test here, since the checks below index records up to 4.
  ASSERT_EQ(records.size(), 5u);
  // The explicit length is needed because the value contains NUL bytes, which would otherwise end
  // the string after one character.
  EXPECT_EQ(chunk(records[0], "TRES"), std::string("\x04\x00\x00\x0c", 4));
  EXPECT_EQ(strings_of(records[0]),
            std::vector<std::string>{" \t<$FONT=1>A</$FONT>\t<$FONT=1>B</$FONT>\r"
                                     "<$FONT=1>1</$FONT>\tName\tNote\r"
                                     "<$FONT=1>2</$FONT>\tSmith, John\t5\" disk\r"
                                     "<$FONT=1>3</$FONT>\t\r"
                                     "<$FONT=1>4</$FONT>\tbox\tfirst"});
  // Columns of 49 and 24 pixels: stops 20, 73 and 101.
  EXPECT_EQ(tab_steps(records[4]), (std::vector<int>{20, 53, 28}));
  EXPECT_EQ(strings_of(records[4]), std::vector<std::string>{"!@0"});
}

// Twenty columns, lettered A to T, each add 19 characters to the header row, which makes 381 with
// its leading blank. The sixth box adds the edit button, so there are six records and the table
// window moves from index 4 to 5.
TEST(TableclipRoundTrip, HeaderRowLongerThanTheReserveAndEditButton) {
  std::string line;
  std::string expected_header = " ";
  std::string expected_row = "<$FONT=1>1</$FONT>";
  for (int column = 0; column < 20; ++column) {
    line += (column ? ",v" : "v") + std::to_string(column);
    // One letter per column works only up to 26 columns.
    expected_header += std::string("\t<$FONT=1>") + char('A' + column) + "</$FONT>";
    expected_row += "\tv" + std::to_string(column);
  }
  Folio folio = compile_table(line + "\r\n", "0 0 1 0 0 1");
  // Text resource, label, help pop-up, footer, edit button, table window. The edit
  // button's REGISTER style is one the compiler notes as not meant for a POPEDIT.
  EXPECT_EQ(folio.console,
            banner +
                "0) Text Resource\n"
                "1) Object Type LABEL at (1,1,150,130)\n"
                "2) Object Type POPWINDOW at (10,25,140,121)\n"
                "3) Object Type WINDOW at (1,148,138,13)\n"
                "   Warning (Line 55):  Style Tag REGISTER not supported by object POPEDIT\n"
                "4) Object Type POPEDIT at (10,10,140,141)\n"
                "5) Object Type WINDOW at (1,15,158,128)\n" +
                closing);
  const std::vector<std::string>& records = folio.records;
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(strings_of(records[0]),
            std::vector<std::string>{expected_header + "\r" + expected_row});
  EXPECT_EQ(strings_of(records[4]), std::vector<std::string>{"!@0"});
  EXPECT_EQ(strings_of(records[5]), std::vector<std::string>{"!@0"});
}

// The first part has no number: csvout.tmp, then csvout2.tmp, csvout3.tmp and so on.
std::string script_of_part(int part) {
  return part == 1 ? "csvout.tmp" : "csvout" + std::to_string(part) + ".tmp";
}

// A table larger than one window holds: 3,001 rows become folios of whole rows in order,
// each compiled without a text error, that hold every row once.
TEST(TableclipRoundTrip, AThreeThousandRowTableReachesTheHandheldWhole) {
  std::string csv = "Item,Description,Price\r\n";
  // The CSV's own heading line counts as row 1, because the box for skipping the first row is not
  // ticked.
  std::vector<std::string> expected = {"<$FONT=1>1</$FONT>\tItem\tDescription\tPrice"};
  for (int row = 1; row <= 3000; ++row) {
    std::string item = "Item " + std::to_string(row);
    std::string description = "A description of item " + std::to_string(row * 7);
    std::string price = std::to_string(row % 100) + ".99";
    csv += item + "," + description + "," + price + "\r\n";
    // Item 1 becomes row 2 with "A description of item 7" and 1.99; item 3000 becomes row 3001
    // with item 21000 and 0.99. The changing texts make a swapped or repeated row show up.
    expected.push_back("<$FONT=1>" + std::to_string(row + 1) + "</$FONT>\t" + item + "\t" +
                       description + "\t" + price);
  }
  support::TempDir dir;
  support::write_file(dir.file("params.in"), params_text("0 0 1 0 0 0"));
  support::write_file(dir.file("csvin.tmp"), csv);
  support::RunOptions options;
  options.directory = dir.path();
  // This single run writes the scripts for all parts; the loop below only compiles them.
  support::run_program(PROGRAM_TABLECLIP, {"-r0"}, options);
  // Seven folios of about 32 KB, named in order.
  const int parts = 7;
  std::string status;
  for (int part = 1; part <= parts; ++part)
    status += "MAKEFOLIO " + script_of_part(part) + " \"Prices (" + std::to_string(part) + " of " +
              std::to_string(parts) + ")\"\n";
  EXPECT_EQ(support::read_file(dir.file("status.out")), to_text_mode(status + "DONE\n"));
  std::vector<std::string> rows;
  for (int part = 1; part <= parts; ++part) {
    SCOPED_TRACE(part);
    // Every part is compiled to the same table.pdb, so its rows must be read back before the next
    // round.
    support::RunResult compiled = support::run_program(
        PROGRAM_FOLIOPRESS, {script_of_part(part), "table.pdb", "Prices"}, options);
    EXPECT_EQ(compiled.out.find("Error"), std::string::npos) << compiled.out;
    platform::Result<formats::Database> database =
        formats::read_database(support::read_file(dir.file("table.pdb")));
    ASSERT_TRUE(database) << database.message();
    std::vector<std::string> strings = strings_of(std::string(database->record(0)));
    ASSERT_EQ(strings.size(), 1u);
    std::string text = strings[0];
    // Each part starts with the header row, then its rows, joined by CR.
    std::size_t at = text.find('\r');
    // A part with a header row and nothing after it is an error.
    ASSERT_NE(at, std::string::npos);
    while (at != std::string::npos) {
      std::size_t next = text.find('\r', at + 1);
      // Starting at the first CR passes over the header row. For "H\rA\rB" the loop takes "A",
      // then finds no further CR and takes "B" up to the end of the text.
      rows.push_back(text.substr(at + 1, next == std::string::npos ? next : next - at - 1));
      at = next;
    }
  }
  // Comparing the joined list in order catches a row lost, doubled or misplaced where one part
  // ends and the next begins.
  EXPECT_EQ(rows, expected);
}

}  // namespace
