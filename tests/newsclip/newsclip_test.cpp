// newsclip end to end: the built plug-in run the way the host runs it, on a product news
// page with navigation bars and shopping-cart forms, in both output formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/homepage_task.h"

namespace {

using platform::to_text_mode;

// The news page: a title of 75 characters, the main navigation before "Most Popular",
// a list, a side navigation bar with a span nested in it, a heading, a paragraph with a
// reference, a cart form and a search form, a rule and a closing line.
const std::string news_page = R"(<html>
<head>
<title>Quorvane Software: Product News, Updates and Downloads for Palm OS Handhelds</title>
</head>
<body>
<span class="mainNav"><a href="/">Home</a> | <a href="/products.htm">Products</a></span>
<table><tr><td valign="top"><font face="Arial" size="2"><b>Most Popular</font></b>
<ul><li><a href="/reader.htm">Pelagra Reader</a> 2.1<li>Skerrit Folio Viewer</ul>
<span class="leftNav"><a href="/news.htm">News</a> <span class="sep">|</span> <a href="/faq.htm">FAQ</a> | Support</span>
<h2>New This Week</h2>
<p>The reader now opens &quot;large&quot; documents faster.
<form action="http://cart.example.net/cgi-bin/add.cgi" method="post"><input type="hidden" name="sku" value="PR21">Buy now: $19.95<input type="submit" value="Add to Cart"></form>
<form action="/search.cgi">Search the site: <input name="q"></form>
<hr>
<p>&copy; 2006 Quorvane</td></tr></table>
</body>
</html>
)";

using Choices = support::HomepageChoices;

const std::string progress = "Scanning title\nScanning body\n";

class Newsclip : public ::testing::Test, protected support::HomepageTask {
 protected:
  Newsclip()
      : HomepageTask(PROGRAM_NEWSCLIP,
                     "HTTP http://www.quorvane.example/softhome.htm quorin.tmp\r\n"
                     "MESSAGE Analyzing Page...\r\nRETURN\r\n",
                     "quorin.tmp") {}
  // One task as the host runs it: -s, the fetch (the page given), -r0.
  support::RunResult run_task(const Choices& choices, const std::string& page = news_page) {
    return HomepageTask::run_task(choices, page);
  }
};

const std::string banner =
    "Quorvane Homepage Clipper Module\n"
    "Part of the Quorvane desktop kit\n"
    "\n"
    "This module formats Product news and\n"
    "information from the Quorvane web site,\n"
    "converting it into a doc file for viewing\n"
    "on the Palm.\n";

