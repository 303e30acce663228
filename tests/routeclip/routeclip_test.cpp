// routeclip end to end: the built plug-in run the way the host runs it, on directions
// pages and warning pages of the service's layout, in both output formats, with the
// address retry through -r1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/host_form.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;

// A directions page: navigation, the maneuvers table inside <tbody>, then the hotel hint.
const std::string directions_page = R"(<html>
<head><title>Driving Directions</title></head>
<body>
<table><tr><td><a href="/">Home</a></td><td><a href="/maps">Maps</a></td></tr></table>
<table class="directions">
<tbody>
<tr><td><b>Maneuvers</b></td><td><b>Distance</b></td></tr>
<tr><td>1:</td><td>Start out going <b>north</b> on MAIN ST.</td><td>0.2&nbsp<br></td></tr>
<tr><td>2:</td><td>Turn LEFT onto 1ST AVE &amp; continue.</td><td>1.4&nbsp;miles</td></tr>
<tr><td>3:</td><td>End at 500 Oak Rd</td><td><a href="/map?x=1">Map</a></td></tr>
</tbody>
</table>
<p>Total Est. Time: 5 minutes</p>
Need a place to stay?
</body></html>
)";

// From just after <tbody> to </tbody>: the cells of a row run on in one line, the column
// captions and the map link are gone, "&nbsp<" is a blank.
const std::string directions_text =
    " \r\n"
    "\r\n"
    "1:Start out going NORTH on MAIN ST.0.2 \r\n"
    "\r\n"
    "2:Turn LEFT onto 1ST AVE & continue.1.4 miles \r\n"
    "3:End at 500 Oak Rd ";

// A page without <tbody> whose "Maneuvers" caption comes before "Distance": the start
// table is tried in its own order, so the text starts after "<b>Distance</b>".
const std::string second_directions_page = R"(<html><body>
<table><tr><td><b>Maneuvers</b></td><td><b>Distance</b></td></tr>
<tr><td>1: Start out going EAST on MAIN ST.</td><td>0.3 miles</td></tr>
<tr><td>2: Merge onto I-55 N.</td><td>196.0 miles</td></tr>
</table>
<p>Total Distance: 196.3 miles</p>
<p>Need a place to stay? <a href="/hotels">Find hotels</a></p>
</body></html>
)";

const std::string second_directions_text =
    " \r\n"
    "1: Start out going EAST on MAIN ST.0.3 miles \r\n"
    "2: Merge onto I-55 N.196.0 miles \r\n"
    "\r\n"
    "Total Distance: 196.3 miles \r\n"
    "\r\n";

const std::string start_field =
    "<input type=text id=1a name=1a class=formField1 size=28 style=width:346 maxlength=80 value=\"";
const std::string end_field =
    "<input type=text id=2a name=2a class=formField1 size=28 style=width:346 maxlength=80 value=\"";

// A warning page with the given input fields (each a full field text with its value).
std::string warning_page(const std::string& fields) {
  return "<html><body>\n"
         "<table><tr><td><img src=\"/img/icon_warning_medium\" width=\"20\" height=\"20\"/></td>\n"
         "<td>We could not find one of your addresses. Please select \"Get Directions\" or "
         "revise your search.</td></tr></table>\n"
         "<form action=\"/directions/main.adp\">\n" +
         fields + "</form>\n</body></html>\n";
}

// 46 bytes: only the first 40 are taken.
const std::string long_proposal = "500 N Oak Road Suite 1200, Building C, Chicago";
const std::string cut_proposal = "500 N Oak Road Suite 1200, Building C, C";

const std::string both_fields =
    "From: " + start_field + "12 MAIN ST & 1ST AVE\">\nTo: " + end_field + long_proposal + "\">\n";

const std::string notice =
    "\r\nAll directions are provided for informational purposes only. directions.example.net "
    "makes no representation or warranty as to their content, road conditions, route "
    "usability or expeditiousness. You assume all risk of use. directions.example.net and "
    "its suppliers assume no responsibility for any loss or delay resulting from such use."
    "\r\n\r\nCopyright 2006 directions.example.net. All rights reserved.";
const std::string bookmark_line = "<\x8D>";

struct Choices {
  std::string name = "My Trip";
  std::string start_address = "12 Main St & 1st Ave";
  std::string start_city = "Springfield";
  std::string start_state = "IL";
  std::string start_zip = "62701";
  std::string end_address = "500 Oak Rd";
  std::string end_city = "Chicago";
  std::string end_state = "IL";
  std::string end_zip = "60601";
  int format = 0;
};

