// tickerclip end to end: the built plug-in run the way the host runs it, on a quotes page
// of the service's compact layout, in the three output formats; the folio script it
// writes is compiled by the built foliopress and its records read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/database_file.h"
#include "platform/textfile.h"
#include "tests/support/host_form.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;

// The compact quotes page for MSFT, IBM and AAPL: navigation, the quotes module after the
// "yfnc_modtitle1" title bar, a header row of TH cells, the Related Info links, and the
// spreadsheet link that ends the module.
const std::string quotes_page = R"(<html>
<head>
<title>Stock Quotes - Quotes</title>
<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">
<style type="text/css">
.yfnc_tabledata1 { font-family: Arial; font-size: 11px; }
</style>
<script type="text/javascript">
var symbols = "MSFT IBM AAPL"; if (a < b) { go(); }
</script>
</head>
<body>
<table width="100%" border="0" cellpadding="0" cellspacing="0"><tr>
<td><a href="/"><img src="/i/fi/logo.gif" alt="Stock Quotes" border="0"></a></td>
<td align="right"><a href="/">Finance Home</a> - <a href="/h">Help</a></td>
</tr></table>
<form action="/q/cq" method="get">Get Quotes: <input type="text" name="s" value="MSFT IBM AAPL"> <a href="/l">Symbol Lookup</a></form>
<table class="yfnc_modtitle1" width="100%" cellpadding="0" cellspacing="0" border="0"><tr><td height="2"></td></tr></table>
<table class="yfnc_tableout1" width="100%" cellpadding="2" cellspacing="1" border="0">
<tr><th class="yfnc_tablehead1" align="left">Symbol</th><th class="yfnc_tablehead1">Time</th><th class="yfnc_tablehead1">Trade</th><th class="yfnc_tablehead1">Change</th><th class="yfnc_tablehead1">Volume</th><th class="yfnc_tablehead1">Related Info</th></tr>
<tr><td class="yfnc_tabledata1"><b><a href="/q?s=MSFT">MSFT</a></b></td><td class="yfnc_tabledata1">4:00pm</td><td class="yfnc_tabledata1"><b>29.99</b></td><td class="yfnc_tabledata1"><b style="color:#008800;">+0.31</b><br><b style="color:#008800;">(+1.04%)</b></td><td class="yfnc_tabledata1">52,319,600</td><td class="yfnc_tabledata1"><small><a href="/q/bc?s=MSFT">Chart</a>, <a href="/mb/MSFT">Messages</a>, <a href="/q/ks?s=MSFT">Key Stats</a>, <a href="/q?s=MSFT">More</a></small></td></tr>
<tr><td class="yfnc_tabledata1"><b><a href="/q?s=IBM">IBM</a></b></td><td class="yfnc_tabledata1">4:01pm</td><td class="yfnc_tabledata1"><b>96.21</b></td><td class="yfnc_tabledata1"><b style="color:#cc0000;">-0.42</b><br><b style="color:#cc0000;">(-0.43%)</b></td><td class="yfnc_tabledata1">5,102,300</td><td class="yfnc_tabledata1"><small><a href="/q/bc?s=IBM">Chart</a>, <a href="/mb/IBM">Messages</a>, <a href="/q/ks?s=IBM">Key Stats</a>, <a href="/q?s=IBM">More</a></small></td></tr>
<tr><td class="yfnc_tabledata1"><b><a href="/q?s=AAPL">AAPL</a></b></td><td class="yfnc_tabledata1">4:00pm</td><td class="yfnc_tabledata1"><b>87.33</b></td><td class="yfnc_tabledata1"><b style="color:#008800;">+1.27</b><br><b style="color:#008800;">(+1.48%)</b></td><td class="yfnc_tabledata1">31,452,100</td><td class="yfnc_tabledata1"><small><a href="/q/bc?s=AAPL">Chart</a>, <a href="/mb/AAPL">Messages</a>, <a href="/q/ks?s=AAPL">Key Stats</a>, <a href="/q?s=AAPL">More</a></small></td></tr>
</table>
<table width="100%"><tr><td align="right"><small><a href="/d/quotes.csv?s=MSFT+IBM+AAPL&amp;f=sl1d1t1c1ohgv&amp;e=.csv">Download to Spreadsheet</a></small></td></tr></table>
<p>Quotes delayed 20 minutes. <a href="/disclaimer">Terms</a></p>
</body>
</html>
)";

