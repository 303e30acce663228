// End-to-end runs of the built CSV plug-in: its texts, the fetch script, and the folio
// script it writes for each kind of table (compared whole, byte for byte).
#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "tests/support/plugin_task.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

// Date and time stand on either side of the bar. Names that carry a date or time can then be
// compared exactly, as in "Prices 12/20/26 11:06:37 PM", whatever day the tests run.
const char* const test_clock = "12/20/26|11:06:37 PM";

// Text files on disk end each line in CR LF.
using platform::to_text_mode;

// Runs the built program inside the test's own directory, where it finds its input and leaves its
// answers under fixed file names. The clock goes in through the environment on each run, so no
// test depends on the real time.
support::RunResult run_tableclip(const support::TempDir& dir, std::vector<std::string> arguments) {
  support::RunOptions options;
  options.directory = dir.path();
  options.environment["QUORVANE_TEST_CLOCK"] = test_clock;
  return support::run_program(PROGRAM_TABLECLIP, arguments, options);
}

// The user's answers to the form, kept as text because they are pasted unchanged into params.in. A
// test changes only the fields it is about; the defaults match those of Script, with the title
// Prices, headers on and no edit button.
struct Params {
  std::string location = "http://example.com/sheet.csv";
  std::string name = "Prices";
  std::string boxes = "0 0 1 0 0 0";  // date, time, headers, skip first, skip empty, edit
  std::string maximum_width = "500";
};

// Builds params.in as the host would hand it over. The order of the sections and of the six check
// boxes has to stay as in the form that AnswersInDataOutWithDone expects. The box values stand on
// the CHECKBOX line itself, while each other value has a line of its own above its label.
std::string params_text(const Params& params) {
  return to_text_mode(
      "[ Unnamed .CSV Table ]\n"
      "UPDATE 3\ntableclip.exe\nhttp://www.quorvane.example/download/plugins/tableclip.zip\n"
      "Update CSV Plug-in\n"
      "FILE 2 250 200\n" +
      params.location +
      "\nCSV File Location (or URL)\n"
      "TEXT 2 250 32\n" +
      params.name +
      "\nPalm File Name\n"
      "CHECKBOX 7 " +
      params.boxes +
      "\n"
      "Add Date to Name\nAdd Time to Name\nAdd row/col headers\nSkip first row\n"
      "Skip empty rows\nAdd edit button\nOptions\n"
      "NUMBER 2 50 4\n" +
      params.maximum_width + "\nMaximum Column Width\n");
}

// Both files are held with their CR LF line ends, so whatever they are compared with must have
// gone through to_text_mode first.
struct Conversion {
  std::string script;  // csvout.tmp, bytes
  std::string status;  // status.out, bytes
};

// Runs -r0 on `csv` (the fetched bytes, as they arrived) with `params`.
Conversion convert(const std::string& csv, const Params& params) {
  // A fresh directory for each conversion, so that no csvout.tmp or status.out from an earlier run
  // can pass for a result of this one.
  support::TempDir dir;
  support::write_file(dir.file("params.in"), params_text(params));
  // Written without to_text_mode, unlike params.in: the cases spell out their own line ends, and
  // some are about a missing or quoted one.
  support::write_file(dir.file("csvin.tmp"), csv);
  support::RunResult result = run_tableclip(dir, {"-r0"});
  // The host reads the answers from files, so anything on standard output is a failure. The check
  // does not stop the test, and both files are still read and compared.
  EXPECT_EQ(result.out, "");
  return {support::read_file(dir.file("csvout.tmp")), support::read_file(dir.file("status.out"))};
}

// The expected script, put together from its parts.
struct Script {
  std::string title = "Prices";
  bool headers = true;
  bool edit_button = false;
  // Used only when headers is true; expected_script leaves out the row and its blank padding
  // otherwise.
  std::string header_row;  // what goes over the header reserve
  std::string rows;
  std::string tabs;
};

