// catalogclip end to end: the built plug-in run the way the host runs it, on a page of
// new and updated software laid out as the catalogue lays it out, in both output formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/homepage_task.h"

namespace {

using platform::to_text_mode;

// The catalogue page: navigation, the list of new software (a column header row, a full
// first item with icon and rating cells, a download anchor and a product anchor without
// a file ending, then short items up to 12) and the list of updated software.
const std::string catalog_page =
    R"(<html>
<head>
<title>Catalogue #1: New and Updated Software for Palm OS</title>
</head>
<body>
<div id="nav_top"><a href="/">Home</a> | <a href="/search.cfm">Search</a></div>
<div class="section">New Software</div>
<div class="list_full">
<table>
<tr><td>#</td><td>Software Title</td></tr>
<tr><td align="center">1</td><td nowrap><img src="/img/new.gif"> NEW</td><td><div class="order"><div class="title"><a href="/index.cfm?fuseaction=software.showsoftware&prodID=501">Tide Tables</a> )"
    "\xE2\x80\x93"
    R"( Utilities</div><div class="description">Tide tables for 300 ports, the #1 choice.</div><div class="price">$9.95</div>| Downloads: 1204 | Be the first to rate it</div><a href="/index.cfm?prodID=501&fuseaction=software.redirector&file=tides.prc&type=zip">Download</a> now</td><td align=left><img src="/img/stars0.gif"> 0 votes</td></tr>
<tr><td align="center">2</td><td><div class="order"><div class="title">Star Map</div><a href="/index.cfm?prodID=502&fuseaction=software.redirector&file=starmap&type=zip">Get it</a> today</div></td></tr>
<tr><td align="center">3</td><td>Three</td></tr>
<tr><td align="center">4</td><td>Four</td></tr>
<tr><td align="center">5</td><td>Five</td></tr>
<tr><td align="center">6</td><td>Six</td></tr>
<tr><td align="center">7</td><td>Seven</td></tr>
<tr><td align="center">8</td><td>Eight</td></tr>
<tr><td align="center">9</td><td>Nine</td></tr>
<tr><td align="center">10</td><td>Ten</td></tr>
<tr><td align="center">11</td><td>Eleven</td></tr>
<tr><td align="center">12</td><td>Twelve</td></tr>
</table>
</div>
<div class="section">Updated Software</div>
<div class="list_full">
<table>
<tr><td align="center">1</td><td><div class="order"><div class="title">Pocket Ledger 3.2</div><div class="updated"><span class="date">Jan 12, 2007</span></div><div class="price">Free</div></div></td></tr>
</table>
</div>
<div id="nav_bottom"><a href="/about.cfm">About</a></div>
</body>
</html>
)";

using Choices = support::HomepageChoices;

const std::string progress = "Scanning title\nScanning body\n";

class Catalogclip : public ::testing::Test, protected support::HomepageTask {
 protected:
  Catalogclip()
      : HomepageTask(PROGRAM_CATALOGCLIP,
                     "HTTP http://catalog.example.net/index.cfm?fuseaction=software.newupdated "
                     "gearin.tmp\r\nMESSAGE Analyzing Page...\r\nRETURN\r\n",
                     "gearin.tmp") {}
  // One task as the host runs it: -s, the fetch (the page given), -r0.
  support::RunResult run_task(const Choices& choices, const std::string& page = catalog_page) {
    return HomepageTask::run_task(choices, page);
  }
};

const std::string banner =
    "PalmGear Homepage Clipper Module\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module formats Software news and\n"
    "information from the PalmGear web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n";

TEST_F(Catalogclip, HostQueriesAnswerInDataOut) {
  support::expect_host_query_answers(
      *this, {"PalmGear (catalog.example.net)",
              to_text_mode("PalmGear Homepage Clipper Module\n"
                           "Version 2.12.00, May 16, 2006\n"
                           "Part of the Quorvane desktop kit\n"
                           "\n"
                           "This module formats Software news and\n"
                           "information from the PalmGear web site,\n"
                           "converting it into a doc file for viewing\n"
                           "on the Palm.\n"),
              to_text_mode("PalmGear Homepage (catalog.example.net)\n"
                           "UPDATE 3\n"
                           "catalogclip.exe\n"
                           "http://www.quorvane.example/download/plugins/catalogclip.zip\n"
                           "Update PalmGear Plug-in\n"
                           "CHECKBOX 4 0 0 1\n"
                           "Add Date to Name\n"
                           "Add Time to Name\n"
                           "Include Title in Page\n"
                           "Options\n"
                           "RADIO 3 0\n"
                           "Pelagra\n"
                           "Generic Doc\n"
                           "Output Format\n")});
}

TEST_F(Catalogclip, FailedFetchAnswersWithTheErrorLine) {
  support::expect_error_line(*this, "ERROR: Could not fetch requested page");
}