// One user's answers to the plug-in's form. The defaults are a complete valid set, so a test
// changes just the fields it is about.
struct Choices {
  // The separators are mixed on purpose. Comma, blank and semicolon each become one plus sign in
  // the request, so ", " gives two: MSFT++IBM+AAPL.
  std::string symbols = "MSFT, IBM;AAPL";
  std::string name = "Stock Quotes";
  int add_date = 0;
  int add_time = 0;
  // Index into the form's radio list: 0 is Pelagra, 1 is Generic Doc and 2 is Skerrit Folio.
  int format = 0;
};

// params.in as the host writes it back from the plug-in's form.
std::string params_in(const Choices& choices) {
  // The labels must match those in the form that the plug-in answers with, which
  // HostQueriesAnswerInDataOut spells out. The two check boxes go in as one group, date before
  // time.
  return support::FilledForm(PROGRAM_TICKERCLIP)
      .value("Ticker Symbols", choices.symbols)
      .value("Palm File Name", choices.name)
      .numbers("Options", {choices.add_date, choices.add_time})
      .numbers("Output Format", {choices.format})
      .params_in();
}

// The tests derive from this class, so they can pass themselves to the support functions as a
// PluginTask although the base is protected.
class Tickerclip : public ::testing::Test, protected support::PluginTask {
 protected:
  Tickerclip() : PluginTask(PROGRAM_TICKERCLIP) {}
  // One task as the host runs it: -s, the fetch (the fixture page), -r0.
  void run_task(const Choices& choices) {
    // The order matters: -s takes the symbols from params.in, and -r0 needs both params.in and the
    // page in foolin.tmp. A failed ASSERT leaves this helper but not the calling test, which goes
    // on to its own checks. Afterwards status.out holds the answer of -r0, since the request
    // checked here has been replaced.
    put("params.in", params_in(choices));
    ASSERT_EQ(run("-s").exit_status, 0);
    EXPECT_EQ(file("status.out"),
              "HTTP http://quotes.example.net/q/cq?s=MSFT++IBM+AAPL&d=v1 foolin.tmp\r\n"
              "MESSAGE Analyzing Page...\r\nRETURN\r\n");
    put("foolin.tmp", quotes_page);
    ASSERT_EQ(run("-r0").exit_status, 0);
  }
};

const std::string menu_name = "Yahoo Stocks (quotes.example.net)";

// Close to the version answer in the next test, but not the same text: it has no version line, and
// "on" stands at the start of the last line instead of the end of the one before. The two are
// therefore written out separately.
const std::string banner =
    "Yahoo Stocks (quotes.example.net)\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module formats stock quotes from\n"
    "quotes.example.net, converting them into a\n"
    "doc file or Skerrit folio for viewing \n"
    "on the Palm.\n";

TEST_F(Tickerclip, HostQueriesAnswerInDataOut) {
  // The expected answers are the menu name, the version text and the update block with the form.
  // The order of the radio lines in the form fixes the meaning of the format index used throughout
  // these tests.
  support::expect_host_query_answers(
      *this, {menu_name,
              to_text_mode("Yahoo Stocks (quotes.example.net)\n"
                           "Version 2.12.01 July 18, 2006\n"
                           "Part of the Quorvane desktop kit\n"
                           "\n"
                           "This module formats stock quotes from\n"
                           "quotes.example.net, converting them into a\n"
                           "doc file or Skerrit folio for viewing on \n"
                           "the Palm.\n"),
              to_text_mode("Yahoo Stocks (quotes.example.net)\n"
                           "UPDATE 3\n"
                           "tickerclip.exe\n"
                           "http://www.quorvane.example/download/plugins/tickerclip.zip\n"
                           "Update Finance Plug-in\n"
                           "TEXT 2 500 100\n"
                           "\n"
                           "Ticker Symbols\n"
                           "TEXT 2 200 30\n"
                           "Stock Quotes\n"
                           "Palm File Name\n"
                           "CHECKBOX 3 0 0\n"
                           "Add Date to Name\n"
                           "Add Time to Name\n"
                           "Options\n"
                           "RADIO 4 0\n"
                           "Pelagra\n"
                           "Generic Doc\n"
                           "Skerrit Folio\n"
                           "Output Format\n")});
}

