// A run page of a run that wrote thousands of databases stays small.
#include "cliphost/serve/pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/occurrences.h"
#include "tests/support/palm_database.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace host::web {
namespace {

using support::count_of;

// A plain doc of 32 KB of markup characters, the most an escaped preview grows.
std::string markup_doc() {
  support::DatabaseLayout layout;
  layout.name_field = support::zeroed_name_field("Big");
  layout.type = "TEXt";
  layout.creator = "REAd";
  const unsigned records = 8;
  layout.records.push_back(support::be16(1) + support::be16(0) + support::be32(records * 4096) +
                           support::be16(records) + support::be16(4096) + support::be32(0));
  for (unsigned i = 0; i < records; ++i) layout.records.push_back(std::string(4096, '&'));
  return support::palm_database(layout);
}

TEST(RunPage, ARunOfTwoThousandDatabasesPreviewsTwentyAndListsTheRest) {
  support::TempDir out;
  support::write_file(out.file("0.pdb"), markup_doc());
  RunView run;
  run.id = 7;
  run.plugin = "fetchinst";
  run.state = RunState::done;
  for (int i = 0; i < 2000; ++i) {
    std::string name = std::to_string(i) + ".pdb";
    if (i > 0) std::filesystem::create_hard_link(out.file("0.pdb"), out.file(name));
    run.outputs.push_back(name);
  }
  std::string page = run_page(run, out.path(), "token");
  EXPECT_LT(page.size(), 2u << 20);
  EXPECT_EQ(count_of(page, "<article class=\"result\">"), inline_previews);
  EXPECT_EQ(count_of(page, "<pre class=\"doc-text\">"), inline_previews);
  EXPECT_EQ(count_of(page, "<a href=\"/handheld/"), 2000u);
  EXPECT_EQ(count_of(page, "<p class=\"note\">1980 more, without their previews here:</p>\n"), 1u);
}

}  // namespace
}  // namespace host::web

namespace host::web {
namespace {

// The live counts of a fetch round as the page's script reads them, and as the page
// first draws them (a bar only when the length is known).
TEST(RunPage, LiveCountsOfTheRoundInProgress) {
  RunView run;
  run.id = 3;
  run.plugin = "pagegrab";
  run.state = RunState::running;
  run.progress = "Fetching <a>\n";
  run.live = {1, 2, 5, 40960, 81920};
  run.elapsed_seconds = 12.7;
  EXPECT_EQ(run_progress_json(run),
            "{\"state\": \"running\", \"progress\": \"Fetching \\u003ca\\u003e\\n\", \"round\": 1, "
            "\"pages_done\": 2, \"pages_total\": 5, \"bytes\": 40960, \"bytes_total\": 81920, "
            "\"elapsed\": 12}\n");
  std::string page = run_page(run, "/nowhere", "token");
  std::size_t start = page.find("<div id=\"live\"");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(page.substr(start, page.find("</div>", start) + 7 - start),
            "<div id=\"live\" class=\"live\">\n<p><span id=\"pages\">Pages 2 of 5</span> <span "
            "id=\"bytes\">40960 of 81920 bytes</span> <span id=\"elapsed\">12 s</span></p>\n"
            "<progress id=\"bar\" max=\"81920\" value=\"40960\"></progress>\n</div>\n");
  run.live = {0, 0, 0, 100, 0};  // a length not announced: no bar
  page = run_page(run, "/nowhere", "token");
  EXPECT_NE(page.find("<span id=\"bytes\">100 bytes</span>"), std::string::npos);
  EXPECT_NE(page.find("<progress id=\"bar\" hidden></progress>"), std::string::npos);
}

}  // namespace
}  // namespace host::web
