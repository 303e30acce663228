// The six filter builds: indentation rule, scan window size, <TH cells and the
// header-row layout of the stock quotes build, as exact output bytes.
#include "plugins/common/filter_settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "plugins/catalogclip/filter_settings.h"
#include "plugins/common/filter_html.h"
#include "plugins/common/test_streams.h"
#include "plugins/newsclip/filter_settings.h"
#include "plugins/pagegrab/filter_settings.h"
#include "plugins/routeclip/filter_settings.h"
#include "plugins/skyclip/filter_settings.h"
#include "plugins/tickerclip/filter_settings.h"

namespace plugin {
namespace {

// Runs pages through the six plug-in builds of the filter and compares the output bytes. filtered
// makes new streams, calls filter_html and returns the output, passing the return value on only if
// the caller gave a place for it. The indentation tests check one rule twice, once through whole
// pages and once by calling indentation_groups directly, and the other tests pick builds whose
// window, header cells or table layout differ. Calls start from a bare FilterCall, so no site
// decorations appear.
std::string filtered(const std::string& page, const FilterSettings& settings, FilterCall call = {},
                     int* result = nullptr) {
  testing::Stream input = testing::stream_of(page);
  testing::Stream output = testing::empty_stream();
  int status = filter_html(input.get(), output.get(), call, settings);
  if (result) *result = status;
  return testing::contents(output.get());
}

// Builds expected indentation at three blanks per group; 0 gives an empty string. The count must
// not be negative, because the product becomes an unsigned string length.
std::string groups(int count) { return std::string(3 * count, ' '); }

TEST(FilterSettings, IndentationRulePerBuild) {
  // Levels: a 1, b 2, c 3, d 3 + 3 lists = 6, e 3 (the cell count outlives the table), f 0.
  const std::string page =
      "<table><tr><td>a<td>b<td>c<ul><ul><ul><li>d</ul></ul></ul></table>e<tr>f";
  struct Case {
    const char* name;
    const FilterSettings* settings;
    // Expected groups before the letters of the page. For d, at level 6, pagegrab is held at its
    // last level 5 and writes 15 blanks, routeclip gives 3 - 2 = 1 group, and catalogclip none.
    // The f has no column: the tr tag before it resets the cell count, so no build indents it.
    int a, b, c, d, e;
  } cases[] = {
      {"pagegrab", &pagegrab::filter_settings, 1, 2, 3, 5, 3},
      {"newsclip", &newsclip::filter_settings, 1, 2, 3, 5, 3},
      {"routeclip", &routeclip::filter_settings, 0, 0, 1, 1, 1},
      {"skyclip", &skyclip::filter_settings, 1, 1, 1, 1, 1},
      {"catalogclip", &catalogclip::filter_settings, 0, 0, 0, 0, 0},
      {"tickerclip", &tickerclip::filter_settings, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterCall call;
    call.output_format = 2;  // tickerclip's folio format keeps the plain table layout
    // The expected text is the same for the six builds except for the blanks, which shows that the
    // settings change the indentation and not the line breaks.
    EXPECT_EQ(filtered(page, *c.settings, call),
              "\r\n\r\n" + groups(c.a) + "a\r\n" + groups(c.b) + "b\r\n" + groups(c.c) +
                  "c\r\n\r\n" + groups(c.d) + "\x95 d\r\n\r\n" + groups(c.e) + "e\r\nf");
  }
}

// Levels below, between and above the limits of the builds. Level -2, which unmatched list ends
// can cause, must give 0 and not a negative count. Routeclip starts at its third level: 2 gives 0,
// 3 gives 1, and 8 is still 1.
TEST(FilterSettings, IndentationGroupsFormula) {
  struct Case {
    const FilterSettings* settings;
    int level;
    int groups;
  } cases[] = {
      {&pagegrab::filter_settings, -2, 0}, {&pagegrab::filter_settings, 4, 4},
      {&pagegrab::filter_settings, 9, 5},  {&routeclip::filter_settings, 2, 0},
      {&routeclip::filter_settings, 3, 1}, {&routeclip::filter_settings, 8, 1},
      {&skyclip::filter_settings, 0, 0},   {&skyclip::filter_settings, 1, 1},
      {&skyclip::filter_settings, 6, 1},   {&catalogclip::filter_settings, 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(indentation_groups(*c.settings, c.level), c.groups) << c.level;
}

TEST(FilterSettings, WindowSizeLimitsMarkersAndDownloadLinks) {
  // end_marker is a string here, and the loop passes its c_str(), which stays valid as long as the
  // row. The rows about links leave it empty, which means no marker.
  struct Case {
    const char* name;
    const FilterSettings* settings;
    std::string page;
    std::string end_marker;
    int result;
    std::string output;
  } cases[] = {
      {"33 characters never match in 32", &tickerclip::filter_settings, std::string(33, 'm') + "z",
       std::string(33, 'm'), -1, std::string(33, 'm') + "z"},
      {"32 characters match in 32", &tickerclip::filter_settings, "a" + std::string(32, 'm') + "z",
       std::string(32, 'm'), 0, "a"},
      {"101 characters never match in 100", &routeclip::filter_settings, std::string(101, 'm'),
       std::string(101, 'm'), -1, std::string(101, 'm')},
      {"download link within the 32-character window", &tickerclip::filter_settings,
       "<a href=\"http://x.com/file.zip\">f</a>", "", -1,
       "[href=\"http://x.com/file.zip\"]\r\n\r\nf"},
      {"download link beyond the 32-character window", &tickerclip::filter_settings,
       "<a href=\"http://x.com/files/file.zip\">f</a>", "", -1, "f"},
      {"the same link in the 200-character window", &catalogclip::filter_settings,
       "<a href=\"http://x.com/files/file.zip\">f</a>", "", -1,
       "[href=\"http://x.com/files/file.zip\"]\r\n\r\nf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterCall call;
    call.end_marker = c.end_marker.c_str();
    int result = 0;
    EXPECT_EQ(filtered(c.page, *c.settings, call, &result), c.output);
    EXPECT_EQ(result, c.result);
  }
}

TEST(FilterSettings, SiteBuildTags) {
  struct Case {
    const char* name;
    const FilterSettings* settings;
    std::string page;
    std::string output;
  } cases[] = {
      {"TH as TD in skyclip", &skyclip::filter_settings, "<table><tr><th>H</th><td>v</td></table>",
       "\r\n\r\n   H\r\n   v\r\n\r\n"},
      {"TH unknown in pagegrab", &pagegrab::filter_settings,
       "<table><tr><th>H</th><td>v</td></table>", "\r\n\r\nH\r\n   v\r\n\r\n"},
      {"THEAD counts as a header cell", &skyclip::filter_settings, "<table><thead>x",
       "\r\n\r\n   x"},
      {"THEAD unknown in newsclip", &newsclip::filter_settings, "<table><thead>x", "\r\nx"},
      {"site builds write link text as plain text", &newsclip::filter_settings,
       "<a href=\"a.htm\">say \"hi\"<br>x</a>", "say \"hi\"\r\nx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filtered(c.page, *c.settings), c.output);
  }
}

TEST(FilterSettings, HeaderRowLayout) {
  // Builds a table of 21 columns: "A", 19 empty titles and "Extra". The data row has 21 cells to
  // match.
  std::string many_header = "<table><tr><th>A</th>";
  std::string many_data = "<tr><td>1</td>";
  for (int i = 0; i < 19; ++i) {
    many_header += "<th></th>";
    many_data += "<td></td>";
  }
  // The 21st title is one more than the layout keeps, so it is written at once as text, ahead of
  // the labelled rows, and the 21st data cell comes out without a title.
  many_header += "<th>Extra</th></tr>";
  many_data += "<td>21st</td></tr></table>";
  // Used in formats 0, 1 and 2, so that the rows differ only in the layout the format selects.
  const std::string quotes =
      "<table><tr><th>Symbol</th><th>Time</th><th>Price</th></tr>"
      "<tr><td>MSFT</td><td>4:00pm</td><td>27.50</td></tr></table>";
  struct Case {
    const char* name;
    std::string page;
    int format;
    std::string output;
  } cases[] = {
      {"titles label the data row", quotes, 0,
       "\r\n\r\nSymbol\tMSFT\r\nTime\t4:00pm\r\nPrice\t27.50\n\r\n\r\n"},
      {"generic doc the same", quotes, 1,
       "\r\n\r\nSymbol\tMSFT\r\nTime\t4:00pm\r\nPrice\t27.50\n\r\n\r\n"},
      {"folio: one line per cell", quotes, 2,
       "\r\n\r\nSymbol\r\nTime\r\nPrice\r\n\r\nMSFT\r\n4:00pm\r\n27.50\r\n\r\n"},
      {"folio: an empty cell leaves an empty line",
       "<table><tr><td>a</td><td></td><td>x</td></tr></table>", 2, "\r\n\r\na\r\n\r\nx\r\n\r\n"},
      {"a 25-character title keeps 20",
       "<table><tr><th>ABCDEFGHIJKLMNOPQRSTUVWXY</th></tr><tr><td>v</td></tr></table>", 0,
       "\r\n\r\nABCDEFGHIJKLMNOPQRST\tv\n\r\n\r\n"},
      {"a 21st header cell is ordinary text; its column gets no title", many_header + many_data, 0,
       "Extra\r\n\r\nA\t1\r\n\r\n21st\n\r\n\r\n"},
      {"empty title and extra cells get no title",
       "<table><tr><th>A</th><th></th></tr><tr><td>1</td><td>2</td><td>3</td></tr></table>", 0,
       "\r\n\r\nA\t1\r\n2\r\n3\n\r\n\r\n"},
      {"a nested table starts its own header row",
       "<table><tr><th>Outer</th></tr><tr><td><table><tr><th>In</th></tr><tr><td>x</td></tr></"
       "table>"
       "</td></tr></table>",
       0, "\r\n\r\nOuter\t\r\n\r\nIn\tx\n\r\n\r\n"},
      {"a table's first row is always taken as titles", "<table><tr><td>x</td></tr></table>", 0,
       "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilterCall call;
    // Only the format changes between rows; the settings are tickerclip's throughout.
    call.output_format = c.format;
    EXPECT_EQ(filtered(c.page, tickerclip::filter_settings, call), c.output);
  }
}

}  // namespace
}  // namespace plugin