TEST_F(Tickerclip, FailedFetchAnswersWithTheErrorLine) {
  support::expect_error_line(*this, "ERROR: Could not fetch requested page");
}

TEST_F(Tickerclip, OtherSwitchesPrintTheBannerAndWriteNothing) {
  // Parameters and page are both in place, so the missing output files are due to the switch and
  // not to missing input. "-S" and "-r1" show that a switch must match exactly, letter case
  // included.
  put("params.in", params_in({}));
  put("foolin.tmp", quotes_page);
  support::expect_banner_only(*this, {"", "-r1", "-x", "-S"}, banner,
                              {"foolout.tmp", "fdocout.tmp"});
}

// Without params.in the symbol list is empty, yet the request is still written in full, with
// nothing between "s=" and the next parameter.
TEST_F(Tickerclip, StartWithoutParamsAsksForNoSymbols) {
  run("-s");
  EXPECT_EQ(file("status.out"),
            "HTTP http://quotes.example.net/q/cq?s=&d=v1 foolin.tmp\r\n"
            "MESSAGE Analyzing Page...\r\nRETURN\r\n");
}

// The filtered quotes module in the doc formats: the header row gives the column titles,
// each data cell comes out on a line of its own after its title and a tab. The blank on
// the third line is the line end after the header row, which follows withheld titles.
const std::string doc_quotes =
    "\r\n\r\n"
    " \r\n"
    "\r\n"
    "Symbol\tMSFT\r\nTime\t4:00pm\r\nTrade\t29.99\r\nChange\t+0.31\r\n(+1.04%)\r\n"
    "Volume\t52,319,600\r\n\n"
    "\r\n"
    "Symbol\tIBM\r\nTime\t4:01pm\r\nTrade\t96.21\r\nChange\t-0.42\r\n(-0.43%)\r\n"
    "Volume\t5,102,300\r\n\n"
    "\r\n"
    "Symbol\tAAPL\r\nTime\t4:00pm\r\nTrade\t87.33\r\nChange\t+1.27\r\n(+1.48%)\r\n"
    "Volume\t31,452,100\r\n\n"
    "\r\n";

// Ends the text in both doc formats. There is no line end after it, so the comparisons below add
// none.
const std::string closing_sentence =
    "For quotes and more investment information, visit quotes.example.net.";

// A radio index that names no format (only a hand-edited params.in has one) counts as
// the first format.
TEST_F(Tickerclip, DocMarkupFormat) {
  for (int format : {0, 7}) {
    Choices choices;
    choices.format = format;
    run_task(choices);
    EXPECT_EQ(file("foolout.tmp"),
              "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Stock Quotes\">" + doc_quotes + closing_sentence)
        << format;
    // fdocout.tmp belongs to the folio format. A doc format writes its text straight to
    // foolout.tmp.
    EXPECT_FALSE(has("fdocout.tmp"));
    // This format alone asks for /t, the textpress option that changes the creator of the
    // database. The generic format leaves the option out.
    EXPECT_EQ(file("status.out"), "MAKEDOC foolout.tmp \"Stock Quotes\" /t\r\nDONE\r\n");
  }
}

TEST_F(Tickerclip, GenericDocFormatWithDateAndTime) {
  Choices choices;
  // Differs from the heading on purpose: the text still starts with "Stock Quotes", so the heading
  // is fixed and the chosen name goes into the database title alone.
  choices.name = "Quotes";
  choices.add_date = 1;
  choices.add_time = 1;
  choices.format = 1;
  run_task(choices);
  // The closing mark appears in this format alone. Its hex escape ends before ">" because that is
  // not a hex digit.
  EXPECT_EQ(file("foolout.tmp"), "Stock Quotes" + doc_quotes + closing_sentence + "<\x8D>");
  EXPECT_FALSE(has("fdocout.tmp"));
  // The expected title holds a fixed date and time, so the plug-in has to run under exactly that
  // clock. At 27 characters the title stays under the limit of 31 and nothing is cut.
  EXPECT_EQ(file("status.out"), "MAKEDOC foolout.tmp \"Quotes 12/20/26 11:06:37 PM\"\r\nDONE\r\n");
}

