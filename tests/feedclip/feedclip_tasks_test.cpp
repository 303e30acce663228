// Whole feed tasks through cliphost: a feed served on 127.0.0.1 whose items link to pages
// of the same server, read back from the database; new items across runs, kept in a
// state folder of the test's own; a delivery that fails keeps the list; feeds that cannot
// be used; hostile feeds.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/host/database_file.h"
#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"

namespace host_test {
namespace {

// Carries what one cliphost run leaves behind from FeedTask::run to the checks: the program's exit
// status and output, and the text of the News database it wrote. A test serves its pages from a
// PageServer, passes their addresses to run as settings, then checks this result and the list of
// delivered items. Runs of one FeedTask share its state folder, so their order matters: items
// remembered by one are left out of the next unless New Items Only is off.
struct FeedRun {
  support::RunResult result;
  std::string text;  // the doc's text, when one was written
};

// The work, output and state folders all lie under dir, so tests do not see each other's databases
// or lists, while a second run on the same object finds what the first one delivered.
class FeedTask {
 public:
  // cliphost run feedclip with `settings` as --set values, the state folder and the
  // output folder the test's own.
  FeedRun run(const std::vector<std::string>& settings) const {
    std::vector<std::string> arguments = {"run",   "feedclip",     "--work", dir.file("work"),
                                          "--out", dir.file("out")};
    // A label may come more than once: FeedsThatCannotBeUsed gives Feed URLs or Paths three times,
    // and each one adds a feed instead of replacing the one before.
    for (const std::string& setting : settings) {
      arguments.push_back("--set");
      arguments.push_back(setting);
    }
    support::RunOptions options;
    options.directory = dir.path();
    options.environment = {{"http_proxy", ""},
                           {"https_proxy", ""},
                           {"no_proxy", "*"},
                           {"XDG_STATE_HOME", dir.file("state")},
                           {"QUORVANE_TEST_CLOCK", "12/21/26|6:00:00 AM"},
                           {"TZ", "UTC"}};
    options.timeout_seconds = 120;
    FeedRun run;
    run.result = support::run_program(PROGRAM_CLIPHOST, arguments, options);
    std::string database = dir.file("out/News.pdb");
    // A run with nothing new writes no database and leaves text empty. Removing the file once it
    // is read matters for the next run on the same folders, whose text would otherwise be this
    // run's doc again.
    if (std::filesystem::exists(database)) {
      run.text = doc_text(read_database(database));
      std::filesystem::remove(database);
    }
    return run;
  }
  // The file is named after the task, News here, and lies below the XDG_STATE_HOME that run sets.
  // It holds one line for each remembered item.
  std::string kept_list() const {
    return support::read_file(dir.file("state/quorvane/delivered/News.txt"));
  }