TEST_F(Catalogclip, OtherSwitchesPrintTheBannerAndWriteNothing) {
  put("params.in", params_in({}));
  put("gearin.tmp", catalog_page);
  support::expect_banner_only(*this, {"", "-r1", "-x", "-S"}, banner, {"gearout.tmp"});
}

TEST_F(Catalogclip, StartWithoutParamsAsksForTheFixedPage) {
  run("-s");
  EXPECT_EQ(file("status.out"),
            "HTTP http://catalog.example.net/index.cfm?fuseaction=software.newupdated "
            "gearin.tmp\r\nMESSAGE Analyzing Page...\r\nRETURN\r\n");
}

const std::string address_line =
    "http://catalog.example.net/index.cfm?fuseaction=software.newupdated\r\n";

// Twenty 0x97 dashes after five blanks: the generic doc's rule.
const std::string plain_rule = "     " + std::string(20, '\x97') + "\r\n";

// The title, with "#" removed, wrapped at the first blank after the 20th character.
const std::string markup_title =
    "\r\n<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Catalogue 1: New and Updated\">\r\n"
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Software for Palm OS\">\r\n";
const std::string plain_title = "\r\nCatalogue 1: New and Updated\r\nSoftware for Palm OS";

// Items 3 to 9 have only their heading and their name.
std::string markup_item(int number, const std::string& name) {
  return "<HRULE><HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"Item " + std::to_string(number) +
         "\">\r\n\r\n" + name + " \r\n\r\n";
}
std::string plain_item(int number, const std::string& name) {
  return plain_rule + "Item " + std::to_string(number) + "\r\n\r\n\r\n" + name + " \r\n\r\n";
}

// The first item in both formats after its heading: the title line with the en dash as
// ":", the description without "#", the price, the download count, the download anchor
// as the rewritten address in brackets on a line of its own, and the anchor's text after
// the paragraph the rewriting put in. Rating and icon cells are gone.
const std::string first_item_text =
    "- Tide Tables : Utilities\r\n"
    "Tide tables for 300 ports, the 1 choice.\r\n"
    "Price: $9.95\r\n"
    "Downloads: 1204 | \r\n"
    "[href=\"http://download.example.net/dl2.php/501.zip/tides.prc\"]\r\n"
    "\r\n"
    "Download now \r\n"
    "\r\n";
// An anchor without a file ending stays out of the text, but its rewritten address still
// breaks the text after it.
const std::string second_item_text = "- Star Map\r\n\r\nGet it today \r\n\r\n";
const std::string updated_item_text =
    "- Pocket Ledger 3.2\r\n"
    "Updated: --------------------\r\n"
    "Date: Jan 12, 2007\r\n"
    "Price: Free \r\n"
    "\r\n";

const std::string markup_lists =
    "\r\n<HRULE><BOOKMARK NAME=\"New Software\"> <HEADER FONT=1 TEXT=\"New Software\"> \r\n\r\n"
    "<HRULE><HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"Item 1\">\r\n\r\n" +
    first_item_text + "<HRULE><HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"Item 2\">\r\n\r\n" +
    second_item_text + markup_item(3, "Three") + markup_item(4, "Four") + markup_item(5, "Five") +
    markup_item(6, "Six") + markup_item(7, "Seven") + markup_item(8, "Eight") +
    markup_item(9, "Nine") + markup_item(10, "Ten") +
    "11\r\nEleven \r\n\r\n"
    "12\r\nTwelve \r\n\r\n"
    "\r\n<HRULE><BOOKMARK NAME=\"Updated Soft.\"> <HEADER FONT=1 TEXT=\"Updated Software\"> "
    "\r\n\r\n"
    "<HRULE><HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"Item 1\">\r\n\r\n" +
    updated_item_text + "<HRULE>";

const std::string plain_lists =
    "\r\n" + plain_rule +
    "\x8D"
    "NEW SOFTWARE \r\n\r\n" +
    plain_rule + "Item 1\r\n\r\n\r\n" + first_item_text + plain_rule + "Item 2\r\n\r\n\r\n" +
    second_item_text + plain_item(3, "Three") + plain_item(4, "Four") + plain_item(5, "Five") +
    plain_item(6, "Six") + plain_item(7, "Seven") + plain_item(8, "Eight") + plain_item(9, "Nine") +
    plain_item(10, "Ten") +
    "11\r\nEleven \r\n\r\n"
    "12\r\nTwelve \r\n\r\n"
    "\r\n" +
    plain_rule +
    "\x8D"
    "UPDATED SOFTWARE \r\n\r\n" +
    plain_rule + "Item 1\r\n\r\n\r\n" + updated_item_text + "\r\n" + plain_rule + "<\x8D>\r\n";

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// A radio index that names neither format (only a hand-edited params.in has one) counts
// as the first format.
TEST_F(Catalogclip, DocMarkupFormat) {
  for (int format : {0, 5}) {
    Choices choices;
    choices.format = format;
    support::RunResult result = run_task(choices);
    EXPECT_EQ(result.err, progress);
    EXPECT_EQ(result.out, "");
    std::string text = file("gearout.tmp");
    EXPECT_EQ(text, address_line + markup_title + markup_lists) << format;
    EXPECT_EQ(occurrences(text, "<BOOKMARK"), 2u);
    EXPECT_EQ(occurrences(text, "#"), 0u);
    EXPECT_EQ(file("status.out"), "MAKEDOC gearout.tmp \"New on PalmGear\" /t\r\nDONE\r\n");
  }
}

