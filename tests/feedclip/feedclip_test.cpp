// feedclip end to end: whole feed tasks played on the built plug-in the way the host plays
// them: params.in from its form with the user's values, -s, the fetched feeds put in
// place, -r0, the item pages, -r1; then the exact bytes of status.out and the doc text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textfile.h"
#include "tests/support/host_form.h"
#include "tests/support/plugin_task.h"

namespace {

using platform::to_text_mode;

// Holds what a user would enter in the plug-in's form; Task::fill_in_form turns it into params.in,
// which the plug-in reads when a test runs it. The defaults repeat those of the form expected in
// AnswersTheHostsQuestions. Tests fill the fields by position, as in {feeds, "News", "20", {1, 0,
// 0}, 1}, so a new or moved field shifts their values. Within a test the order is that of the
// host: form, fetched files, then the run whose status.out is checked.
struct UserValues {
  std::vector<std::string> feeds;
  std::string name = "News";
  std::string items_per_feed = "20";
  std::vector<int> options = {0, 1, 1};  // Add Date to Name, Full Articles, New Items Only
  int format = 0;
};

// Each Task plays one task with a fixed clock and time zone, so that dates in names, headings and
// item lines come out the same on any machine.
class Task : public support::PluginTask {
 public:
  Task()
      : PluginTask(PROGRAM_FEEDCLIP,
                   {{"QUORVANE_TEST_CLOCK", support::plugin_test_clock}, {"TZ", "UTC"}}) {}

