// cliphost run --reader with the page clipper on local pages: the doc holds the article
// alone, in the handheld's code page; a page that is no article is clipped whole, with a
// note.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/host/database_file.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

// Runs cliphost on small local pages and compares the text of the finished doc database, and in
// some tests the progress log, with exact expected strings. The helper clipped writes the page,
// runs the clip in a temporary directory and returns the doc's text, leaving status and log in the
// caller's result. The same story page serves for the plain reader run, the title options and the
// saved task, so an edit to it must be carried into the expected docs and the byte count.
const char* const story = R"(<html><head><title>Beans in a Cold Spring | Garden Weekly</title>
</head><body>
<nav><a href="/">Home</a> <a href="/news">News</a> <a href="/tips">Tips</a></nav>
<article><h1>Beans in a Cold Spring</h1>
<div class="share"><a href="/share">Share this story</a></div>
<p>Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them early
often lose the whole row to rot before the first leaves show.</p>
<p>Wait until the soil is warm, at least ten degrees, and sow five centimetres deep, two
seeds to a station, thinning to the stronger one.</p>
<ul><li>Fleece on cold nights.</li><li>Cloches for two weeks, as at the café.</li></ul>
</article>
<div id="comments"><p>Great advice, my beans rotted last year and the year before too.</p></div>
<footer>Copyright Garden Weekly, all rights reserved.</footer>
</body></html>
)";

// Nothing but a list of links, without a paragraph of prose, so the reader view finds no article
// in it.
const char* const index_page = R"(<html><head><title>Garden Weekly</title></head><body>
<ul><li><a href="/a">Beans in a cold spring</a></li><li><a href="/b">Peas in pots</a></li></ul>
</body></html>
)";

// cliphost's progress for a one-page clip, with the reader view's note after the fetch.
std::string run_log(const support::TempDir& dir, int page_bytes, const std::string& note) {
  // The byte count is that of the page as fetched, before the reader view trims it. An empty note
  // means the article was found.
  return "Starting pagegrab -s\n"
         "Fetching page.html into clip0000.tmp: " +
         std::to_string(page_bytes) + " bytes\n" + note +
         "Analyzing Page(s)...\n"
         "Starting pagegrab -r0\n"
         "Building doc database \"Clipped Document\" from clipout.tmp\n"
         "Wrote " +
         dir.file("out") + "/Clipped_Document.pdb\nDone.\n";
}

std::string clipped(const support::TempDir& dir, const std::string& page, bool reader,
                    support::RunResult& result, std::vector<std::string> extra = {}) {
  // The page is named by a relative path below, so it must lie in the directory cliphost is run
  // from.
  support::write_file(dir.file("page.html"), page);
  std::vector<std::string> arguments = {"run",    "pagegrab",
                                        "--work", dir.file("work"),
                                        "--out",  dir.file("out"),
                                        "--set",  "Download URLs or Paths=page.html",
                                        "--set",  "Output Format=Generic Doc"};
  if (reader) arguments.push_back("--reader");
  // Extra arguments go last so that a repeated --set replaces an earlier one: the Pelagra cases
  // depend on this to override "Generic Doc" above.
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  result = run_cliphost(arguments, dir.path());
  return doc_text(read_database(dir.file("out") + "/Clipped_Document.pdb"));
}

// Navigation, share link, comments and footer must be missing here. The bytes are single-byte
// codes: the page's two-byte UTF-8 "é" arrives as 0xE9. The literal is broken before "Beans"
// because a hex escape takes in all hex digits that follow, and "Bea" would be read as part of it.
const char* const story_doc =
    "page.html\n\n\xBB\xBB"
    "Beans in a Cold Spring\n \n\n"
    "Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them "
    "early often lose the whole row to rot before the first leaves show. \n\n"
    "Wait until the soil is warm, at least ten degrees, and sow five centimetres "
    "deep, two seeds to a station, thinning to the stronger one. \n\n"
    "   \x95 Fleece on cold nights. \n"
    "   \x95 Cloches for two weeks, as at the caf\xE9. \n\n"
    "<\xBB\xBB>";