// Everything ahead of the table's text. The title appears twice, in the label and in the help
// window, in both places as the user gave it, without the date or time. With an edit button the
// help text gains a paragraph, set off by an empty line.
std::string head(const std::string& title, bool edit_button) {
  return "LABEL\n\tX\t1\n\tY\t1\n\tFONT\t1\n\tSTYLE\tINVERTED\t\n\tTEXT \" " + title +
         " \"\n"
         "POPWINDOW\n\tBX\t128\n\tBY\t1\n\tBW\t15\n\tBH\t11\n\tBTEXT\t\"?\"\n"
         "\tX\t10\n\tY\t25\n\tW\t140\n\tH\t121\n\tSTYLE\tALIGN_CENTER\n\tTEXT\n"
         "\t\t\" \"\n\t\t\"<$FONT=1>" +
         title +
         "</$FONT>\"\n"
         "\t\t\"created using Corvale\"\n\t\t\"and the Quorvane\"\n"
         "\t\t\"CSV Spreadsheet Module\"\n\t\t\"from a .CSV table\"\n"
         "\t\t\" \"\n\t\t\"<$UNDERLINED>Buttons:</$UNDERLINED>\"\n"
         "\t\t\"VScroll: Page Up/Down\"\n\t\t\"HScroll: Addr/ToDo \"\n" +
         std::string(edit_button
                         ? "\n\t\t\" \"\n\t\t\"Tap 'Edit' button to modify raw table data.  Use "
                           "TAB stroke to separate columns, RETURN for next row.\"\n"
                         : "") +
         "# Routines:\nWINDOW \n\tX\t1\n\tY\t148\n\tW\t158-20\n\tH\t13\n\tSTYLE\tNO_BORDER\n"
         "\tTEXT\n\t\t\"Scroll: Up/Down/Addr/ToDo \"\nTRES tabletext\n  TEXT\n";
}

// Puts the parts together in the order the program writes them: head, header row, table rows, the
// edit window if asked for, the viewing window and last the tab stops. All parts use plain line
// feeds until the end, which is why the reserve below has to allow for a carriage return.
std::string expected_script(const Script& script) {
  std::string text = head(script.title, script.edit_button);
  if (script.headers) {
    // The header row is written over the 320 blanks of the reserve in the text file, its
    // line end as CR LF, so a row that fits leaves 320 - (its size + 1) blanks.
    std::string reserve = script.header_row;
    // Three columns give a row of 6 + 3 x 21 = 69 characters, so 320 - 69 - 1 = 250 blanks follow.
    // Fourteen columns (300 characters) still fit; fifteen (321) do not and get no blanks. The
    // condition also keeps the unsigned subtraction from wrapping round to a huge count.
    if (reserve.size() + 1 <= 320) reserve += std::string(320 - reserve.size() - 1, ' ');
    text += reserve + "\n";
  }
  text += script.rows;
  if (script.edit_button)
    text +=
        "\nPOPEDIT\n\tBX\t142-4\n\tBY\t148-1\n\tBW\t17+4\n\tBH\t12\n\tBTEXT\t\"Edit\"\n"
        "\tX\t10\n\tY\t10\n\tW\t140\n\tH\t141\n  STYLE REGISTER\n\tTEXT @tabletext\n";
  // Starts with a line end because the rows normally finish with a lone tab, which this closes.
  // Where the table has no such tab, the same line end makes an empty line.
  text +=
      "\nWINDOW\n\tX\t1\n\tY\t15\n\tW\t158\n\tH\t140-12\n\tTABS\t15 80 340\n"
      "\tSTYLE BUTTON_SCROLL_K\n\tSTYLE\tHORIZ_RULE VERT_RULE\n";
  if (script.headers) text += "\tSTYLE\tALIGN_CENTER_START\n";
  // The tab stops end the script with a blank and no line end, so nothing may be added after them.
  text += "\tTEXT @tabletext\n\tTABS " + script.tabs;
  return to_text_mode(text);
}

// Counts from 0: 25 is Z, 26 is BA, and 63, the last column to get a name, is CL (63 / 26 = 2,
// remainder 11). The two-letter form holds up to index 675, which is ZZ.
std::string letter_name(int index) {
  if (index < 26) return std::string(1, char('A' + index));
  return {char('A' + index / 26), char('A' + index % 26)};
}

// The row opens with a line end and a blank cell that stands over the row numbers. That makes 6
// characters, and each one-letter column adds 21, including the blank that follows the last name
// too.
std::string header_row(int columns) {
  std::string row = "\n\t\" \" ";
  for (int index = 0; index < columns; ++index)
    row += "\"<$FONT=1>" + letter_name(index) + "</$FONT>\" ";
  return row;
}

// One script row: its number cell (0 = none), then the cells as written.
std::string row(int number, std::vector<std::string> cells) {
  std::string text = "\t";
  if (number) text += "\"<$FONT=1>" + std::to_string(number) + "</$FONT>\" ";
  for (std::size_t i = 0; i < cells.size(); ++i)
    text += "\"" + cells[i] + (i + 1 < cells.size() ? "\" " : "\"\n");
  return text;
}