  // The labels must match those of the plug-in's form letter for letter. This has to come before
  // the first run, which takes its feeds and options from params.in.
  void fill_in_form(const UserValues& values) {
    put("params.in", support::FilledForm(PROGRAM_FEEDCLIP)
                         .lines("Feed URLs or Paths", values.feeds)
                         .value("File Name on Palm", values.name)
                         .value("Items per Feed", values.items_per_feed)
                         .numbers("Options", values.options)
                         .numbers("Output Format", {values.format})
                         .params_in());
  }
  // Undoes the text mode line ends, so scripts are compared with plain \n. The doc and the
  // delivered list are read with file() instead and compared byte for byte, hence the \r\n in the
  // doc's expectations.
  std::string status() const { return platform::from_text_mode(file("status.out")); }
};

// The first item exercises most of the reading: a title with escaped markup, a relative link, a
// time with an offset, and both a short and a full text. The title decodes to "Boats &
// <em>sails</em>" and then loses its tags, giving "Boats & sails"; 09:30 +0200 becomes 07:30 UTC.
// The second item has no link, guid or date, so each of those has to be optional.
const std::string harbour_feed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">"
    "<channel><title>Harbour News</title><link>http://harbour.example/</link>"
    "<item><title>Boats &amp; &lt;em&gt;sails&lt;/em&gt;</title><link>/boats.html</link>"
    "<guid isPermaLink=\"false\">boats-1</guid><author>ann@harbour.example (Ann)</author>"
    "<pubDate>Sat, 07 Sep 2002 09:30:00 +0200</pubDate>"
    "<description>&lt;p&gt;Short on boats.&lt;/p&gt;</description>"
    "<content:encoded><![CDATA[<p>All about boats.</p><ul><li>one</li><li>two</li></ul>"
    "<blockquote>Said</blockquote><pre>a  b\nc</pre><p><a href=\"x\">linked</a> text</p>]]>"
    "</content:encoded></item>"
    "<item><title>Tide tables</title><description>High at six.</description></item>"
    "</channel></rss>\n";

// The Atom counterpart: the link is an attribute, the id takes the guid's place, and the time
// comes from updated.
const std::string atom_feed =
    "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Garden Log</title>"
    "<entry><title type=\"html\">Roses &lt;b&gt;bloom&lt;/b&gt;</title>"
    "<link href=\"http://garden.example/roses\"/><id>urn:roses</id>"
    "<updated>2002-09-08T10:15:00Z</updated><summary>Red and white.</summary></entry></feed>\n";

// Stops inside the quoted text, so an expectation goes on with the name, the date and the closing
// quote.
const std::string title_heading = "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"";

TEST(Feedclip, AnswersTheHostsQuestions) {
  // The last of the three answers is the form itself. Its labels and defaults are the ones
  // UserValues and fill_in_form rely on, so a change to the form has to be carried over to them.
  Task task;
  support::expect_host_query_answers(
      task, {"* News Feed Clipper",
             to_text_mode("News Feed Clipper Module\nVersion 1.0.0\nFeed clipper of the Quorvane "
                          "desktop kit\n\nThis module gathers the newest items of news\nfeeds "
                          "(RSS and Atom), with their full articles\nif wished, into one doc "
                          "file for viewing on\nthe Palm.\n"),
             to_text_mode("[ Unnamed News Feed Task ]\nUPDATE 3\nfeedclip.exe\n"
                          "http://www.quorvane.example/download/plugins/feedclip.zip\n"
                          "Update Feed Clipper Plug-in\nTEXTAREA 1 300 50 10000\nFeed URLs or "
                          "Paths\nTEXT 2 200 32\nNews\nFile Name on Palm\nNUMBER 2 70 4\n20\n"
                          "Items per Feed\nCHECKBOX 4 0 1 1\nAdd Date to Name\nFull Articles\n"
                          "New Items Only\nOptions\nRADIO 3 0\nPelagra\nGeneric Doc\nOutput "
                          "Format\n")});
  support::expect_error_line(Task(), "ERROR: Could not fetch requested page");
  support::expect_banner_only(Task(), {"", "-x"},
                              "News Feed Clipper Module\nFeed clipper of the Quorvane desktop "
                              "kit\n\nThis module gathers the newest items of news\nfeeds (RSS "
                              "and Atom) into one doc file for\nviewing on the Palm.\n",
                              {});
}

TEST(Feedclip, FirstScriptAsksForTheListAndTheFeeds) {
  // The first case shows that spaces around a feed are trimmed and an empty line is dropped
  // without using up a number. The second has New Items Only off, so no list is recalled. The
  // third has no feeds at all, and the script is just the error.
  struct Case {
    UserValues values;
    std::string script;
  } cases[] = {
      {{{"http://harbour.example/rss", " feeds/garden.xml ", ""}},
       "RECALL \"News\" delivered.tmp\nHTTP \"http://harbour.example/rss\" feed0000.tmp\n"
       "HTTP \"feeds/garden.xml\" feed0001.tmp\nMESSAGE Reading Feeds...\nRETURN\n"},
      {{{"http://harbour.example/rss"}, "Morning", "20", {1, 1, 0}},
       "HTTP \"http://harbour.example/rss\" feed0000.tmp\nMESSAGE Reading Feeds...\nRETURN\n"},
      {{{}}, "ERROR: No feed to read"},
  };
  for (const Case& c : cases) {
    Task task;
    task.fill_in_form(c.values);
    task.run("-s");
    EXPECT_EQ(task.status(), c.script);
  }
}

// Two feeds, one named by a site's page; the first feed's items get their own pages.
TEST(Feedclip, FullArticlesInTheSecondRound) {
  Task task;
  // The options stay at their defaults: full articles and new items only are on, and the date is
  // not added to the name.
  task.fill_in_form({{"http://harbour.example/rss", "http://garden.example/"}});
  // An empty list stands for a task that has delivered nothing yet, so no item is left out.
  task.put("delivered.tmp", "");
  task.put("feed0000.tmp", harbour_feed);
  task.put("feed0001.tmp",
           "<html><head><link rel=\"alternate\" type=\"application/atom+xml\" href=\"/log.atom\">"
           "</head><body>Garden</body></html>");
  task.run("-r0");
  // File names carry the place of the feed and of the item, both counted from 0: item0000_0000.tmp
  // is the first item of the first feed, and found0001.tmp is the feed named by the second one's
  // page. Tide tables has no link, so no page is asked for.
  EXPECT_EQ(task.status(),
            "HTTP \"http://harbour.example/boats.html\" item0000_0000.tmp -r\n"
            "HTTP \"http://garden.example/log.atom\" found0001.tmp\n"
            "MESSAGE Fetching Articles...\nRETURN\n");
  // The found feed arrives together with the item pages, so its own items get no page: Roses has a
  // link but keeps its summary in the doc.
  task.put("found0001.tmp", atom_feed);
  task.put(
      "item0000_0000.tmp",
      "<!DOCTYPE html>\n<html>\n<head>\n<title>Boats</title>\n</head>\n<body>\n<h1>Boats</h1>\n"
      "<p>The whole article on boats.</p>\n</body>\n</html>\n");
  task.run("-r1");
  // REMEMBER comes after MAKEDOC, so the list is dealt with once the doc has been asked for.
  EXPECT_EQ(task.status(),
            "MAKEDOC feedout.tmp \"News\" /t\nREMEMBER \"News\" delivering.tmp\nDONE\n");
  // The labels run on across feeds, so the first item of the second feed is $LABEL0002. An item's
  // line leaves out what the feed did not give: Tide tables has neither date nor address.
  EXPECT_EQ(task.file("feedout.tmp"),
            title_heading +
                "News 12/20/26\">\r\n\r\n"
                "<HEADER FONT=1 TEXT=\"Harbour News\">\r\n"
                "<LINK STYLE=UNDERLINED INLINE TEXT=\"Boats & sails\" START=CURRENT "
                "TAG=\"$LABEL0000\" HEIGHT=9>\r\n"
                "<LINK STYLE=UNDERLINED INLINE TEXT=\"Tide tables\" START=CURRENT "
                "TAG=\"$LABEL0001\" HEIGHT=9>\r\n"
                "\r\n"
                "<HEADER FONT=1 TEXT=\"Garden Log\">\r\n"
                "<LINK STYLE=UNDERLINED INLINE TEXT=\"Roses bloom\" START=CURRENT "
                "TAG=\"$LABEL0002\" HEIGHT=9>\r\n"
                "\r\n"
                "\r\n<HRULE><LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"Boats & sails\"><HEADER "
                "FONT=1 TEXT=\"Boats & sails\">\r\n"
                "Harbour News, 2002-09-07 07:30, ann@harbour.example (Ann)\r\n"
                "http://harbour.example/boats.html\r\n\r\n"
                "The whole article on boats.\r\n"
                "\r\n<HRULE><LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Tide tables\"><HEADER "
                "FONT=1 TEXT=\"Tide tables\">\r\n"
                "Harbour News\r\n\r\nHigh at six.\r\n"
                "\r\n<HRULE><LABEL TARGET=\"$LABEL0002\"><BOOKMARK NAME=\"Roses bloom\"><HEADER "
                "FONT=1 TEXT=\"Roses bloom\">\r\n"
                "Garden Log, 2002-09-08 10:15\r\n"
                "http://garden.example/roses\r\n\r\nRed and white.\r\n");
  // One line for each delivered item: the guid or Atom id where there is one, otherwise the title
  // followed by a space. These are the strings a later run looks for in delivered.tmp.
  EXPECT_EQ(task.file("delivering.tmp"), "boats-1\nTide tables \nurn:roses\n");
}

// Without full articles the first pass finishes with the feed's own texts, here as a
// generic doc.
TEST(Feedclip, FeedTextsAsGenericDoc) {
  Task task;
  // The options put the date in the name and turn off full articles and new items only; format 1
  // is the second choice of the form, Generic Doc.
  task.fill_in_form({{"http://harbour.example/rss"}, "News", "20", {1, 0, 0}, 1});
  task.put("feed0000.tmp", harbour_feed);
  task.run("-r0");
  EXPECT_EQ(task.status(), "MAKEDOC feedout.tmp \"News 12/20/26\"\nDONE\n");
  // The full text of content:encoded is used and not the short description. Without tags the
  // layout is made of characters: \x95 marks list entries, a quote is indented, and preformatted
  // text keeps its two spaces. The \xBB pair opens each item and is named once more in angle
  // brackets at the very end.
  EXPECT_EQ(task.file("feedout.tmp"),
            "News 12/20/26\r\n\r\n"
            "Harbour News\r\n   \x95 Boats & sails\r\n   \x95 Tide tables\r\n\r\n"
            "\r\n\r\n\xBB\xBB Boats & sails\r\n"
            "Harbour News, 2002-09-07 07:30, ann@harbour.example (Ann)\r\n"
            "http://harbour.example/boats.html\r\n\r\n"
            "All about boats.\r\n\r\n   \x95 one\r\n   \x95 two\r\n\r\n   Said\r\n\r\na  "
            "b\r\nc\r\n\r\nlinked text\r\n"
            "\r\n\r\n\xBB\xBB Tide tables\r\nHarbour News\r\n\r\nHigh at six.\r\n"
            "<\xBB\xBB>");
  // With New Items Only off nothing is to be remembered, so neither this file nor a REMEMBER line
  // is made.
  EXPECT_FALSE(task.has("delivering.tmp"));
}

TEST(Feedclip, NewItemsOnlyLeavesOutWhatWasDelivered) {
  // The first case has a list with \r\n line ends and a line that matches no item, and neither may
  // disturb the comparison. It also shows that delivering.tmp holds just the new items, not those
  // already in the list.
  struct Case {
    const char* name;
    std::string delivered;
    std::string status;
    std::string delivering;
  } cases[] = {
      {"one delivered", "boats-1\r\nsomething else\r\n",
       "MAKEDOC feedout.tmp \"News\" /t\nREMEMBER \"News\" delivering.tmp\nDONE\n",
       "Tide tables \n"},
      {"all delivered", "boats-1\nTide tables \n", "MESSAGE No new items in 1 feed\nDONE\n", ""},
  };
  for (const Case& c : cases) {
    Task task;
    task.fill_in_form({{"http://harbour.example/rss"}, "News", "20", {0, 0, 1}});
    task.put("feed0000.tmp", harbour_feed);
    task.put("delivered.tmp", c.delivered);
    task.run("-r0");
    EXPECT_EQ(task.status(), c.status) << c.name;
    EXPECT_EQ(task.file("delivering.tmp"), c.delivering) << c.name;
    // The doc exists exactly when there is something to deliver; with nothing new, the task ends
    // with a message and leaves no doc behind.
    EXPECT_EQ(task.has("feedout.tmp"), !c.delivering.empty()) << c.name;
  }
}

// No delivered.tmp is put in place although New Items Only is on, so a missing list has to count
// as nothing delivered. With a limit of 1, only the first item in the feed's order is taken.
TEST(Feedclip, ItemsPerFeedTakesTheFirstOnes) {
  Task task;
  task.fill_in_form({{"http://harbour.example/rss"}, "News", "1", {0, 0, 1}});
  task.put("feed0000.tmp", harbour_feed);
  task.run("-r0");
  EXPECT_EQ(task.file("delivering.tmp"), "boats-1\n");
}

// Feeds that cannot be used are named with their reason (a failed fetch the host names
// itself); with none usable the task fails with all the reasons.
TEST(Feedclip, FeedsThatCannotBeUsed) {
  const std::string page = "<html><head><title>Plain page</title></head><body>x</body></html>";
  // Ends before its first item is complete, so there is nothing to take from it.
  // AHundredMegabyteFeed is also cut short, but after a whole item, and is used.
  const std::string broken = "<rss><channel><item><title>cut";
  struct Case {
    const char* name;
    std::vector<std::string> files;  // feed0000.tmp, feed0001.tmp, ...; "" = failed fetch
    // In the first case the plain page gets a MISSED line and the failed fetch gets none. When no
    // feed is usable the reasons are joined with "; " in the order of the feeds, and there the
    // failed fetch is named as well.
    std::string status;
  } cases[] = {
      {"one good, a plain page, a failed fetch",
       {harbour_feed, page, ""},
       "MISSED http://f1.example/ is not a feed and names none\n"
       "MAKEDOC feedout.tmp \"News\" /t\nDONE\n"},
      {"none usable",
       {page, "", broken},
       "ERROR: No feed could be read: http://f0.example/ is not a feed and names none; "
       "http://f1.example/ could not be fetched; http://f2.example/ cannot be read: line 1: "
       "Premature end of data in tag title line 1"},
  };
  for (const Case& c : cases) {
    // A fresh Task for each case keeps files of one case out of the next.
    Task task;
    UserValues values{{}, "News", "20", {0, 0, 0}};
    for (std::size_t i = 0; i < c.files.size(); ++i)
      values.feeds.push_back("http://f" + std::to_string(i) + ".example/");
    task.fill_in_form(values);
    // The name has a single digit after three zeros, so a case can have ten files at most. An
    // empty file is how a failed fetch looks to the plug-in.
    for (std::size_t i = 0; i < c.files.size(); ++i)
      task.put("feed000" + std::to_string(i) + ".tmp", c.files[i]);
    task.run("-r0");
    EXPECT_EQ(task.status(), c.status) << c.name;
  }
}

// A feed of 100 MB whose second item never ends within the part that is read: the first
// item makes the doc, nothing is read past the limit.
TEST(Feedclip, AHundredMegabyteFeed) {
  Task task;
  task.fill_in_form({{"feeds/huge.xml"}, "News", "20", {0, 0, 0}});
  std::string feed =
      "<rss><channel><title>Huge</title><item><title>First</title><guid>1</guid></item>"
      "<item><title>Endless</title><description>";
  // Adds 104,857,600 bytes to the open description, so the item's end lies beyond the part that is
  // read.
  feed.append(100u << 20, 'x');
  feed += "</description></item></channel></rss>";
  task.put("feed0000.tmp", feed);
  task.run("-r0");
  // There is no MISSED line: a feed cut off by the limit still counts as read when it gave a whole
  // item.
  EXPECT_EQ(task.status(), "MAKEDOC feedout.tmp \"News\" /t\nDONE\n");
  std::string doc = task.file("feedout.tmp");
  EXPECT_NE(doc.find("TEXT=\"First\""), std::string::npos);
  EXPECT_EQ(doc.find("Endless"), std::string::npos);
}

// An item page that failed (the host leaves it empty) keeps the feed's text.
TEST(Feedclip, FailedItemPageKeepsTheFeedText) {
  Task task;
  task.fill_in_form({{"http://garden.example/log.atom"}, "News", "20", {0, 1, 0}});
  task.put("feed0000.tmp", atom_feed);
  task.run("-r0");
  EXPECT_EQ(task.status(),
            "HTTP \"http://garden.example/roses\" item0000_0000.tmp -r\n"
            "MESSAGE Fetching Articles...\nRETURN\n");
  task.put("item0000_0000.tmp", "");
  task.run("-r1");
  std::string doc = task.file("feedout.tmp");
  EXPECT_NE(doc.find("http://garden.example/roses\r\n\r\nRed and white.\r\n"), std::string::npos)
      << doc;
}

}  // namespace