TEST_F(Newsclip, HostQueriesAnswerInDataOut) {
  support::expect_host_query_answers(
      *this, {"Quorvane (www.quorvane.example)",
              to_text_mode("Quorvane Homepage Clipper Module\n"
                           "Version 2.12.00 May 16, 2006\n"
                           "Part of the Quorvane desktop kit\n"
                           "\n"
                           "This module formats Product news and\n"
                           "information from the Quorvane web site,\n"
                           "converting it into a doc file for viewing\n"
                           "on the Palm.\n"),
              to_text_mode("Quorvane Homepage (www.quorvane.example)\n"
                           "UPDATE 3\n"
                           "newsclip.exe\n"
                           "http://www.quorvane.example/download/plugins/newsclip.zip\n"
                           "Update Quorvane Plug-in\n"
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

TEST_F(Newsclip, FailedFetchAnswersWithTheErrorLine) {
  support::expect_error_line(*this, "ERROR: Could not fetch requested page");
}

TEST_F(Newsclip, OtherSwitchesPrintTheBannerAndWriteNothing) {
  put("params.in", params_in({}));
  put("quorin.tmp", news_page);
  support::expect_banner_only(*this, {"", "-r1", "-x", "-S"}, banner, {"quorout.tmp"});
}

TEST_F(Newsclip, StartWithoutParamsAsksForTheFixedPage) {
  run("-s");
  EXPECT_EQ(file("status.out"),
            "HTTP http://www.quorvane.example/softhome.htm quorin.tmp\r\n"
            "MESSAGE Analyzing Page...\r\nRETURN\r\n");
}

const std::string address_line = "http://www.quorvane.example/softhome.htm\r\n";

const std::string plain_rule = "     " + std::string(20, '\x97') + "\r\n";

// Format 0 continues the title in a second heading tag at the first blank after the 60th
// character; format 1 writes it on one line.
const std::string markup_title =
    "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Quorvane Software: Product News, "
    "Updates and Downloads for Palm\">\r\n"
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"OS Handhelds\">\r\n";
const std::string plain_title =
    "\r\nQuorvane Software: Product News, Updates and Downloads for Palm OS Handhelds\r\n";

// Six blanks, then "Most Popular" (its closing font tag dropped); the list indented one
// level; of the side navigation only what follows its nested span's "</span>" is left;
// the cart form is gone, the search form's text stays.
const std::string body_start =
    "      Most Popular \r\n"
    "\r\n"
    "   \x95 Pelagra Reader 2.1\r\n"
    "   \x95 Skerrit Folio Viewer\r\n"
    "\r\n"
    "FAQ | Support \r\n"
    "\r\n";
const std::string paragraph =
    "The reader now opens \"large\" documents faster. Search the site: \r\n";

const std::string markup_body =
    body_start + "<HEADER STYLE=UNDERLINED ALIGN= CENTER TEXT=\"New This Week\">\r\n\r\n" +
    paragraph + "<HRULE>\xA9 2006 Quorvane\r\n\r\n";
const std::string plain_body = body_start + "New This Week\r\n\r\n\r\n" + paragraph + plain_rule +
                               "\xA9 2006 Quorvane\r\n\r\n<\x8D>";

// A radio index that names neither format counts as the first format.
TEST_F(Newsclip, DocMarkupFormat) {
  for (int format : {0, 2}) {
    Choices choices;
    choices.format = format;
    support::RunResult result = run_task(choices);
    EXPECT_EQ(result.err, progress);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(file("quorout.tmp"), address_line + markup_title + markup_body) << format;
    EXPECT_EQ(file("status.out"), "MAKEDOC quorout.tmp \"Quorvane News\" /t\r\nDONE\r\n");
  }
}

// With date and time the name fills the 31 characters exactly.
TEST_F(Newsclip, GenericDocFormatWithDateAndTime) {
  Choices choices;
  choices.add_date = 1;
  choices.add_time = 1;
  choices.format = 1;
  support::RunResult result = run_task(choices);
  EXPECT_EQ(result.err, progress);
  EXPECT_EQ(file("quorout.tmp"), address_line + plain_title + plain_body);
  EXPECT_EQ(file("status.out"),
            "MAKEDOC quorout.tmp \"Quorvane News 12/20/26 11:06:37\"\r\nDONE\r\n");
}

TEST_F(Newsclip, TitleCleared) {
  struct Case {
    int format;
    std::string text;
  };
  const Case cases[] = {{0, address_line + markup_body}, {1, address_line + plain_body}};
  for (const Case& c : cases) {
    Choices choices;
    choices.include_title = 0;
    choices.format = c.format;
    support::RunResult result = run_task(choices);
    EXPECT_EQ(result.err, progress) << c.format;
    EXPECT_EQ(file("quorout.tmp"), c.text) << c.format;
  }
}

// Without "Most Popular</font>" the body starts where the title step left the page: just
// after "</TITLE", so the tag's ">" comes out as text; without the title, at the start.
// Without "<TITLE" the title runs from the first ">" to the end of the page.
TEST_F(Newsclip, PagesWithoutMarkers) {
  const std::string no_popular =
      "<html><title>Quorvane</title><body><p>Most Popular items<br>Reader</body></html>";
  const std::string no_title = "<html><body><p>Most Popular</font> items<br>Reader</body></html>";
  struct Case {
    std::string page;
    Choices choices;
    std::string text;
  };
  Choices plain;
  plain.format = 1;
  Choices untitled;
  untitled.include_title = 0;
  const Case cases[] = {
      {no_popular,
       {},
       address_line + "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Quorvane\">\r\n" +
           "      >\r\n\r\nMost Popular items\r\nReader"},
      {no_popular, plain,
       address_line + "\r\nQuorvane\r\n      >\r\n\r\nMost Popular items\r\nReader<\x8D>"},
      {no_popular, untitled, address_line + "      Quorvane\r\n\r\nMost Popular items\r\nReader"},
      {no_title,
       {},
       address_line + "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"" +
           "\r\n\r\nMost Popular items\r\nReader\">\r\n      "},
      {no_title, plain, address_line + "\r\n\r\n\r\nMost Popular items\r\nReader\r\n      <\x8D>"},
      {no_title, untitled, address_line + "      Most Popular items\r\nReader"},
  };
  for (const Case& c : cases) {
    run_task(c.choices, c.page);
    EXPECT_EQ(file("quorout.tmp"), c.text)
        << c.page << " format " << c.choices.format << " title " << c.choices.include_title;
  }
}

TEST_F(Newsclip, MissingPageStillAsksForTheBuild) {
  Choices choices;
  choices.format = 1;
  put("params.in", params_in(choices));
  put("quorout.tmp", "earlier text");
  support::RunResult result = run("-r0");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file("quorout.tmp"), "earlier text");
  EXPECT_EQ(file("status.out"), "MAKEDOC quorout.tmp \"Quorvane News\"\r\nDONE\r\n");
}

// A document that cannot be written (here a folder of that name) gets no text; the build
// line still goes out.
TEST_F(Newsclip, UnwritableDocumentStillAsksForTheBuild) {
  put("params.in", params_in({}));
  put("quorin.tmp", news_page);
  ASSERT_TRUE(std::filesystem::create_directory(directory().file("quorout.tmp")));
  support::RunResult result = run("-r0");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file("status.out"), "MAKEDOC quorout.tmp \"Quorvane News\" /t\r\nDONE\r\n");
}

}  // namespace