// params.in as the host writes it back from the plug-in's form.
std::string params_in(const Choices& c) {
  return support::FilledForm(PROGRAM_ROUTECLIP)
      .value("Palm File Name", c.name)
      .value("Start Address", c.start_address)
      .value("Start City", c.start_city)
      .value("Start State", c.start_state)
      .value("Start Zip", c.start_zip)
      .value("End Address", c.end_address)
      .value("End City", c.end_city)
      .value("End State", c.end_state)
      .value("End Zip", c.end_zip)
      .numbers("Output Format", {c.format})
      .params_in();
}

const std::string query_start =
    "HTTP http://directions.example.net/directions/main.adp?go=1&1y=US&1a=";
const std::string query_tail = " drivein.tmp\r\nMESSAGE Analyzing Page...\r\nRETURN\r\n";

// The query for the default choices, with the start and end address as sent.
std::string query(const std::string& start_address, const std::string& end_address) {
  return query_start + start_address + "&1c=Springfield&1s=IL&1z=62701&2y=US&2a=" + end_address +
         "&2c=Chicago&2s=IL&2z=60601" + query_tail;
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string default_query = query("12+Main+St+%26+1st+Ave", "500+Oak+Rd");

std::string markup_heading(const std::string& text) {
  return "<HEADER ALIGN=CENTER FONT=1 STYLE=UNDERLINED TEXT=\"" + text + "\">\r\n";
}
const std::string markup_title = "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Driving Directions\">\r\n" +
                                 markup_heading("12 Main St %26 1st Ave") + markup_heading("to") +
                                 markup_heading("500 Oak Rd");
const std::string plain_title =
    "Driving Directions\r\n12 Main St %26 1st Ave\r\nto\r\n500 Oak Rd\r\n";

const std::string markup_build = "MAKEDOC driveout.tmp \"My Trip\" /t\r\nDONE\r\n";
const std::string plain_build = "MAKEDOC driveout.tmp \"My Trip\"\r\nDONE\r\n";

class Routeclip : public ::testing::Test, protected support::PluginTask {
 protected:
  Routeclip() : PluginTask(PROGRAM_ROUTECLIP, {}) {}  // no dates: no test clock
  // -s for the choices, then the host's fetch of `page` into drivein.tmp.
  void start(const Choices& choices, const std::string& page) {
    put("params.in", params_in(choices));
    ASSERT_EQ(run("-s").exit_status, 0);
    put("drivein.tmp", page);
  }
};

const std::string menu_name = "Driving Directions (directions.example.net)";

const std::string banner =
    "Driving Directions (directions.example.net)\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module formats driving directions\n"
    "from directions.example.net, into a doc file\n"
    "format for viewing on the Palm.\n";

TEST_F(Routeclip, HostQueriesAnswerInDataOut) {
  support::expect_host_query_answers(
      *this, {menu_name,
              to_text_mode("Driving Directions (directions.example.net)\n"
                           "Version 2.12.00, May 16, 2006\n"
                           "Part of the Quorvane desktop kit\n"
                           "\n"
                           "This module formats driving directions from\n"
                           "directions.example.net, converting them into a\n"
                           "doc file for viewing on the Palm.\n"),
              to_text_mode("Driving Directions (directions.example.net)\n"
                           "UPDATE 3\n"
                           "routeclip.exe\n"
                           "http://www.quorvane.example/download/plugins/routeclip.zip\n"
                           "Update Directions Plug-in\n"
                           "TEXT 2 200 30\nDriving Directions\nPalm File Name\n"
                           "TEXT 2 200 50\n\nStart Address\n"
                           "TEXT 2 150 50\n\nStart City\n"
                           "TEXT 2 30 4\n\nStart State\n"
                           "TEXT 2 60 10\n\nStart Zip\n"
                           "TEXT 2 200 50\n\nEnd Address\n"
                           "TEXT 2 150 50\n\nEnd City\n"
                           "TEXT 2 30 4\n\nEnd State\n"
                           "TEXT 2 60 10\n\nEnd Zip\n"
                           "RADIO 3 0\nPelagra\nGeneric Doc\nOutput Format\n")});
}

TEST_F(Routeclip, FailedFetchAnswersWithTheErrorLine) {
  support::expect_error_line(*this, "ERROR: Could not fetch requested page");
}

TEST_F(Routeclip, OtherSwitchesPrintTheBannerAndWriteNothing) {
  put("params.in", params_in({}));
  put("drivein.tmp", directions_page);
  support::expect_banner_only(*this, {"", "-x", "-r2", "-S"}, banner, {"driveout.tmp"});
}

// The typed values as the query sends them: blanks, controls and bytes above 0x7F as
// "+", "&" as "%26", the destination ZIP under "2z". Values that would not fit their
// buffers (99 characters for addresses and cities, 11 for states and ZIP codes) are cut
// before the first "%26" that would pass the room.
TEST_F(Routeclip, QueryEncodesTheTypedValues) {
  struct Case {
    Choices choices;
    std::string status;
  };
  std::vector<Case> cases;
  cases.push_back({{}, default_query});

  Case accented;
  accented.choices.start_address = "12 Rue Cr\xE9pe";
  accented.choices.end_city =
      "Montr\xE9"
      "al";
  accented.choices.end_zip = "H2X 1Y4";
  accented.status = query_start +
                    "12+Rue+Cr+pe&1c=Springfield&1s=IL&1z=62701&2y=US&2a=500+Oak+Rd"
                    "&2c=Montr+al&2s=IL&2z=H2X+1Y4" +
                    query_tail;
  cases.push_back(accented);

  Case ampersands;
  ampersands.choices.start_address = std::string(50, '&');
  ampersands.choices.start_state = "&&&&";
  ampersands.choices.end_zip = "6060&&&&&&";
  ampersands.status = query_start + repeated("%26", 33) +
                      "&1c=Springfield&1s=%26%26%26&1z=62701&2y=US&2a=500+Oak+Rd"
                      "&2c=Chicago&2s=IL&2z=6060%26%26" +
                      query_tail;
  cases.push_back(ampersands);

  for (const Case& c : cases) {
    put("params.in", params_in(c.choices));
    run("-s");
    EXPECT_EQ(file("status.out"), c.status);
  }
}

TEST_F(Routeclip, StartWithoutParamsSendsEmptyValues) {
  run("-s");
  EXPECT_EQ(file("status.out"), query_start + "&1c=&1s=&1z=&2y=US&2a=&2c=&2s=&2z=" + query_tail);
}

TEST_F(Routeclip, DirectionsInTheMarkupFormat) {
  start({}, directions_page);
  EXPECT_EQ(file("status.out"), default_query);
  run("-r0");
  EXPECT_EQ(file("driveout.tmp"), markup_title + directions_text + notice);
  EXPECT_EQ(file("status.out"), markup_build);
  EXPECT_TRUE(has("drivein.tmp"));
}

TEST_F(Routeclip, DirectionsInTheGenericDoc) {
  Choices choices;
  choices.format = 1;
  start(choices, directions_page);
  run("-r0");
  EXPECT_EQ(file("driveout.tmp"), plain_title + directions_text + notice + bookmark_line);
  EXPECT_EQ(file("status.out"), plain_build);
}

// No start marker: the page is filtered from its beginning to its end, with the format's
// decorations; list items are indented once, from the third level on.
TEST_F(Routeclip, PageWithoutStartMarkerIsFilteredWhole) {
  const std::string page =
      "<html><head><title>Route</title></head><body>\n"
      "<h2>Route summary</h2>\n"
      "<p>Head north &amp; keep right.</p>\n"
      "<ul><li>Level one<ul><li>Level two<ul><li>Level three<ul><li>Level four</li></ul>"
      "</ul></ul></ul>\n"
      "<hr>Arrive.\n"
      "</body></html>\n";
  const std::string list =
      "\x95 Level one\r\n\r\n"
      "\x95 Level two\r\n\r\n"
      "   \x95 Level three\r\n\r\n"
      "   \x95 Level four\r\n\r\n";
  const std::string plain_rule = "     " + std::string(20, '\x97') + "\r\n";
  struct Case {
    int format;
    std::string text;
    std::string status;
  };
  const Case cases[] = {
      {0,
       markup_title +
           "Route \r\n\r\n"
           "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"Route summary\">\r\n\r\n"
           "Head north & keep right. \r\n\r\n" +
           list + "<HRULE>Arrive. " + notice,
       markup_build},
      {1,
       plain_title +
           "Route \r\n\r\nRoute summary\r\n\r\n\r\n"
           "Head north & keep right. \r\n\r\n" +
           list + plain_rule + "Arrive. " + notice + bookmark_line,
       plain_build},
  };
  for (const Case& c : cases) {
    Choices choices;
    choices.format = c.format;
    start(choices, page);
    run("-r0");
    EXPECT_EQ(file("driveout.tmp"), c.text) << c.format;
    EXPECT_EQ(file("status.out"), c.status) << c.format;
  }
}

// Both addresses proposed: -r0 notes them after the title, deletes the page and asks
// again with them (the end one cut to 40 bytes); -r1 appends the second page.
TEST_F(Routeclip, AddressRetryWithBothProposals) {
  start({}, warning_page(both_fields));
  run("-r0");
  const std::string using_lines =
      "\r\n* Using FROM address: 12 MAIN ST & 1ST AVE\r\n"
      "\r\n* Using TO address: " +
      cut_proposal + "\r\n";
  EXPECT_EQ(file("driveout.tmp"), markup_title + using_lines);
  EXPECT_FALSE(has("drivein.tmp"));
  EXPECT_EQ(file("status.out"),
            query("12+MAIN+ST+%26+1ST+AVE", "500+N+Oak+Road+Suite+1200,+Building+C,+C"));

  put("drivein.tmp", second_directions_page);
  run("-r1");
  EXPECT_EQ(file("driveout.tmp"), markup_title + using_lines + second_directions_text + notice);
  EXPECT_EQ(file("status.out"), markup_build);
}

// Only one address proposed: the other keeps its typed value. A trailing blank the user
// typed is sent as "+", so the query never holds a blank before " drivein.tmp".
TEST_F(Routeclip, AddressRetryWithOneProposal) {
  struct Case {
    std::string fields;
    std::string using_line;
    std::string start_address, end_address;
  };
  const Case cases[] = {
      {start_field + "1 Elm St\">\n", "\r\n* Using FROM address: 1 Elm St\r\n", "1+Elm+St",
       "500+Oak+Rd+"},
      {end_field + long_proposal + "\">\n", "\r\n* Using TO address: " + cut_proposal + "\r\n",
       "12+Main+St+%26+1st+Ave", "500+N+Oak+Road+Suite+1200,+Building+C,+C"},
      // 40 "&" would encode to 120 characters: the new address keeps 33 "%26".
      {start_field + std::string(45, '&') + "\">\n",
       "\r\n* Using FROM address: " + std::string(40, '&') + "\r\n", repeated("%26", 33),
       "500+Oak+Rd+"},
  };
  for (const Case& c : cases) {
    Choices choices;
    choices.format = 1;
    choices.end_address = "500 Oak Rd ";
    start(choices, warning_page(c.fields));
    run("-r0");
    const std::string title =
        "Driving Directions\r\n12 Main St %26 1st Ave\r\nto\r\n500 Oak Rd \r\n";
    EXPECT_EQ(file("driveout.tmp"), title + c.using_line);
    EXPECT_EQ(file("status.out"), query(c.start_address, c.end_address));

    put("drivein.tmp", directions_page);
    run("-r1");
    EXPECT_EQ(file("driveout.tmp"),
              title + c.using_line + directions_text + notice + bookmark_line);
    EXPECT_EQ(file("status.out"), plain_build);
  }
}

// A proposal ends before its closing quote, or at the end of the data.
TEST_F(Routeclip, ProposalEndsAtTheEndOfTheData) {
  start({}, warning_page("") + end_field + "9 Last");
  run("-r0");
  EXPECT_EQ(file("driveout.tmp"), markup_title + "\r\n* Using TO address: 9 Last\r\n");
  EXPECT_EQ(file("status.out"), query("12+Main+St+%26+1st+Ave", "9+Last"));
}

// A warning page without input fields is converted as a page: the last start marker
// (the warning icon) matches, the text runs to the next "</tr>", and the hint sentence
// becomes a paragraph break. With -r1 a warning page is never looked for again.
TEST_F(Routeclip, WarningPagesConvertedAsPages) {
  const std::string warning_text = " We could not find one of your addresses. \r\n\r\n";
  start({}, warning_page(""));
  run("-r0");
  EXPECT_EQ(file("driveout.tmp"), markup_title + warning_text + notice);
  EXPECT_EQ(file("status.out"), markup_build);

  put("driveout.tmp", "earlier text");
  put("drivein.tmp", warning_page(both_fields));
  run("-r1");
  EXPECT_EQ(file("driveout.tmp"), "earlier text" + warning_text + notice);
  EXPECT_EQ(file("status.out"), markup_build);
  EXPECT_TRUE(has("drivein.tmp"));
}

// Missing files: no text, but the build line all the same; the name is cut to 31.
TEST_F(Routeclip, MissingFilesStillAskForTheBuild) {
  Choices choices;
  choices.name = "Directions to the Lake House Trip";
  put("params.in", params_in(choices));
  const std::string build =
      "MAKEDOC driveout.tmp \"Directions to the Lake House Tr\" /t\r\nDONE\r\n";

  run("-r0");  // no drivein.tmp
  EXPECT_FALSE(has("driveout.tmp"));
  EXPECT_EQ(file("status.out"), build);

  put("drivein.tmp", directions_page);
  run("-r1");  // no driveout.tmp from an earlier run
  EXPECT_FALSE(has("driveout.tmp"));
  EXPECT_EQ(file("status.out"), build);
}

}  // namespace