// The status of every successful run under the default name with neither date nor time ticked. It
// is compared whole, so an extra line such as MISSED would fail the test.
const std::string makefolio_prices = to_text_mode("MAKEFOLIO csvout.tmp \"Prices\"\nDONE\n");

TEST(TableclipModes, AnswersInDataOutWithDone) {
  // Shared by the host's answer and the banner. It stays in plain line feeds because only the
  // former goes through to_text_mode.
  const std::string description =
      "\nThis module converts .CSV (comma-separated value)\n"
      "files exported from spreadsheets and databases\n"
      "into Skerrit folios for viewing\non the Palm.\n";
  support::expect_host_query_answers(
      support::PluginTask(PROGRAM_TABLECLIP),
      {"* Spreadsheet/Database Converter (.CSV format)",
       to_text_mode("Quorvane CSV Converter Module\nVersion Version 2.12 May 16, 2006\n"
                    "Linux edition, Quorvane desktop kit\n" +
                    description),
       to_text_mode("[ Unnamed .CSV Table ]\n"
                    "UPDATE 3\ntableclip.exe\n"
                    "http://www.quorvane.example/download/plugins/tableclip.zip\n"
                    "Update CSV Plug-in\n"
                    "FILE 2 250 200\nC:\\sheet.csv\nCSV File Location (or URL)\n"
                    "TEXT 2 250 32\nSpreadsheet\nPalm File Name\n"
                    "CHECKBOX 7 0 0 1 0 0 0\nAdd Date to Name\nAdd Time to Name\n"
                    "Add row/col headers\nSkip first row\nSkip empty rows\nAdd edit button\n"
                    "Options\n"
                    "NUMBER 2 50 4\n500\nMaximum Column Width\n")});

  const std::string banner =
      "Quorvane CSV Spreadsheet Module\nVersion 2.12 May 16, 2006\n"
      "Linux edition, Quorvane desktop kit\n" +
      description;
  // Only -r0 converts: -r1 is answered with the banner just as the unknown -x is.
  support::expect_banner_only(support::PluginTask(PROGRAM_TABLECLIP), {"", "-r1", "-x"}, banner,
                              {});
}

// Covers the two steps around the fetch. With -s the program asks the host to store the table as
// csvin.tmp, the name -r0 later reads; with -e it reports that the fetch failed.
TEST(TableclipModes, FetchScriptAndErrorLine) {
  support::TempDir dir;
  Params params;
  // The blank shows that the path must be quoted in the script, and the backslashes that they are
  // passed on as single ones.
  params.location = "C:\\My Files\\prices.csv";
  support::write_file(dir.file("params.in"), params_text(params));
  run_tableclip(dir, {"-s"});
  EXPECT_EQ(support::read_file(dir.file("status.out")),
            to_text_mode("HTTP \"C:\\My Files\\prices.csv\" csvin.tmp\n"
                         "MESSAGE Analyzing file...\nRETURN\n"));
  // Runs in the same directory on purpose of the whole-file comparison below: the error line has
  // to replace the earlier script, not follow it. It has no line end.
  run_tableclip(dir, {"-e"});
  EXPECT_EQ(support::read_file(dir.file("status.out")), "ERROR: Could not fetch requested file");

  support::TempDir bare;  // no params.in: the built-in location
  run_tableclip(bare, {"-s"});
  EXPECT_EQ(support::read_file(bare.file("status.out")),
            to_text_mode("HTTP \"sheet.csv\" csvin.tmp\nMESSAGE Analyzing file...\nRETURN\n"));
}

