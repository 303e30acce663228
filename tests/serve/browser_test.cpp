// cliphost serve in a real browser: headless Chromium (Debian's), driven
// through playwright-core by browser/drive_page.mjs, clips a page served on
// 127.0.0.1 through the page clipper's form; the database it downloads is read
// back by the inspector. Skipped, with the reason, where Chromium or node is
// not installed.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "formats/database_file.h"
#include "formats/doc_text.h"
#include "tests/host/page_server.h"
#include "tests/serve/serve_fixture.h"
#include "tests/support/run_program.h"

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

bool installed_after(const std::string& installed, const std::string& lock) {
  std::error_code error;
  auto installed_time = std::filesystem::last_write_time(installed, error);
  return !error && installed_time >= std::filesystem::last_write_time(lock, error) && !error;
}

// Chromium, node and playwright-core ready in the browser folder, or why not.
struct Browser {
  std::string chromium, node, missing;
};

Browser browser_setup() {
  Browser found{on_path("chromium"), on_path("node"), ""};
  std::string npm = on_path("npm");
  if (found.chromium.empty())
    found.missing =
        "Chromium is not installed (Debian package chromium): the "
        "browser test is skipped";
  else if (found.node.empty() || npm.empty())
    found.missing = "node and npm are not installed: the browser test is skipped";
  if (!found.missing.empty()) return found;
  // The browser tests may run at the same time: one installs, the others wait for it
  // (npm ci empties node_modules first) and find the install newer than the lock file.
  std::string folder = BROWSER_FOLDER;
  int lock = ::open((folder + "/.install-lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
    found.missing = "cannot lock " + folder + "/.install-lock";
  } else if (!installed_after(folder + "/node_modules/.package-lock.json",
                              folder + "/package-lock.json")) {
    support::RunResult installed =
        support::run_program(npm, {"ci", "--no-audit", "--no-fund"}, {folder, "", {}, 240, ""});
    if (installed.exit_status != 0)
      found.missing = "npm ci failed: " + installed.out + installed.err;
  }
  if (lock >= 0) ::close(lock);
  return found;
}

// Runs browser/`script` under node against the server at `port`, with Chromium, the result
// folder and the screenshot's path; the sandbox stays on unless the test runs as root.
// `more` follows those.
support::RunResult drive(const Browser& found, const std::string& script, int port,
                         const std::string& results, const std::string& screenshot,
                         const std::vector<std::string>& more = {}) {
  std::vector<std::string> arguments = {std::string(BROWSER_FOLDER) + "/" + script,
                                        "http://127.0.0.1:" + std::to_string(port),
                                        found.chromium,
                                        results,
                                        screenshot,
                                        ::geteuid() == 0 ? "0" : "1"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return support::run_program(found.node, arguments, {BROWSER_FOLDER, "", {}, 240, ""});
}

TEST_F(ServeTest, ABrowserClipsAPageThroughTheFormAndDownloadsTheDatabase) {
  Browser found = browser_setup();
  if (found.chromium.empty() || found.node.empty()) GTEST_SKIP() << found.missing;
  ASSERT_EQ(found.missing, "");

  std::map<std::string, host_test::Page> site;
  site["/story.html"].body =
      "<html><head><title>Story</title></head><body><p>First &amp; "
      "last.</p></body></html>";
  host_test::PageServer pages(site);
  start(false);
  std::string address = pages.address("/story.html");
  std::string screenshot = std::string(ARTEFACT_FOLDER) + "/form-page.png";
  support::RunResult drove =
      drive(found, "drive_page.mjs", server->port(), home.path(), screenshot, {address});
  ASSERT_EQ(drove.exit_status, 0) << drove.out << drove.err;

  std::string database = output_folder() + "/Browser_Clip.pdb";
  EXPECT_EQ(support::read_file(home.file("progress.txt")),
            "Starting pagegrab -s\nFetching " + address +
                " into clip0000.tmp: 83 bytes\n"
                "Analyzing Page(s)...\nStarting pagegrab -r0\n"
                "Building doc database \"Browser Clip\" from clipout.tmp\nWrote " +
                database + "\nDone.\n");
  EXPECT_EQ(support::read_file(home.file("steps.txt")),
            "Fetched " + address +
                " (83 bytes)\nAnalyzing Page(s)...\n"
                "Building the doc database \"Browser Clip\"\nWrote Browser_Clip.pdb to the output "
                "folder\nDone.\n");
  EXPECT_EQ(support::read_file(home.file("preview.txt")),
            address + "\n\n\xC2\xBB\xC2\xBBStory\n\n\nFirst & last.<\xC2\xBB\xC2\xBB>");

  std::string downloaded = support::read_file(home.file("downloaded-Browser_Clip.pdb"));
  EXPECT_EQ(downloaded, support::read_file(database));
  platform::Result<formats::Database> read_back = formats::read_database(downloaded);
  ASSERT_TRUE(read_back) << read_back.message();
  platform::Result<formats::DocText> doc = formats::read_doc_text(*read_back);
  ASSERT_TRUE(doc) << doc.message();
  EXPECT_EQ(read_back->name, "Browser Clip");
  EXPECT_EQ(read_back->type + read_back->creator, "TEXtREAd");
  EXPECT_EQ(doc->text, address + "\n\n\xBB\xBBStory\n\n\nFirst & last.<\xBB\xBB>");

  // The form page's screenshot stays in the build folder as the test's
  // artefact.
  EXPECT_EQ(support::read_file(screenshot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A doc for the maker's reader with a title, a rule, a link to a later page's
// label and two bookmarks.
const std::string sample_doc =
    "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Evening Edition\">\r\n"
    "<BOOKMARK NAME=\"Front\">Tides turn early tonight; see <LINK "
    "STYLE=UNDERLINED INLINE TEXT=\"the harbour "
    "page\" START=CURRENT TAG=\"$LABEL0001\" HEIGHT=9> for "
    "times.\r\n<HRULE>\r\n" +
    [] {
      std::string lines;
      for (int i = 1; i <= 20; ++i) lines += "River news, item " + std::to_string(i) + ".\r\n";
      return lines;
    }() +
    "\r\n\r\n<LABEL TARGET=\"$LABEL0001\"><BOOKMARK NAME=\"Harbour\"><HEADER "
    "TEXT=\"Page 1 - Harbour\" "
    "ALIGN=CENTER>\r\nHigh water at 21:40.\r\n";

TEST_F(ServeTest, ABrowserTurnsHandheldScreensCancelsARunUploadsAFileAndDeletesOne) {
  Browser found = browser_setup();
  if (found.chromium.empty() || found.node.empty()) GTEST_SKIP() << found.missing;
  ASSERT_EQ(found.missing, "");
  write_fake_plugin(plugin_folder(), "fake",
                    {{"-n", "* Stand-in\n"},
                     {"-p", "[ Stand-in Task ]\nTEXT 2 100 20\nvalue\nName\n"},
                     {"-s.wait", ""},
                     {"-s", "DONE\n"}});
  write_fake_plugin(
      plugin_folder(), "hinted",
      {{"-n", "* Hinted\n"},
       {"-p",
        "[ Clip ]\nTEXTAREA 2 300 50 10000\nhttp://[ insert URLs or file paths here on "
        "separate lines ]\nDownload URLs or Paths\nRADIO 3 0\nPelagra\nGeneric "
        "Doc\nOutput Format\n"}});
  write_fake_plugin(
      plugin_folder(), "table",
      {{"-n", "* Table\n"}, {"-p", "[ Table ]\nFILE 2 250 200\n\nTable File\n"}, {"-s", "DONE\n"}});
  std::filesystem::create_directories(output_folder());
  support::write_file(home.file("sample.txt"), sample_doc);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"sample.txt", output_folder() + "/Sample.pdb", "Sample", "-t"},
        std::vector<std::string>{"sample.txt", output_folder() + "/Locked.pdb", "Locked", "-t",
                                 "-p", "secret"}}) {
    support::RunResult built =
        support::run_program(PROGRAM_TEXTPRESS, arguments, {home.path(), "", {}, 60, ""});
    ASSERT_EQ(built.exit_status, 0) << built.err;
  }
  start(true);
  std::string screenshot = std::string(ARTEFACT_FOLDER) + "/handheld-view.png";
  support::RunResult drove =
      drive(found, "follow_runs.mjs", server->port(), home.path(), screenshot);
  ASSERT_EQ(drove.exit_status, 0) << drove.out << drove.err;

  std::string first_items, last_items;
  for (int i = 1; i <= 10; ++i) first_items += "River news, item " + std::to_string(i) + ".\n";
  for (int i = 11; i <= 20; ++i) last_items += "River news, item " + std::to_string(i) + ".\n";
  // (the text of a screen as the browser reads it: empty lines and the rule
  // give none)
  EXPECT_EQ(support::read_file(home.file("handheld.txt")),
            "opened: Screen 1 of 2\nEvening Edition\nTides turn early tonight; "
            "see\nthe harbour page for times.\n" +
                first_items +
                "next: Screen 2 of 2\nprevious: Screen 1 of 2\narrow: Screen 2 of 2\n"
                "link: Screen 2 of 2\n" +
                last_items +
                "Page 1 - Harbour\nHigh water at 21:40.\nbookmark: Screen 1 of 2\n"
                "locked:\nLocked\n<LOCK=4EE2UZZZ>\npassword asked every time\n");
  EXPECT_EQ(support::read_file(home.file("cancel.txt")),
            "Starting fake -s\ncliphost: fake -s wrote no answer (no "
            "status.out)\nCancelled.\nretry with: kept value\n");
  EXPECT_EQ(support::read_file(home.file("hint.txt")),
            "hint: http://[ insert URLs or file paths here on separate lines ]\nvalue: []\n"
            "refused: Fill in \"Download URLs or Paths\": the text in brackets only says what "
            "goes there.\nchoice: Generic Doc (opens in every doc reader; plain text)\n");
  // The uploaded file, as the table plug-in was given it.
  std::string params = support::read_file(plugin_folder() + "/table.params");
  std::size_t at = params.find("/cliphost-upload-");
  ASSERT_NE(at, std::string::npos) << params;
  std::size_t line = params.rfind('\n', at) + 1;
  EXPECT_EQ(support::read_file(params.substr(line, params.find_first_of("\r\n", at) - line)),
            "a,b\n1,2\n");
  // The cancelled run delivered nothing, and Locked.pdb was deleted from the start page.
  EXPECT_EQ(support::read_file(home.file("files.txt")), "Sample.pdb\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output_folder()), {}), 1);
  EXPECT_EQ(support::read_file(screenshot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The pages a user meets, each as a phone (360 px) and a desktop show it, in light and
// dark mode: none scrolls sideways, none breaks a WCAG 2.1 A or AA rule that axe-core
// checks. The desktop views are kept as the README's screenshots (scripts/screenshots).
TEST_F(ServeTest, EveryPageFitsANarrowScreenAndPassesTheAccessibilityRules) {
  Browser found = browser_setup();
  if (found.chromium.empty() || found.node.empty()) GTEST_SKIP() << found.missing;
  ASSERT_EQ(found.missing, "");
  std::filesystem::create_directories(output_folder());
  support::write_file(home.file("sample.txt"), sample_doc);
  support::RunResult built = support::run_program(
      PROGRAM_TEXTPRESS, {"sample.txt", output_folder() + "/Evening.pdb", "Evening Edition", "-t"},
      {home.path(), "", {}, 60, ""});
  ASSERT_EQ(built.exit_status, 0) << built.err;
  support::write_file(home.file("prices.csv"),
                      "Name,Price,Change\nAcme Tools,12.50,+0.30\nGlobex,7.25,-0.10\n"
                      "Initech,101.00,+2.20\nUmbrella Works,33.10,0.00\n");
  start(false);
  // A table turned into a folio, a run that cannot find its file, a saved task.
  std::string token = this->token("/plugins/tableclip");
  httplib::Params table = {
      {"token", token},     {"action", "run"}, {"controls", "5"}, {"c1", home.file("prices.csv")},
      {"c2", "Price List"}, {"c3.2", "1"},     {"c4", "500"}};
  ASSERT_EQ(run_number(post("/plugins/tableclip", table)), 1);
  wait_for_run(1);
  table.find("c1")->second = home.file("no-such-sheet.csv");
  table.find("c2")->second = "Missing Sheet";
  ASSERT_EQ(run_number(post("/plugins/tableclip", table)), 2);
  wait_for_run(2);
  table.find("action")->second = "save";
  table.emplace("task_name", "Weekly prices");
  ASSERT_EQ(post("/plugins/tableclip", table)->status, 303);

  std::string shots = ARTEFACT_FOLDER;
  support::RunResult drove = drive(
      found, "tour_pages.mjs", server->port(), home.path(), shots,
      {"/=home.png", "/plugins/pagegrab=form.png", "/plugins/tableclip", "/tasks/Weekly%20prices",
       "/runs/1=run.png", "/runs/2=failed-run.png", "/handheld/Evening.pdb=handheld-doc.png",
       "/handheld/Evening.pdb?screen=2", "/handheld/Price_List.pdb=handheld-folio.png",
       "/preview/Evening.pdb=preview.png", "/preview/Price_List.pdb", "/no-such-page"});
  ASSERT_EQ(drove.exit_status, 0) << drove.out << drove.err;
  EXPECT_EQ(support::read_file(home.file("tour.txt")),
            "/: fine\n/plugins/pagegrab: fine\n/plugins/tableclip: fine\n"
            "/tasks/Weekly%20prices: fine\n/runs/1: fine\n/runs/2: fine\n"
            "/handheld/Evening.pdb: fine\n/handheld/Evening.pdb?screen=2: fine\n"
            "/handheld/Price_List.pdb: fine\n/preview/Evening.pdb: fine\n"
            "/preview/Price_List.pdb: fine\n/no-such-page: fine\n");
  for (const char* shot : {"home.png", "form.png", "run.png", "failed-run.png", "handheld-doc.png",
                           "handheld-folio.png", "preview.png"})
    EXPECT_EQ(support::read_file(shots + "/" + shot).substr(0, 8), "\x89PNG\r\n\x1a\n") << shot;
}

}  // namespace
}  // namespace serve_test
