// skyclip end to end: the built plug-in run the way the host runs it, on local weather
// pages of the service's layout, in both output formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/host_form.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;

// A local page: navigation links, the location line, the search box with its image, the
// conditions table (captions in TH cells, tags the replacement table removes or turns into
// labels), the forecast, an anchor, the local links box and the end of the conditions.
const std::string weather_page = R"(<html><head><title>Local Weather</title></head>
<body>
<table><tr><td><a href="/">Home</a> | <a href="/maps">Maps</a></td></tr></table>
<B>Right Now for</B><BR>New York, NY (10001)<BR>
<form action="/search">New Search <IMG SRC="/img/go.gif" width="20"></form>
<TABLE>
<TR><TD VALIGN="top"  CLASS="obsTextA">Partly Cloudy</TD>
<TD colspan="2"><B>41&deg;F</B></TD></TR>
<TR><TD valign="top">Feels Like<BR>36&deg;F</TD></TR>
<TR><TH>Wind:</TH><TD>From NW at 12 mph</TD></TR>
<TR><TH>Humidity:</TH><TD>52%</TD></TR>
<TR><TD>precip: 0.00 in</TD></TR>
</TABLE>
<p>Tonight: Low<BR>33&deg;F  High<BR>45&deg;F</p>
<FONT CLASS="blueFont10">Showers likely after midnight.</FONT>
<p><a href="/radar">Local radar map</a> More &gt; news</p>
<div id="locallinker"><TABLE><TR><TD>Local links</TD></TR></TABLE>
Yesterday's Weather
Scroll Down for more
<p>Never shown</p>
</body></html>
)";

// The conditions as both formats write them: cells of the nuked tags run on in one line,
// every line inside a cell (and after the table, until the next row) gets three blanks,
// "Low<BR>" and "High<BR>" join their values, the anchor and the local links are gone.
const std::string conditions =
    " \r\n"
    "\r\n"
    "Partly Cloudy 41\xB0"
    "F \r\n"
    "36\xB0"
    "F \r\n"
    "\r\n"
    "   Wind:\r\n"
    "   From NW at 12 mph \r\n"
    "\r\n"
    "   Humidity:\r\n"
    "   52% \r\n"
    "\r\n"
    "   Precipitation: 0.00 in \r\n"
    "\r\n"
    "   Tonight: Low: 33\xB0"
    "F High: 45\xB0"
    "F \r\n"
    "   Forecast: Showers likely after midnight. \r\n"
    "\r\n"
    "   More news ";

const std::string markup_location =
    "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Weather Report for New York, NY (10001)\">";
const std::string markup_conditions_heading =
    "\n\n<HEADER ALIGN=LEFT FONT=1 TEXT=\"Current Conditions\">\n";
const std::string plain_location = "Weather Report for New York, NY (10001)";
const std::string plain_conditions_heading =
    "\n\xAC"
    "urrent Conditions\n";
const std::string bookmark_line = "<\x8D>";

struct Choices {
  std::string zip_code = "10001";
  int add_date = 0;
  int add_time = 0;
  int format = 0;
};

// params.in as the host writes it back from the plug-in's form.
std::string params_in(const Choices& choices) {
  return support::FilledForm(PROGRAM_SKYCLIP)
      .value("5-Digit Zip Code", choices.zip_code)
      .numbers("Options", {choices.add_date, choices.add_time})
      .numbers("Output Format", {choices.format})
      .params_in();
}

const std::string request_10001 =
    "HTTP http://weather.example.net/outlook/homeandgarden/home/local/10001 wthrin.tmp\r\n"
    "MESSAGE Analyzing Page...\r\nRETURN\r\n";

class Skyclip : public ::testing::Test, protected support::PluginTask {
 protected:
  Skyclip() : PluginTask(PROGRAM_SKYCLIP) {}
  // params.in for the choices, the fetched page, then -r0.
  void convert(const Choices& choices, const std::string& page) {
    put("params.in", params_in(choices));
    put("wthrin.tmp", page);
    ASSERT_EQ(run("-r0").exit_status, 0);
  }
};

const std::string menu_name = "Local Weather (weather.example.net)";

const std::string banner =
    "Local Weather (weather.example.net)\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module formats local weather information\n"
    "from weather.example.net, converting it into a doc\n"
    "file for viewing on the Palm.\n";

TEST_F(Skyclip, HostQueriesAnswerInDataOut) {
  support::expect_host_query_answers(
      *this, {menu_name,
              to_text_mode("Local Weather (weather.example.net)\n"
                           "Version 2.12.02, September 11, 2006\n"
                           "Part of the Quorvane desktop kit\n"
                           "\n"
                           "This module formats local weather information\n"
                           "from weather.example.net, converting it into a doc\n"
                           "file for viewing on the Palm.\n"),
              to_text_mode("Local Weather (weather.example.net)\n"
                           "UPDATE 3\n"
                           "skyclip.exe\n"
                           "http://www.quorvane.example/download/plugins/skyclip.zip\n"
                           "Update Weather Plug-in\n"
                           "NUMBER 2 70 5\n"
                           "\n"
                           "5-Digit Zip Code\n"
                           "CHECKBOX 3 0 0\n"
                           "Add Date to Name\n"
                           "Add Time to Name\n"
                           "Options\n"
                           "RADIO 3 0\n"
                           "Pelagra\n"
                           "Generic Doc\n"
                           "Output Format\n")});
}

TEST_F(Skyclip, FailedFetchAnswersWithTheErrorLine) {
  support::expect_error_line(*this, "ERROR: Could not fetch requested page");
}