// The folio format's filtered text: every cell on a line of its own, rows separated by
// an empty line, nothing withheld and no closing sentence.
const std::string folio_text =
    "Stock Quotes\r\n\r\n"
    "Symbol\r\nTime\r\nTrade\r\nChange\r\nVolume\r\n\r\n"
    "MSFT\r\n4:00pm\r\n29.99\r\n+0.31\r\n(+1.04%)\r\n52,319,600\r\n\r\n"
    "IBM\r\n4:01pm\r\n96.21\r\n-0.42\r\n(-0.43%)\r\n5,102,300\r\n\r\n"
    "AAPL\r\n4:00pm\r\n87.33\r\n+1.27\r\n(+1.48%)\r\n31,452,100\r\n\r\n";

// The constant part of the script: four objects, the last of them the quotes table. It stops after
// the row of column titles with the table's TEXT list still open, so the quote rows can simply be
// appended. The comparison is byte for byte, so the blanks before line ends and the lower-case "h"
// in the table's height line count as well.
const std::string folio_template =
    "LABEL Title\n"
    "\tX\t1\n"
    "\tY\t1\n"
    "\tFONT\t1\n"
    "\tSTYLE\tINVERTED\t\n"
    "\tTEXT \" Stock Quotes \"\n"
    "POPWINDOW\n"
    "\tBX\t127\n"
    "\tBY\t1\n"
    "\tBW\t15\n"
    "\tBH\t11\n"
    "\tBTEXT\t\"?\"\n"
    "\tX\t10\n"
    "\tY\t25\n"
    "\tW\t140\n"
    "\tH\t121\n"
    "\tSTYLE\tALIGN_CENTER\n"
    "\tTEXT\n"
    "\t\t\" \"\n"
    "\t\t\"<$FONT=1>Stock Quotes</$FONT>\"\n"
    "\t\t\" \"\n"
    "\t\t\"Created with Corvale \"\n"
    "\t\t\"Quotes may be delayed by\"\n"
    "\t\t\"20 minutes or more.\"\n"
    "\t\t\" \"\n"
    "\t\t\"http://www.quorvane.example/\"\n"
    "WINDOW\n"
    "\tX 2\n"
    "\tY 127\n"
    "\tW 156\n"
    "\tH 25\n"
    "\tSTYLE NO_BORDER ALIGN_CENTER\n"
    "\tTEXT\n"
    "\t\"quotes.example.net\"\n"
    "\t\"Quotes and Information.\"\n"
    "WINDOW\n"
    "\tX 2\n"
    "\tY 15\n"
    "\tW 156\n"
    "\th 109\n"
    "\tSTYLE VERT_RULE HORIZ_RULE ALIGN_CENTER BUTTON_SCROLL_E\n"
    "\tTABS 37 82 127 172 217 262 327\n"
    "\tTEXT\n"
    "\t\"<$font=1>TICKER</$font>\" \"<$font=1>TIME</$font>\" \"<$font=1>PRICE $</$font>\" "
    "\"<$font=1>CHG. $</$font>\" \"<$font=1>CHG. %</$font>\" \"<$font=1>VOLUME</$font>\" \n";

// Each line of a row in folio_text becomes one quoted cell followed by a blank. The page's Change
// cell holds a line break and so gives two cells, which is why five page columns fill the six
// titles of the template.
const std::string folio_rows =
    "\"MSFT\" \"4:00pm\" \"29.99\" \"+0.31\" \"(+1.04%)\" \"52,319,600\" \n"
    "\"IBM\" \"4:01pm\" \"96.21\" \"-0.42\" \"(-0.43%)\" \"5,102,300\" \n"
    "\"AAPL\" \"4:00pm\" \"87.33\" \"+1.27\" \"(+1.48%)\" \"31,452,100\" \n";

// 30 characters, the most the form takes; with the date only its blank fits in 31.
const std::string long_name = "Portfolio Quotes for the Desk.";