// With date and time the name is cut to 31 characters, in the middle of the time.
TEST_F(Catalogclip, GenericDocFormatWithDateAndTime) {
  Choices choices;
  choices.add_date = 1;
  choices.add_time = 1;
  choices.format = 1;
  support::RunResult result = run_task(choices);
  EXPECT_EQ(result.err, progress);
  EXPECT_EQ(file("gearout.tmp"), address_line + plain_title + plain_lists);
  EXPECT_EQ(file("status.out"),
            "MAKEDOC gearout.tmp \"New on PalmGear 12/20/26 11:06:\"\r\nDONE\r\n");
}

// Without the title the first list heading follows the address line at once: no heading
// tag is opened and no "\">" is left over.
TEST_F(Catalogclip, TitleCleared) {
  struct Case {
    int format;
    std::string text;
  };
  const Case cases[] = {{0, address_line + markup_lists}, {1, address_line + plain_lists}};
  for (const Case& c : cases) {
    Choices choices;
    choices.include_title = 0;
    choices.format = c.format;
    support::RunResult result = run_task(choices);
    EXPECT_EQ(result.err, progress) << c.format;
    EXPECT_EQ(file("gearout.tmp"), c.text) << c.format;
  }
}

// Without "UPDATED SOFTWARE" the first list runs to the end of the page and the second
// list is empty. Without "<TITLE" the title runs from the first ">" to "</TITLE".
TEST_F(Catalogclip, PagesWithoutMarkers) {
  const std::string page =
      "<html><body><p>Hello #2</title>\n"
      "<h2>New Software</h2><div class=\"list_full\">\n"
      "<table><tr><td align=\"center\">1</td><td>Solo</td></tr></table>\n"
      "<div id=\"nav_bottom\">About</div>\n"
      "</body></html>\n";
  struct Case {
    int format;
    std::string text;
  };
  const Case cases[] = {
      {0,
       address_line +
           "\r\n<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"\r\n\r\nHello 2\">\r\n"
           "\r\n<HRULE><BOOKMARK NAME=\"New Software\"> <HEADER FONT=1 TEXT=\"New Software\"> \r\n"
           "\r\n<HRULE><HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"Item 1\">\r\n\r\n"
           "Solo\r\n\r\nAbout "
           "\r\n<HRULE><BOOKMARK NAME=\"Updated Soft.\"> <HEADER FONT=1 TEXT=\"Updated Software\">"
           "<HRULE>"},
      {1, address_line + "\r\n\r\n\r\nHello 2" + "\r\n" + plain_rule +
              "\x8D"
              "NEW SOFTWARE \r\n" +
              "\r\n" + plain_rule + "Item 1\r\n\r\n\r\nSolo\r\n\r\nAbout " + "\r\n" + plain_rule +
              "\x8D"
              "UPDATED SOFTWARE" +
              "\r\n" + plain_rule + "<\x8D>\r\n"},
  };
  for (const Case& c : cases) {
    Choices choices;
    choices.format = c.format;
    run_task(choices, page);
    EXPECT_EQ(file("gearout.tmp"), c.text) << c.format;
  }
}

TEST_F(Catalogclip, MissingPageStillAsksForTheBuild) {
  put("params.in", params_in({}));
  put("gearout.tmp", "earlier text");
  support::RunResult result = run("-r0");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file("gearout.tmp"), "earlier text");
  EXPECT_EQ(file("status.out"), "MAKEDOC gearout.tmp \"New on PalmGear\" /t\r\nDONE\r\n");
}

// A document that cannot be written (here a folder of that name) gets no text; the build
// line still goes out.
TEST_F(Catalogclip, UnwritableDocumentStillAsksForTheBuild) {
  put("params.in", params_in({}));
  put("gearin.tmp", catalog_page);
  ASSERT_TRUE(std::filesystem::create_directory(directory().file("gearout.tmp")));
  support::RunResult result = run("-r0");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file("status.out"), "MAKEDOC gearout.tmp \"New on PalmGear\" /t\r\nDONE\r\n");
}

// Without params.in the defaults hold: doc markup, title included, no date or time.
TEST_F(Catalogclip, BuildWithoutParamsUsesTheDefaults) {
  put("gearin.tmp", catalog_page);
  run("-r0");
  EXPECT_EQ(file("gearout.tmp"), address_line + markup_title + markup_lists);
  EXPECT_EQ(file("status.out"), "MAKEDOC gearout.tmp \"New on PalmGear\" /t\r\nDONE\r\n");
}

}  // namespace