// The whole script for a line of three one-character cells, headers on: the digit 1
// measures 5, raised to the step of 16.
TEST(TableclipConversion, WholeScriptForThreeDigits) {
  // The expected text is spelled out here without head or expected_script, so a mistake in those
  // helpers cannot hide in this case. Each column takes its width of 16 plus 4, the number column
  // 20 as well, which gives the stops 20, 40, 60 and 80.
  Conversion conversion = convert("1,2,3\r\n", Params{});
  std::string expected =
      "LABEL\n\tX\t1\n\tY\t1\n\tFONT\t1\n\tSTYLE\tINVERTED\t\n\tTEXT \" Prices \"\n"
      "POPWINDOW\n\tBX\t128\n\tBY\t1\n\tBW\t15\n\tBH\t11\n\tBTEXT\t\"?\"\n"
      "\tX\t10\n\tY\t25\n\tW\t140\n\tH\t121\n\tSTYLE\tALIGN_CENTER\n\tTEXT\n"
      "\t\t\" \"\n\t\t\"<$FONT=1>Prices</$FONT>\"\n"
      "\t\t\"created using Corvale\"\n\t\t\"and the Quorvane\"\n"
      "\t\t\"CSV Spreadsheet Module\"\n\t\t\"from a .CSV table\"\n"
      "\t\t\" \"\n\t\t\"<$UNDERLINED>Buttons:</$UNDERLINED>\"\n"
      "\t\t\"VScroll: Page Up/Down\"\n\t\t\"HScroll: Addr/ToDo \"\n"
      "# Routines:\nWINDOW \n\tX\t1\n\tY\t148\n\tW\t158-20\n\tH\t13\n\tSTYLE\tNO_BORDER\n"
      "\tTEXT\n\t\t\"Scroll: Up/Down/Addr/ToDo \"\nTRES tabletext\n  TEXT\n"
      "\n\t\" \" \"<$FONT=1>A</$FONT>\" \"<$FONT=1>B</$FONT>\" \"<$FONT=1>C</$FONT>\" " +
      std::string(320 - 70, ' ') +
      "\n"  // the row's CR LF takes two bytes of the reserve
      "\t\"<$FONT=1>1</$FONT>\" \"1\" \"2\" \"3\"\n\t\n"
      "WINDOW\n\tX\t1\n\tY\t15\n\tW\t158\n\tH\t140-12\n\tTABS\t15 80 340\n"
      "\tSTYLE BUTTON_SCROLL_K\n\tSTYLE\tHORIZ_RULE VERT_RULE\n\tSTYLE\tALIGN_CENTER_START\n"
      "\tTEXT @tabletext\n\tTABS 20 40 60 80 ";
  EXPECT_EQ(conversion.script, to_text_mode(expected));
  EXPECT_EQ(conversion.status, makefolio_prices);
}

// One row of the table below: the fetched bytes and the form's answers go in, and the parts of the
// expected script come out. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores and must be unique.
struct TableCase {
  const char* name;
  std::string csv;
  Params params;
  Script script;
};

// The six boxes are, in order, date, time, headers, skip first, skip empty and edit. Location and
// name keep their defaults, so the status stays makefolio_prices.
Params with_boxes(const std::string& boxes, const std::string& maximum_width = "500") {
  Params params;
  params.boxes = boxes;
  params.maximum_width = maximum_width;
  return params;
}

const std::string thirty = "111111";      // 6 x 5 = 30
// The parentheses matter: in braces, 120 and '1' would be taken as two characters instead of a
// count and a character.
const std::string six_hundred(120, '1');  // 120 x 5 = 600

// Expected script with headers on. The column count is that of the named columns, which can be
// lower than the number of cells in a row: an empty column ends the names early, and no more than
// 64 are given.
Script numbered(int columns, std::string rows, std::string tabs) {
  Script script;
  script.header_row = header_row(columns);
  script.rows = std::move(rows);
  script.tabs = std::move(tabs);
  return script;
}

// Expected script with headers off. The rows then carry no numbers, so callers use row(0, ...),
// and the first tab stop belongs to the first data column.
Script plain(std::string rows, std::string tabs) {
  Script script;
  script.headers = false;
  script.rows = std::move(rows);
  script.tabs = std::move(tabs);
  return script;
}

class TableclipTable : public testing::TestWithParam<TableCase> {};

// googletest finds this by argument type, so it must stay in the namespace of TableCase. Failure
// messages then show the case's name.
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

// The one status fits every case because none of them changes the name or ticks date or time.
TEST_P(TableclipTable, WholeScript) {
  const TableCase& c = GetParam();
  Conversion conversion = convert(c.csv, c.params);
  EXPECT_EQ(conversion.script, expected_script(c.script));
  EXPECT_EQ(conversion.status, makefolio_prices);
}

