// A run page of a run that wrote thousands of databases stays small.
#include "cliphost/serve/pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/occurrences.h"
#include "tests/support/palm_database.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace cliphost::serve {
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
  EXPECT_EQ(count_of(page, "<article class=\"result card\">"), inline_previews);
  EXPECT_EQ(count_of(page, "<pre class=\"doc-text\" tabindex=\"0\">"), inline_previews);
  EXPECT_EQ(count_of(page, "<a href=\"/handheld/"), 2000u);
  EXPECT_EQ(count_of(page, "<p class=\"note\">1980 more, without their previews here:</p>\n"), 1u);
  EXPECT_EQ(count_of(page, "<h1>Run 7: fetchinst</h1>"), 1u);
  // A run is named after the database its form names.
  run.form.controls = {protocol::text_control(200, 32, "Morning Paper", "File Name on Palm")};
  run.outputs.resize(1);
  EXPECT_EQ(count_of(run_page(run, out.path(), "token"), "<h1>Run 7: Morning Paper</h1>"), 1u);
}

}  // namespace
}  // namespace cliphost::serve

namespace cliphost::serve {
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
            "\"pages_done\": 2, \"pages_failed\": 0, \"pages_total\": 5, \"bytes\": 40960, "
            "\"bytes_total\": 81920, \"elapsed\": 12, \"steps\": "
            "[{\"class\": \"step\", \"text\": \"Fetching \\u003ca\\u003e\"}]}\n");
  std::string page = run_page(run, "/nowhere", "token");
  std::size_t start = page.find("<dl id=\"live\"");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(
      page.substr(start, page.find("</progress>", start) + 12 - start),
      "<dl id=\"live\" class=\"counts\">\n"
      "<div class=\"count\"><dt>Round</dt><dd id=\"round\">2</dd></div>\n"
      "<div class=\"count\"><dt>Pages fetched</dt><dd id=\"pages-done\">2 of 5</dd></div>\n"
      "<div class=\"count\"><dt>Not fetched</dt><dd id=\"pages-failed\">0</dd></div>\n"
      "<div class=\"count\"><dt>Received</dt><dd id=\"bytes\">40 KB of 80 KB</dd></div>\n"
      "<div class=\"count\"><dt>Time</dt><dd id=\"elapsed\">12 s</dd></div>\n</dl>\n"
      "<progress id=\"bar\" aria-label=\"Received\" max=\"81920\" value=\"40960\"></progress>\n");
  run.live = {0, 0, 0, 100, 0};  // a length not announced: no bar
  page = run_page(run, "/nowhere", "token");
  EXPECT_NE(page.find("<dd id=\"bytes\">100 bytes</dd>"), std::string::npos);
  EXPECT_NE(page.find("<progress id=\"bar\" aria-label=\"Received\" hidden></progress>"),
            std::string::npos);
}

}  // namespace
}  // namespace cliphost::serve