  support::TempDir dir;
};

// The channel title becomes the feed's heading in the doc, and the items stand in the order given,
// which is the order Items per Feed counts in.
std::string rss(const std::vector<std::string>& items) {
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\"><channel>"
      "<title>Harbour News</title><link>/</link>\n";
  for (const std::string& item : items) feed += item + "\n";
  return feed + "</channel></rss>\n";
}

// The number must be a single digit, since it also fills the last place of the minutes: "1" gives
// the guid story-1 and the time 05:01. The title holds a dash and an accented letter in UTF-8,
// which the doc must show as the single bytes \x97 and \xE9.
std::string item(const std::string& number, const std::string& link) {
  return "<item><title>Story " + number + " \xE2\x80\x94 caf\xC3\xA9</title><link>" + link +
         "</link><guid>story-" + number + "</guid><pubDate>Mon, 21 Dec 2026 05:0" + number +
         ":00 GMT</pubDate><description>Summary " + number + ".</description></item>";
}

// A page with an article among the site's navigation and footer, which the reader view
// leaves out.
std::string article(const std::string& number) {
  std::string paragraphs;
  // FullArticles expectations repeat these three paragraphs word for word, so a change here needs
  // the same change there.
  for (const char* sentence :
       {"The harbour master said on Monday that the new pier would open in spring, and that "
        "the ferries would keep their winter timetable until then, as they have for years.",
        "Fishermen welcomed the news, though some of them asked for more moorings along the "
        "north wall, where the water stays deep enough at the lowest tides of the year.",
        "The council will meet again in January to hear the plans for the old boat sheds, "
        "which the sailing club hopes to take over for its junior classes and its repairs."})
    paragraphs += std::string("<p>") + sentence + "</p>\n";
  return "<html><head><title>Story " + number +
         "</title></head><body><nav><a href=\"/\">Home</a> <a href=\"/about\">About</a> <a "
         "href=\"/news\">News</a></nav>\n<article><h1>Story " +
         number + "</h1>\n" + paragraphs +
         "</article>\n<footer><a href=\"/terms\">Terms</a> Copyright</footer></body></html>";
}

const std::string head =
    "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"News 12/21/26\">\r\n\r\n";

// Story 1 gets its whole page, and story 2, whose page answers 404, falls back to the summary in
// the feed. The link "two.html" has no leading slash, so this also checks that links are resolved
// against the feed's address.
TEST(FeedTasks, ServedFeedWithFullArticles) {
  PageServer server(
      {{"/feed.xml",
        {rss({item("1", "/one.html"), item("2", "two.html")}), 200, "", "application/rss+xml"}},
       {"/one.html", {article("1")}},
       {"/two.html", {"gone", 404}}});
  FeedTask task;
  FeedRun run = task.run({"Feed URLs or Paths=" + server.address("/feed.xml")});
  // Status 3 stands for a doc that was delivered although something could not be fetched. It
  // differs from 0, where nothing was missed, and from 1, where the task failed.
  EXPECT_EQ(run.result.exit_status, 3) << run.result.err;
  EXPECT_EQ(run.result.out, task.dir.file("out/News.pdb") + "\n");
  // The doc's text as the reader shows it (line ends LF).
  EXPECT_EQ(run.text,
            "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"News 12/21/26\">\n\n"
            "<HEADER FONT=1 TEXT=\"Harbour News\">\n"
            "<LINK STYLE=UNDERLINED INLINE TEXT=\"Story 1 \x97 caf\xE9\" START=CURRENT "
            "TAG=\"$LABEL0000\" HEIGHT=9>\n"
            "<LINK STYLE=UNDERLINED INLINE TEXT=\"Story 2 \x97 caf\xE9\" START=CURRENT "
            "TAG=\"$LABEL0001\" HEIGHT=9>\n"
            "\n\n"
            "<HRULE><LABEL TARGET=\"$LABEL0000\"><BOOKMARK NAME=\"Story 1 \x97 caf\xE9\"><HEADER "
            "FONT=1 TEXT=\"Story 1 \x97 caf\xE9\">\n"
            "Harbour News, 2026-12-21 05:01\n" +
                server.address("/one.html") +
                "\n\n"
                "The harbour master said on Monday that the new pier would open in spring, and "
                "that the ferries would keep their winter timetable until then, as they have for "
                "years.\n\n"
                "Fishermen welcomed the news, though some of them asked for more moorings along "
                "the north wall, where the water stays deep enough at the lowest tides of the "
                "year.\n\n"
                "The council will meet again in January to hear the plans for the old boat sheds, "
                "which the sailing club hopes to take over for its junior classes and its "
                "repairs.\n\n"
                "<HRULE><LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Story 2 \x97 "
                "caf\xE9\"><HEADER FONT=1 TEXT=\"Story 2 \x97 caf\xE9\">\n"
                "Harbour News, 2026-12-21 05:02\n" +
                server.address("/two.html") + "\n\nSummary 2.\n");
  EXPECT_NE(run.result.err.find("could not fetch " + server.address("/two.html")),
            std::string::npos)
      << run.result.err;
  // Story 2 is remembered too: it was delivered with its summary, so a later run will not bring it
  // again for the sake of the full page.
  EXPECT_EQ(task.kept_list(), "story-1\nstory-2\n");
}

// Three runs share one state folder: the first delivers two items, the second finds nothing new,
// and the third brings just the item added since.
TEST(FeedTasks, NewItemsAcrossRuns) {
  FeedTask task;
  // The first entry is filled in once a server is up and its address is known. With full articles
  // off the item links are not fetched, so /1 and /2 need no pages on the server and the status
  // can be 0.
  std::vector<std::string> settings = {"", "Full Articles=0"};
  {
    PageServer server(
        {{"/feed.xml", {rss({item("1", "/1"), item("2", "/2")}), 200, "", "text/xml"}}});
    settings[0] = "Feed URLs or Paths=" + server.address("/feed.xml");
    FeedRun first = task.run(settings);
    EXPECT_EQ(first.result.exit_status, 0) << first.result.err;
    EXPECT_NE(first.text.find("Summary 2."), std::string::npos);
    FeedRun again = task.run(settings);
    EXPECT_EQ(again.result.exit_status, 0) << again.result.err;
    // Having nothing new counts as success, but no path is printed because no database was made.
    EXPECT_EQ(again.result.out, "");
    EXPECT_EQ(again.text, "");
    EXPECT_NE(again.result.err.find("\nNo new items in 1 feed\n"), std::string::npos)
        << again.result.err;
  }
  // The feed grows by one item: only that one comes.
  PageServer server(
      {{"/feed.xml",
        {rss({item("3", "/3"), item("1", "/1"), item("2", "/2")}), 200, "", "text/xml"}}});
  // This is a second server, whose address may differ from the first one's. The items are still
  // recognised, because the list holds their guids and not where the feed came from.
  settings[0] = "Feed URLs or Paths=" + server.address("/feed.xml");
  FeedRun third = task.run(settings);
  EXPECT_EQ(third.result.exit_status, 0) << third.result.err;
  EXPECT_NE(third.text.find("Summary 3."), std::string::npos) << third.text;
  EXPECT_EQ(third.text.find("Summary 1."), std::string::npos) << third.text;
  // Story 3 stands first in the feed but last here: new items are added after those already
  // remembered.
  EXPECT_EQ(task.kept_list(), "story-1\nstory-2\nstory-3\n");
}

// A database that cannot reach the output folder (a folder planted where it goes): the
// task fails and the list is as before, so the next run delivers the same items.
TEST(FeedTasks, AFailedDeliveryKeepsTheList) {
  PageServer server({{"/feed.xml", {rss({item("1", "/1")}), 200, "", "text/xml"}}});
  FeedTask task;
  std::vector<std::string> settings = {"Feed URLs or Paths=" + server.address("/feed.xml"),
                                       "Full Articles=0"};
  std::filesystem::create_directories(task.dir.file("out/News.pdb"));
  FeedRun failed = task.run(settings);
  EXPECT_EQ(failed.result.exit_status, 1) << failed.result.err;
  // The list must not exist at all yet, since no run has delivered anything. Were it written
  // before the database was in place, story 1 would be lost to the next run.
  EXPECT_FALSE(std::filesystem::exists(task.dir.file("state/quorvane/delivered/News.txt")));
  std::filesystem::remove(task.dir.file("out/News.pdb"));
  FeedRun delivered = task.run(settings);
  EXPECT_EQ(delivered.result.exit_status, 0) << delivered.result.err;
  EXPECT_NE(delivered.text.find("Summary 1."), std::string::npos);
  EXPECT_EQ(task.kept_list(), "story-1\n");
}

// One unusable feed among good ones costs a message and status 3, while a task with no usable feed
// fails with status 1.
TEST(FeedTasks, FeedsThatCannotBeUsed) {
  PageServer server(
      {{"/feed.xml", {rss({item("1", "/1")}), 200, "", "text/xml"}},
       {"/page.html", {"<html><head><title>Plain</title></head><body>x</body></html>"}},
       {"/site.html",
        {"<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
         "href=\"feed.xml\"></head><body>x</body></html>"}}});
  FeedTask task;
  // The page with no feed link is reported, the site's page leads to /feed.xml through its
  // relative href, and /missing.xml is not served. New Items Only is off, so the second run below
  // does not depend on what this one delivered.
  FeedRun run =
      task.run({"Feed URLs or Paths=" + server.address("/page.html"),
                "Feed URLs or Paths=" + server.address("/site.html"),
                "Feed URLs or Paths=" + server.address("/missing.xml"), "New Items Only=0"});
  EXPECT_EQ(run.result.exit_status, 3) << run.result.err;
  EXPECT_NE(run.result.err.find("feedclip: " + server.address("/page.html") +
                                " is not a feed and names none\n"),
            std::string::npos)
      << run.result.err;
  EXPECT_NE(run.text.find("Summary 1."), std::string::npos) << run.text;
  FeedRun none =
      task.run({"Feed URLs or Paths=" + server.address("/page.html"), "New Items Only=0"});
  EXPECT_EQ(none.result.exit_status, 1);
  EXPECT_NE(none.result.err.find("feedclip: ERROR: No feed could be read: " +
                                 server.address("/page.html") + " is not a feed and names none\n"),
            std::string::npos)
      << none.result.err;
}

// Entities pointing at a file of this computer and a feed of 100,000 items: the file is
// never read, and the task takes the items it wants without reading on.
TEST(FeedTasks, HostileFeeds) {
  FeedTask task;
  support::write_file(task.dir.file("secret.txt"), "SECRET-BYTES");
  std::string many = "<rss><channel><title>Many</title>";
  // Each item is complete and has its own guid, so nothing but the limit of items can stop the
  // reading early.
  for (int i = 0; i < 100000; ++i)
    many += "<item><title>Item " + std::to_string(i) + "</title><guid>g" + std::to_string(i) +
            "</guid></item>";
  many += "</channel></rss>";
  PageServer server(
      {{"/entities.xml",
        {"<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY s SYSTEM \"file://" +
             task.dir.file("secret.txt") +
             "\">]><rss><channel><item><title>a&s;b</title><description>x&s;y</description></item>"
             "</channel></rss>",
         200, "", "text/xml"}},
       {"/many.xml", {many, 200, "", "application/rss+xml"}}});
  FeedRun run = task.run({"Feed URLs or Paths=" + server.address("/entities.xml"),
                          "Feed URLs or Paths=" + server.address("/many.xml"), "Items per Feed=3",
                          "Full Articles=0"});
  EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
  EXPECT_EQ(run.text.find("SECRET"), std::string::npos);
  // The reference stays in the title as written. Had the entity been resolved, the file's contents
  // would stand between a and b, which the SECRET check above looks for.
  EXPECT_NE(run.text.find("a&s;b"), std::string::npos) << run.text;
  // With a limit of 3 the items are 0, 1 and 2. The closing quote belongs to the TEXT attribute
  // and keeps "Item 2" from matching a longer number such as Item 20.
  EXPECT_NE(run.text.find("Item 2\""), std::string::npos);
  EXPECT_EQ(run.text.find("Item 3\""), std::string::npos);
  // The item from the entities feed has no guid, so it is remembered by its title followed by a
  // space.
  EXPECT_EQ(task.kept_list(), "a&s;b \ng0\ng1\ng2\n");
}

}  // namespace
}  // namespace host_test