// Without headers a stop is the previous one plus width plus 4: digits of width 5 give 9, 18, 27.
// With headers, 30 and a capped 500 give 20, 54 and 558. A table ending in a line end leaves a
// lone tab after its rows; a last line without one, or one cut by Ctrl-Z, does not. Skipped rows
// take no number, and a quoted line break belongs to the row being skipped.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableclipTable,
    testing::Values(
        TableCase{"digits_without_headers", "1,2,3\r\n", with_boxes("0 0 0 0 0 0"),
                  plain(row(0, {"1", "2", "3"}) + "\t", "9 18 27 ")},
        TableCase{"widths_capped_at_the_maximum", thirty + "," + six_hundred + "\r\n",
                  with_boxes("0 0 1 0 0 0", "500"),
                  numbered(2, row(1, {thirty, six_hundred}) + "\t", "20 54 558 ")},
        TableCase{"smaller_maximum_width", thirty + "," + six_hundred + "\r\n",
                  with_boxes("0 0 1 0 0 0", "200"),
                  numbered(2, row(1, {thirty, six_hundred}) + "\t", "20 54 258 ")},
        TableCase{"empty_column_stops_the_tab_stops", "a,,c\r\nd,,f\r\n", Params{},
                  numbered(1, row(1, {"a", "", "c"}) + row(2, {"d", "", "f"}) + "\t",
                           "20 40 ")},
        TableCase{"quoted_comma_and_doubled_quote",
                  "\"Smith, John\",\"5\"\" disk\"\r\n", with_boxes("0 0 0 0 0 0"),
                  // "Smith, John" 24 + 3 + 3 + 19 = 49; 5" disk: 5 + 3 + 16 = 24, the
                  // doubled quote adding nothing
                  plain(row(0, {"Smith, John", "5\"\" disk"}) + "\t", "53 81 ")},
        TableCase{"quoted_cell_over_two_lines",
                  "name,note\r\nbox,\"first line\r\nsecond line\",9\r\nend,x\r\n",
                  with_boxes("0 0 0 0 0 0"),
                  // only "first line" is kept, and the row goes on with 9
                  plain(row(0, {"name", "note"}) + row(0, {"box", "first line", "9"}) +
                            row(0, {"end", "x"}) + "\t",
                        "27 66 75 ")},
        TableCase{"blank_lines_kept_as_rows", "a\r\n\r\nb\r\n", Params{},
                  numbered(1, row(1, {"a"}) + row(2, {""}) + row(3, {"b"}) + "\t", "20 40 ")},
        TableCase{"blank_lines_skipped", "a\r\n\r\n\r\nb\r\n", with_boxes("0 0 1 0 1 0"),
                  numbered(1, row(1, {"a"}) + row(2, {"b"}) + "\t", "20 40 ")},
        TableCase{"last_line_without_line_end", "a,b\r\nc,d", with_boxes("0 0 0 0 0 0"),
                  plain(row(0, {"a", "b"}) + row(0, {"c", "d"}), "9 18 ")},
        TableCase{"ctrl_z_ends_the_table", "a,b\r\nc\x1a\r\nPASSWORD\r\n\tKEY x\r\n",
                  with_boxes("0 0 0 0 0 0"), plain(row(0, {"a", "b"}) + row(0, {"c"}), "9 18 ")},
        TableCase{"first_row_skipped", "\"Name,\r\nfull\",Price\r\nTea,2\r\n",
                  with_boxes("0 0 1 1 0 0"),
                  numbered(2, row(1, {"Tea", "2"}) + "\t", "20 40 60 ")},
        TableCase{"edit_button", "a\r\n", with_boxes("0 0 0 0 0 1"),
                  [] {
                    Script script = plain(row(0, {"a"}) + "\t", "9 ");
                    // Adds both the help paragraph in the head and the POPEDIT window after the
                    // rows.
                    script.edit_button = true;
                    return script;
                  }()}),
    [](const testing::TestParamInfo<TableCase>& param_info) { return param_info.param.name; });

TEST(TableclipConversion, NameWithDateCutToThirtyOne) {
  Params params;
  params.name = "Quarterly Sales By Region 01";  // 28 characters
  params.boxes = "1 0 0 0 0 0";
  // 28 characters, a blank and the first two of the date make 31, so the date is cut to "12". A
  // Palm database name has room for no more than 31 characters and a closing zero.
  Conversion conversion = convert("a\r\n", params);
  EXPECT_EQ(conversion.status,
            to_text_mode("MAKEFOLIO csvout.tmp \"Quarterly Sales By Region 01 12\"\nDONE\n"));
  // Inside the script the name stays as the user gave it.
  Script script = plain(row(0, {"a"}) + "\t", "9 ");
  script.title = params.name;
  EXPECT_EQ(conversion.script, expected_script(script));
}