// -r1 belongs to plug-ins that fetch twice; this one prints its banner for it.
TEST_F(Skyclip, SecondReturnAndOtherSwitchesPrintTheBannerAndWriteNothing) {
  put("params.in", params_in({}));
  put("wthrin.tmp", weather_page);
  support::expect_banner_only(*this, {"-r1", "", "-x", "-R0"}, banner, {"wthrout.tmp"});
}

TEST_F(Skyclip, StartAsksForTheLocalPage) {
  put("params.in", params_in({}));
  run("-s");
  EXPECT_EQ(file("status.out"), request_10001);
}

TEST_F(Skyclip, StartWithoutParamsAsksForAnEmptyZipCode) {
  run("-s");
  EXPECT_EQ(file("status.out"),
            "HTTP http://weather.example.net/outlook/homeandgarden/home/local/ wthrin.tmp\r\n"
            "MESSAGE Analyzing Page...\r\nRETURN\r\n");
}

// The ZIP code goes into the address's path: a hand-edited params.in with anything but
// digits there gets the error line instead of a request.
TEST_F(Skyclip, StartRefusesZipCodesThatAreNotDigits) {
  for (const char* zip_code : {"10001 params.in", "../../x", "1000a", "10001?q=1", "\xB9"}) {
    Choices choices;
    choices.zip_code = zip_code;
    put("params.in", params_in(choices));
    run("-s");
    EXPECT_EQ(file("status.out"), "ERROR: The ZIP code may hold digits only") << zip_code;
  }
}

TEST_F(Skyclip, MarkupFormatWithDateAndTime) {
  Choices choices;
  choices.add_date = 1;
  choices.add_time = 1;
  convert(choices, weather_page);
  EXPECT_EQ(file("wthrout.tmp"), markup_location + markup_conditions_heading + conditions);
  // "Weather for 10001 12/20/26 11:06:37 PM" cut to 31 characters.
  EXPECT_EQ(file("status.out"),
            "MAKEDOC wthrout.tmp \"Weather for 10001 12/20/26 11:0\" /t\r\nDONE\r\n");
}

TEST_F(Skyclip, GenericDocWithDate) {
  Choices choices;
  choices.add_date = 1;
  choices.format = 1;
  convert(choices, weather_page);
  EXPECT_EQ(file("wthrout.tmp"),
            plain_location + plain_conditions_heading + conditions + bookmark_line);
  EXPECT_EQ(file("status.out"), "MAKEDOC wthrout.tmp \"Weather for 10001 12/20/26\"\r\nDONE\r\n");
}

// Without the fetched page: an empty text (only the bookmark line in the generic doc),
// and the build line all the same.
TEST_F(Skyclip, MissingPageStillAsksForTheBuild) {
  struct Case {
    int format;
    std::string text;
    std::string status;
  };
  const Case cases[] = {
      {0, "", "MAKEDOC wthrout.tmp \"Weather for 10001\" /t\r\nDONE\r\n"},
      {1, bookmark_line, "MAKEDOC wthrout.tmp \"Weather for 10001\"\r\nDONE\r\n"},
  };
  for (const Case& c : cases) {
    Choices choices;
    choices.format = c.format;
    put("params.in", params_in(choices));
    put("wthrout.tmp", "earlier text");
    run("-r0");
    EXPECT_TRUE(has("wthrout.tmp"));
    EXPECT_EQ(file("wthrout.tmp"), c.text) << c.format;
    EXPECT_EQ(file("status.out"), c.status) << c.format;
  }
}

// Without the location marker the location is the page's text up to its first "<BR>";
// without "New Search" and its image the next ">" is looked for from there, so the text
// before it is passed over.
TEST_F(Skyclip, PageWithoutItsMarkers) {
  convert({},
          "<html><body>Sunny Valley, CA<BR>Updated 3:00 PM<p>Clear, 72&deg;F<BR>"
          "Scroll Down</body></html>");
  EXPECT_EQ(file("wthrout.tmp"),
            "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Weather Report for Sunny Valley, CA\">" +
                markup_conditions_heading +
                "Clear, 72\xB0"
                "F\r\n");
}

// Either entry of the end-marker list stops a filter call as its end marker does, and
// "Feels Like<BR>" and "Yesterday's Weather" vanish.
TEST_F(Skyclip, EndMarkerListStopsEachPiece) {
  const std::string head = "<B>Right Now for</B><BR>Reno, NV";
  const std::string search = "<BR>New Search<IMG SRC=\"go.gif\">";
  struct Case {
    std::string page;
    std::string text;
  };
  const Case cases[] = {
      {head + search + "Feels Like<BR>Dry Get more forecasts: Rain<BR>Scroll Down",
       "Reno, NV\">" + markup_conditions_heading + "Dry "},
      {head + search +
           "Yesterday's WeatherWindy<!-- insert Whats on the weather channel -->"
           "Calm Scroll Down",
       "Reno, NV\">" + markup_conditions_heading + "Windy"},
      // The location piece stops at the list too (in any letter case); the conditions
      // are looked for from there, after the next ">".
      {head + " GET MORE FORECASTS: Today<BR>Hot Scroll Down",
       "Reno, NV \">" + markup_conditions_heading + "Hot "},
  };
  for (const Case& c : cases) {
    convert({}, c.page);
    EXPECT_EQ(file("wthrout.tmp"),
              "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Weather Report for " + c.text)
        << c.page;
  }
}

}  // namespace