TEST_F(Tickerclip, FolioFormatWritesTheScript) {
  // The expected title rests on this length: 30 characters and the blank before the date make 31,
  // so no digit of the date gets in and the title ends in a blank.
  ASSERT_EQ(long_name.size(), 30u);
  Choices choices;
  choices.name = long_name;
  choices.add_date = 1;
  choices.format = 2;
  run_task(choices);
  // This format writes two files: the filtered text here, and the script made from it in
  // foolout.tmp.
  EXPECT_EQ(file("fdocout.tmp"), folio_text);
  EXPECT_EQ(file("foolout.tmp"), to_text_mode(folio_template + folio_rows));
  EXPECT_EQ(file("status.out"),
            "MAKEFOLIO foolout.tmp \"Portfolio Quotes for the Desk. \"\r\nDONE\r\n");
}

// The folio database as foliopress writes it: header fields and the records.
struct Database {
  std::string name, type, creator;
  std::vector<std::string> records;
};

// Returns a value, so it cannot use ASSERT, which needs a void function. On unreadable input it
// records the failure and returns an empty Database, and the caller's check of the record count
// then stops the test.
Database read_database(const std::string& bytes) {
  platform::Result<formats::Database> file = formats::read_database(bytes);
  EXPECT_TRUE(file) << file.message();
  if (!file) return {};
  Database database{file->name, file->type, file->creator, {}};
  for (std::size_t r = 0; r < file->records.size(); ++r)
    database.records.emplace_back(file->record(r));
  return database;
}

// High byte first. Negative values come out in two's complement, so -1 gives FF FF, which
// folio_record uses for unset fields.
std::string be16(int value) {
  return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}
std::string be32(std::uint32_t value) { return be16(value >> 16) + be16(value & 0xFFFF); }

// An object of the script with the values its lines set; everything else is default.
struct FolioObject {
  int kind;
  bool has_id = false;
  int x = 5, y = 15, w = 150, h = 130;
  int font = 0;
  std::uint32_t style = 0;
  std::vector<int> tabs;  // the TABS line; none: 64 stops at 0
  // False for the LABEL alone. Its eight tab steps are then written as -1, whatever tabs holds.
  bool accepts_tabs = true;
  int bx = 0, by = 0, bw = 20, bh = 10;
  std::string button;
  std::vector<std::string> strings;
};

// The record of an object: IHDR, TOFF and TDAT chunks.
std::string folio_record(const FolioObject& object) {
  // Without a TABS line all 64 slots are 0 and count as set, so tab_count becomes 64. With one,
  // the unused slots are -1 and end the count. tabs may hold at most 64 entries.
  std::vector<int> slots(64, object.tabs.empty() ? 0 : -1);
  for (std::size_t i = 0; i < object.tabs.size(); ++i) slots[i] = object.tabs[i];
  int tab_count = 0;
  while (tab_count < 64 && slots[tab_count] >= 0) ++tab_count;
  std::vector<int> steps;
  // Stops are stored as distances from the one before. The quotes table's 37, 82, 127, 172, 217,
  // 262, 327 become 37, five times 45, and 65. The step after the last stop is -1 - 327 = -328,
  // and it is kept, because the record really holds it as the eighth step.
  for (int i = 0; i < 64; ++i) steps.push_back(i == 0 ? slots[0] : slots[i] - slots[i - 1]);

  std::string data = "\x04";
  // Added as a single character, since a zero inside a string literal would end the text and be
  // lost.
  data += '\0';
  data += be16(object.kind) + be16(object.has_id ? 0 : 0xFFFF);
  data += be16(object.x) + be16(object.y) + be16(object.w) + be16(object.h);
  data += '\0';  // BFONT
  data += static_cast<char>(object.font);
  data += be16(0);
  for (int i = 0; i < 8; ++i) data += be16(0xFFFF);
  data += be16(tab_count);
  for (int i = 0; i < 8; ++i) data += be16(object.accepts_tabs ? steps[i] : -1);
  data += be16(10) + be16(0) + be16(object.strings.size()) + be32(object.style);
  data += be16(object.bx) + be16(object.by) + be16(object.bw) + be16(object.bh);
  std::string button = object.button;
  // Fills the label with zeros to a field of exactly 32 bytes. It works on a copy because the
  // object is const.
  button.resize(32, '\0');
  data += button;
  data += be16(0) + be16(0) + be16(0) + be16(0);
  // The fixed part has room for eight steps. An object without a TABS line counts 64 and gets all
  // of them again here, 128 more bytes, so its IHDR data is 238 bytes long instead of 110.
  if (tab_count > 8)
    for (int i = 0; i < tab_count; ++i) data += be16(steps[i]);

  std::string offsets, text;
  for (const std::string& string : object.strings) {
    // The offset is taken before the string is added, so it points to the string's first byte,
    // counted from the start of the text. Offsets have 16 bits, which limits the text to 64 KiB.
    offsets += be16(text.size());
    text += string + '\0';
  }
  // Keeps the text at an even length, and the padding counts in the TDAT size. The title's 14
  // characters and its zero make 15 bytes, so one more is added.
  if (text.size() % 2) text += '\0';
  // Each chunk is a four-letter name, a 32-bit length and the data.
  return "IHDR" + be32(data.size()) + data + "TOFF" + be32(offsets.size()) + offsets + "TDAT" +
         be32(text.size()) + text;
}