// At 27 characters the full name fits, so nothing is cut. Date comes before time, each set off by
// a blank.
TEST(TableclipConversion, ShortNameWithDateAndTime) {
  Params params;
  params.boxes = "1 1 0 0 0 0";
  EXPECT_EQ(convert("a\r\n", params).status,
            to_text_mode("MAKEFOLIO csvout.tmp \"Prices 12/20/26 11:06:37 PM\"\nDONE\n"));
}

// A row longer than the folio compiler reads as one line is left out, and the script
// tells the host so: a missed part, named, after the build request.
TEST(TableclipConversion, RowTooLongIsNamedAsMissed) {
  Params params;
  // The 10000 characters exceed the limit of 9998 even before quotes and row number are counted.
  // Rows count from 1, which makes it row 2. Only the status is checked here, not how the
  // remaining rows are numbered.
  Conversion conversion = convert("a\r\n" + std::string(10000, 'x') + "\r\nb\r\n", params);
  EXPECT_EQ(
      conversion.status,
      to_text_mode("MAKEFOLIO csvout.tmp \"Prices\"\n"
                   "MISSED Row 2 left out: longer than a folio holds (9998 characters a row)\n"
                   "DONE\n"));
}

TEST(TableclipConversion, WithoutParamsTheBuiltInDefaults) {
  // Set up by hand because convert always writes a params.in. The built-in name here is
  // SpreadSheet, with a capital S inside, while the form offers Spreadsheet.
  support::TempDir dir;
  support::write_file(dir.file("csvin.tmp"), "1\r\n");
  run_tableclip(dir, {"-r0"});
  Script script = numbered(1, row(1, {"1"}) + "\t", "20 40 ");
  script.title = "SpreadSheet";
  EXPECT_EQ(support::read_file(dir.file("csvout.tmp")), expected_script(script));
  EXPECT_EQ(support::read_file(dir.file("status.out")),
            to_text_mode("MAKEFOLIO csvout.tmp \"SpreadSheet\"\nDONE\n"));
}

TEST(TableclipConversion, MissingCsvStillAsksForTheFolio) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"), params_text(Params{}));
  run_tableclip(dir, {"-r0"});
  // The status is the same as after a good run, so the absent csvout.tmp is the only sign that
  // there was no table.
  EXPECT_FALSE(support::exists(dir.file("csvout.tmp")));
  EXPECT_EQ(support::read_file(dir.file("status.out")), makefolio_prices);
}

// Twenty columns make a header row of 6 + 20 x 21 = 426 characters, longer than the
// 320-blank reserve: it takes the reserve's place whole.
TEST(TableclipConversion, HeaderRowLongerThanTheReserve) {
  std::string line;
  std::vector<std::string> cells;
  std::string tabs = "20 ";
  for (int column = 0; column < 20; ++column) {
    line += (column ? ",c" : "c") + std::to_string(column);
    cells.push_back("c" + std::to_string(column));
    tabs += std::to_string(20 + 20 * (column + 1)) + " ";  // c0..c19 measure 9 or 14
  }
  Conversion conversion = convert(line + "\r\n", Params{});
  Script script = numbered(20, row(1, cells) + "\t", tabs);
  // Guards the premise of the test: should the header row ever become shorter than the reserve,
  // the comparison below would no longer cover this case.
  EXPECT_GT(script.header_row.size(), 320u);
  EXPECT_EQ(conversion.script, expected_script(script));
}

// 120 columns: the first 100 columns are measured, 64 get tab stops and letter names,
// and every cell of every row is written (40 rows, as many as one window holds).
TEST(TableclipConversion, WideTable) {
  const int columns = 120, rows = 40;
  std::string csv, expected_rows;
  for (int r = 0; r < rows; ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) {
      // Each row starts 7 higher than the one before, so a lost or shifted cell shows. The largest
      // value is 39 x 7 + 119 = 392, and a width of 15 still rounds up to 16, which keeps every
      // step at 20.
      cells.push_back(std::to_string((r * 7 + c) % 1000));  // at most 3 digits: width 15
      csv += (c ? "," : "") + cells.back();
    }
    csv += "\r\n";
    expected_rows += row(r + 1, cells);
  }
  std::string tabs = "20 ";
  // The first stop closes the number column; the 64 others run from 40 to 20 + 20 x 64 = 1300.
  for (int stop = 1; stop <= 64; ++stop) tabs += std::to_string(20 + 20 * stop) + " ";
  Conversion conversion = convert(csv, Params{});
  EXPECT_EQ(conversion.script, expected_script(numbered(64, expected_rows + "\t", tabs)));
  EXPECT_EQ(conversion.status, makefolio_prices);
}

}  // namespace