TEST(ReaderRun, TheDocHoldsTheArticleAlone) {
  support::TempDir dir;
  support::RunResult result;
  std::string text = clipped(dir, story, true, result);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(text, story_doc);
  // 837 is the size of the story in bytes, with "é" counted as two.
  EXPECT_EQ(result.err, run_log(dir, 837, ""));
}

// The headline shows once, as the title heading or, without it, as the title's text the
// filter passes through: the reader page holds it as its <title> alone.
TEST(ReaderRun, TheHeadlineShowsOnceWhateverTheTitleOption) {
  const std::string article =
      "Runner beans sown in a cold spring sulk for weeks, and gardeners who sow them early "
      "often lose the whole row to rot before the first leaves show. \n\n"
      "Wait until the soil is warm, at least ten degrees, and sow five centimetres deep, two "
      "seeds to a station, thinning to the stronger one. \n\n"
      "   \x95 Fleece on cold nights. \n"
      "   \x95 Cloches for two weeks, as at the caf\xE9. \n\n";
  // Two formats, each with the title on and off. With it off, the headline is a plain line without
  // the site name from the page's own title. The closing "<\xBB\xBB>" belongs to the Generic Doc
  // alone.
  struct Case {
    const char* format;
    const char* include_title;
    std::string doc;
  } cases[] = {
      {"Generic Doc", "1",
       "page.html\n\n\xBB\xBB"
       "Beans in a Cold Spring\n \n\n" +
           article + "<\xBB\xBB>"},
      {"Generic Doc", "0", "page.html\n Beans in a Cold Spring \n\n" + article + "<\xBB\xBB>"},
      {"Pelagra", "1",
       "page.html\n<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"Beans in a Cold "
       "Spring\">\n \n\n" +
           article},
      {"Pelagra", "0", "page.html\n Beans in a Cold Spring \n\n" + article},
  };
  // A new directory for each case, so a run that writes no database cannot pass on the doc of the
  // case before.
  for (const Case& c : cases) {
    support::TempDir dir;
    support::RunResult result;
    std::string text = clipped(dir, story, true, result,
                               {"--set", std::string("Output Format=") + c.format, "--set",
                                std::string("Include Title in Page=") + c.include_title});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(text, c.doc) << c.format << ", title " << c.include_title;
  }
}

// A task saved by serve with its reader view box ticked keeps it in run-all.
TEST(ReaderRun, ASavedTaskKeepsItsReaderView) {
  support::TempDir dir;
  support::RunResult saved;
  // Run without --reader, so the saved parameters come from a plain clip and the options file
  // below is what asks for the reader view. The returned text is not needed.
  clipped(dir, story, false, saved, {"--save-task", "clip.task"});
  ASSERT_EQ(saved.exit_status, 0) << saved.err;
  std::filesystem::create_directories(dir.file("tasks/Beans"));
  support::write_file(dir.file("tasks/Beans/params.in"), support::read_file(dir.file("clip.task")));
  support::write_file(dir.file("tasks/Beans/plugin"), "pagegrab\n");
  support::write_file(dir.file("tasks/Beans/options"), "reader\n");
  // Run from the same directory, where page.html still lies for the relative path in the task. The
  // output goes to "again", so the doc read back cannot be the one from the first run.
  support::RunResult run =
      run_cliphost({"run-all", dir.file("tasks"), "--out", dir.file("again")}, dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(doc_text(read_database(dir.file("again") + "/Clipped_Document.pdb")), story_doc);
}

// The run without --reader supplies the expected text, so the test holds whatever the filter makes
// of the page. Each run has its own directory because both write the same file name.
TEST(ReaderRun, APageThatIsNoArticleIsClippedWholeWithANote) {
  support::TempDir plain_dir, reader_dir;
  support::RunResult plain, reader;
  std::string whole = clipped(plain_dir, index_page, false, plain);
  EXPECT_EQ(clipped(reader_dir, index_page, true, reader), whole);
  EXPECT_EQ(reader.err, run_log(reader_dir, 165,
                                "reader view: page.html is not an article; "
                                "left whole\n"));
}

}  // namespace
}  // namespace host_test