TEST_F(Tickerclip, FolioScriptCompilesIntoTheQuotesFolio) {
  Choices choices;
  choices.name = long_name;
  choices.add_date = 1;
  choices.format = 2;
  run_task(choices);
  ASSERT_TRUE(support::exists(PROGRAM_FOLIOPRESS)) << "foliopress is not built";

  // What the host does for the MAKEFOLIO line.
  support::RunOptions options;
  options.directory = directory().path();
  support::RunResult compiled = support::run_program(
      PROGRAM_FOLIOPRESS, {"foolout.tmp", "quotes.pdb", long_name + " "}, options);
  ASSERT_EQ(compiled.exit_status, 0);
  // The banner is skipped up to its last words instead of being compared. The search text is 11
  // characters long, which is the 11 added below.
  std::size_t banner_end = compiled.out.find("Platform.\n\n");
  ASSERT_NE(banner_end, std::string::npos) << compiled.out;
  // The script gives the LABEL no width or height, so its 150 and 130 are the same defaults that
  // FolioObject starts with.
  EXPECT_EQ(compiled.out.substr(banner_end + 11),
            "0) Object Type LABEL at (1,1,150,130)\n"
            "1) Object Type POPWINDOW at (10,25,140,121)\n"
            "2) Object Type WINDOW at (2,127,156,25)\n"
            "3) Object Type WINDOW at (2,15,156,109)\n"
            "Done.  Choose 'Quit' from the 'File' menu to exit.\n");

  Database folio = read_database(file("quotes.pdb"));
  EXPECT_EQ(folio.name, "Portfolio Quotes for the Desk. ");
  EXPECT_EQ(folio.type, "Info");
  EXPECT_EQ(folio.creator, "SkRt");
  // Must stop the test on failure, since records 0 to 3 are indexed below.
  ASSERT_EQ(folio.records.size(), 4u);

  FolioObject title{7};
  title.has_id = true;
  title.x = 1;
  title.y = 1;
  title.font = 1;
  title.style = 1u << 0;  // INVERTED
  title.accepts_tabs = false;
  title.strings = {" Stock Quotes "};
  EXPECT_EQ(folio.records[0], folio_record(title));

  FolioObject credits{3};
  credits.x = 10;
  credits.y = 25;
  credits.w = 140;
  credits.h = 121;
  credits.bx = 127;
  credits.by = 1;
  credits.bw = 15;
  credits.bh = 11;
  credits.button = "?";
  credits.style = 1u << 9;  // ALIGN_CENTER
  // The separate strings of a TEXT list end up as one string, joined by carriage returns with none
  // after the last. The \" \" entries survive as lines holding one blank.
  credits.strings = {
      " \r<$FONT=1>Stock Quotes</$FONT>\r \rCreated with Corvale \r"
      "Quotes may be delayed by\r20 minutes or more.\r \rhttp://www.quorvane.example/"};
  EXPECT_EQ(folio.records[1], folio_record(credits));

  FolioObject footer{2};
  footer.x = 2;
  footer.y = 127;
  footer.w = 156;
  footer.h = 25;
  footer.style = 1u << 3 | 1u << 9;  // NO_BORDER ALIGN_CENTER
  footer.strings = {"quotes.example.net\rQuotes and Information."};
  EXPECT_EQ(folio.records[2], folio_record(footer));

  FolioObject table{2};
  table.x = 2;
  table.y = 15;
  table.w = 156;
  table.h = 109;
  // VERT_RULE HORIZ_RULE ALIGN_CENTER, and BUTTON_SCROLL_E: scroll button value 5.
  table.style = 1u << 2 | 1u << 1 | 1u << 9 | 1u << 18 | 1u << 23;
  // Seven stops fit into the fixed part, so this is the one record of the four without the long
  // list of steps at its end.
  table.tabs = {37, 82, 127, 172, 217, 262, 327};
  // Cells on one script line are joined by tabs and the lines by carriage returns, so the whole
  // table, titles included, is a single string.
  table.strings = {
      "<$font=1>TICKER</$font>\t<$font=1>TIME</$font>\t<$font=1>PRICE $</$font>\t"
      "<$font=1>CHG. $</$font>\t<$font=1>CHG. %</$font>\t<$font=1>VOLUME</$font>"
      "\rMSFT\t4:00pm\t29.99\t+0.31\t(+1.04%)\t52,319,600"
      "\rIBM\t4:01pm\t96.21\t-0.42\t(-0.43%)\t5,102,300"
      "\rAAPL\t4:00pm\t87.33\t+1.27\t(+1.48%)\t31,452,100"};
  EXPECT_EQ(folio.records[3], folio_record(table));
}

