// Reading the feed clipper's settings from params.in as the host writes it.
#include "plugins/feedclip/settings.h"

#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "plugins/feedclip/texts.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace feedclip {
namespace {

// Checks read_settings against real params.in files in a temporary directory, and item_limit on a
// bare Settings. Most values come from the plug-in's own form, filled in by label, so the form and
// the reader are tested together.
Settings settings_from(const protocol::Form& form) {
  support::TempDir dir;
  support::write_file(dir.file("params.in"), platform::to_text_mode(protocol::write_form(form)));
  return read_settings(dir.file("params.in"));
}

TEST(FeedclipSettings, MissingParamsKeepsTheDefaults) {
  support::TempDir dir;
  // Nothing was written to the directory, so each value below is a built-in default.
  Settings settings = read_settings(dir.file("params.in"));
  EXPECT_TRUE(settings.feeds.empty());
  EXPECT_EQ(settings.database_name, "News");
  EXPECT_EQ(settings.items_per_feed, 20);
  EXPECT_FALSE(settings.add_date);
  EXPECT_TRUE(settings.full_articles);
  EXPECT_TRUE(settings.new_items_only);
  EXPECT_TRUE(settings.doc_markup_output());
}

TEST(FeedclipSettings, ReadsEveryValueOfTheFilledInForm) {
  protocol::Form form = feedclip_form();
  // The first line loses its blanks and the empty second one is dropped, leaving two feeds.
  form.find("Feed URLs or Paths")->lines = {"  http://a.example/rss ", "", "feeds/local.xml"};
  form.find("File Name on Palm")->lines = {"Morning"};
  form.find("Items per Feed")->lines = {"5"};
  // Each box is the opposite of its default (off, on, on), so one left unread would show.
  form.find("Options")->numbers = {1, 0, 0};
  // Choice 1 is the second radio button, generic doc.
  form.find("Output Format")->numbers = {1};
  Settings settings = settings_from(form);
  EXPECT_EQ(settings.feeds, (std::vector<std::string>{"http://a.example/rss", "feeds/local.xml"}));
  EXPECT_EQ(settings.database_name, "Morning");
  EXPECT_EQ(settings.items_per_feed, 5);
  EXPECT_TRUE(settings.add_date);
  EXPECT_FALSE(settings.full_articles);
  EXPECT_FALSE(settings.new_items_only);
  EXPECT_FALSE(settings.doc_markup_output());
}

TEST(FeedclipSettings, ItemLimitStaysInRange) {
  struct Case {
    int items_per_feed;
    std::size_t limit;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {20, 20}, {500, 500}, {99999, 500}};
  for (const Case& c : cases) {
    Settings settings;
    // Set directly, since the clamping happens in item_limit and not while reading.
    settings.items_per_feed = c.items_per_feed;
    EXPECT_EQ(settings.item_limit(), c.limit) << c.items_per_feed;
  }
}

}  // namespace
}  // namespace feedclip
