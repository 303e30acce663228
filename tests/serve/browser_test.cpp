// cliphost serve in a real browser: headless Chromium (Debian's), driven through
// playwright-core by browser/drive_page.mjs, clips a page served on 127.0.0.1 through
// the page clipper's form; the database it downloads is read back by the inspector.
// Skipped, with the reason, where Chromium or node is not installed.
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/host/page_server.h"
#include "tests/serve/serve_fixture.h"
#include "tests/support/run_program.h"
#include "formats/database_file.h"
#include "tools/pdbdump/views.h"

namespace serve_test {
namespace {

// The program `name` as the shell would find it on PATH, or empty.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string program = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(program.c_str(), X_OK) == 0) return program;
  }
  return "";
}

TEST_F(ServeTest, ABrowserClipsAPageThroughTheFormAndDownloadsTheDatabase) {
  std::string browser = on_path("chromium");
  if (browser.empty())
    GTEST_SKIP() << "Chromium is not installed (Debian package chromium): the browser test is skipped";
  std::string node = on_path("node"), npm = on_path("npm");
  if (node.empty() || npm.empty())
    GTEST_SKIP() << "node and npm are not installed: the browser test is skipped";
  support::RunResult installed =
      support::run_program(npm, {"ci", "--no-audit", "--no-fund"}, {BROWSER_FOLDER, "", {}, 240, ""});
  ASSERT_EQ(installed.exit_status, 0) << installed.out << installed.err;

  std::map<std::string, host_test::Page> site;
  site["/story.html"].body = "<html><head><title>Story</title></head><body><p>First &amp; last.</p></body></html>";
  host_test::PageServer pages(site);
  start(false);
  std::string address = pages.address("/story.html");
  std::string screenshot = std::string(ARTEFACT_FOLDER) + "/form-page.png";
  support::RunResult drove = support::run_program(
      node,
      {std::string(BROWSER_FOLDER) + "/drive_page.mjs", "http://127.0.0.1:" + std::to_string(server->port()),
       address, browser, home.path(), screenshot, ::geteuid() == 0 ? "0" : "1"},
      {BROWSER_FOLDER, "", {}, 240, ""});
  ASSERT_EQ(drove.exit_status, 0) << drove.out << drove.err;

  std::string database = output_folder() + "/Browser_Clip.pdb";
  EXPECT_EQ(support::read_file(home.file("progress.txt")),
            "Starting pagegrab -s\nFetching " + address + " into clip0000.tmp: 83 bytes\n"
            "Analyzing Page(s)...\nStarting pagegrab -r0\n"
            "Building doc database \"Browser Clip\" from clipout.tmp\nWrote " + database + "\nDone.\n");
  EXPECT_EQ(support::read_file(home.file("preview.txt")),
            address + "\n\n\xC2\xBB\xC2\xBBStory\n\n\nFirst & last.<\xC2\xBB\xC2\xBB>");

  std::string downloaded = support::read_file(home.file("downloaded-Browser_Clip.pdb"));
  EXPECT_EQ(downloaded, support::read_file(database));
  pdbdump::Database read_back;
  pdbdump::DocText doc;
  std::string fault;
  ASSERT_TRUE(pdbdump::read_database(downloaded, read_back, fault)) << fault;
  ASSERT_TRUE(pdbdump::read_doc_text(read_back, doc, fault)) << fault;
  EXPECT_EQ(read_back.name, "Browser Clip");
  EXPECT_EQ(read_back.type + read_back.creator, "TEXtREAd");
  EXPECT_EQ(doc.text, address + "\n\n\xBB\xBBStory\n\n\nFirst & last.<\xBB\xBB>");

  // The form page's screenshot stays in the build folder as the test's artefact.
  EXPECT_EQ(support::read_file(screenshot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace serve_test