// With no foolin.tmp the text from before stays untouched, and the host is still told to build a
// database from it.
TEST_F(Tickerclip, MissingPageStillAsksForTheBuild) {
  put("params.in", params_in({}));
  put("foolout.tmp", "earlier text");
  run("-r0");
  EXPECT_EQ(file("foolout.tmp"), "earlier text");
  EXPECT_EQ(file("status.out"), "MAKEDOC foolout.tmp \"Stock Quotes\" /t\r\nDONE\r\n");
}

// In this format the script is made from whatever fdocout.tmp holds. The first run finds none and
// writes no script, though it still asks for the build. The second finds a text put there by hand
// and converts it without changing it.
TEST_F(Tickerclip, MissingPageInTheFolioFormatConvertsTheTextThere) {
  Choices choices;
  choices.format = 2;
  put("params.in", params_in(choices));
  run("-r0");
  EXPECT_FALSE(has("foolout.tmp"));
  EXPECT_EQ(file("status.out"), "MAKEFOLIO foolout.tmp \"Stock Quotes\"\r\nDONE\r\n");

  put("fdocout.tmp", folio_text);
  run("-r0");
  EXPECT_EQ(file("fdocout.tmp"), folio_text);
  EXPECT_EQ(file("foolout.tmp"), to_text_mode(folio_template + folio_rows));
}

// A folio cell with a double quote gets an apostrophe, an unknown symbol the service's
// text shortened to "Unknown:", and a carriage return from a character reference stays
// inside its quoted cell.
TEST_F(Tickerclip, FolioCellsStayQuoted) {
  // The row of column titles must not turn up among the expected rows, since the template brings
  // its own. Left as it is, the carriage return would put OUTFILE at the start of a script line.
  const std::string page =
      "<div class=\"yfnc_modtitle1\"><table><tr><th>Symbol</th><th>Time</th><th>Trade</th>"
      "<th>Change</th><th>Volume</th></tr>"
      "<tr><td>No such ticker symbol. <a href=\"/l?s=XYZ\">Look Up Symbol for XYZ</a></td></tr>"
      "<tr><td>BRK&#34;B</td><td>a&#13;OUTFILE x</td></tr></table>"
      "<a href=\"/d\">Download to Spreadsheet</a>";
  Choices choices;
  choices.format = 2;
  // run_task would supply the standard quotes page, so parameters and page are placed by hand and
  // -r0 runs without a -s before it.
  put("params.in", params_in(choices));
  put("foolin.tmp", page);
  run("-r0");
  EXPECT_EQ(file("foolout.tmp"),
            to_text_mode(folio_template + "\"Unknown: XYZ\" \n\"BRK'B\" \"a OUTFILE x\" \n"));
}

}  // namespace
