// Rounds of fetches through cliphost and the page clipper: pages that cannot be fetched
// are missed and the task goes on, the per-task limits, several fetches at once giving
// what one at a time gives, links of local pages, and run-all over saved tasks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/textfile.h"
#include "tests/host/database_file.h"
#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"
#include "tests/support/damage.h"

namespace host_test {
namespace {

// Neither argument is escaped, which lets index_of() pass anchors as the body.
std::string page(const std::string& title, const std::string& body) {
  return "<html><head><title>" + title + "</title></head><body><p>" + body + "</p></body></html>";
}

// A page linking each of `targets`, with the link texts "one", "two", ...
std::string index_of(const std::vector<std::string>& targets) {
  std::string links;
  // Link texts count from zero: two targets give "link 0" and "link 1". The order of the links
  // matters, since the tests expect result files numbered in that order.
  for (std::size_t i = 0; i < targets.size(); ++i)
    links += "<a href=\"" + targets[i] + "\">link " + std::to_string(i) + "</a> ";
  return page("Index", links);
}

// The numbers are not padded: a stem of "m" and a count of 12 give m0.htm up to m11.htm.
std::vector<std::string> numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i) + ".htm");
  return names;
}

// The .htm pages are leaves, good or failing in one way each, and the .html pages are indexes
// linking them. Their links are relative, so the same map works at whatever address the server
// gets.
std::map<std::string, Page> site() {
  std::map<std::string, Page> pages = {
      {"/a.htm", {page("A", "Peas.")}},
      {"/b.htm", {page("B", "Beans.")}},
      {"/err.htm", {"broken", 500}},
      {"/silent.htm", {"", 200, "", "text/html", 0, true}},
      {"/huge.htm", {std::string(200000, 'h')}},
      {"/links.html", {index_of({"a.htm", "err.htm", "b.htm"})}},
      {"/silent.html", {index_of({"a.htm", "silent.htm"})}},
      {"/huge.html", {index_of({"huge.htm", "a.htm"})}},
      {"/many.html", {index_of(numbered("m", 12))}},
      {"/heavy.html", {index_of(numbered("h", 3))}},
  };
  // Twelve small pages, more than a limit of five fetches lets through.
  for (const std::string& name : numbered("m", 12)) pages["/" + name] = {page(name, name)};
  // Two of these come to 200000 bytes, which with the small index page stays below a task limit of
  // 250000; the third would pass it.
  for (const std::string& name : numbered("h", 3)) pages["/" + name] = {std::string(100000, 'x')};
  return pages;
}

// The two folder paths are kept with the result so a test can look at the files after the program
// has ended.
struct TaskRun {
  support::RunResult result;
  std::string work, out;
};

// pagegrab on the listed addresses, "Include links from text" set when `links`.
TaskRun clip(const support::TempDir& dir, const std::vector<std::string>& addresses, bool links,
             std::vector<std::string> extra = {}) {
  // Both folders have fixed names below `dir`, so a second call with the same `dir` finds the
  // first one's files unless the test removes them.
  TaskRun run{{}, dir.file("work"), dir.file("out")};
  std::vector<std::string> arguments = {
      "run",    "pagegrab",
      "--work", run.work,
      "--out",  run.out,
      "--set",  "Include links from text=" + std::string(links ? "1" : "0"),
      "--set",  "File Name on Palm=Clip"};
  // The option is repeated once for each address, in listed order, and the result files of the
  // first round are numbered in that order.
  for (const std::string& address : addresses)
    arguments.insert(arguments.end(), {"--set", "Download URLs or Paths=" + address});
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  run.result = run_cliphost(arguments, dir.path());
  return run;
}

// The lines a missed page gives.
std::string missed(const std::string& source, const std::string& file, const std::string& reason) {
  // A miss gives two lines: the progress line ending in "failed", then the reason. Both are
  // expected under --quiet too, where the progress lines of successful fetches are dropped.
  return "Fetching " + source + " into " + file + ": failed\ncliphost: could not fetch " + source +
         ": " + reason + "\n";
}

TEST(FetchRounds, MissedPagesAreNamedAndTheTaskGoesOn) {
  PageServer server(site());
  // Nothing listens on this port, so the connection itself fails, unlike the pages that answer
  // with an error status.
  std::string closed = "http://127.0.0.1:" + std::to_string(closed_port()) + "/a.htm";
  auto at = [&](const std::string& path) { return server.address(path); };
  std::string every_fetch_failed = "pagegrab: ERROR: Could not fetch requested page\n";
  std::string limit_lines;
  // With five fetches allowed, the index takes the first and m0 to m3 the other four, so m4 to m11
  // are refused: eight lines, matching "8 pages missed". The index is clip0000.tmp, so page i goes
  // to file i + 1, and m4 is named with clip0005.tmp.
  for (int i = 4; i < 12; ++i) {
    char file[16];
    std::snprintf(file, sizeof file, "clip%04d.tmp", i + 1);
    limit_lines += missed(at("/m" + std::to_string(i) + ".htm"), file,
                          "not fetched: the task's limit of 5 fetches is reached");
  }
  // `exit_status` is 3 when a database was made but pages were missed, and 1 when no database was
  // made. `databases` is only tested for zero or not.
  struct Case {
    const char* what;
    std::vector<std::string> listed;
    bool links;
    std::vector<std::string> options;
    int exit_status;
    int databases;
    std::string err;  // with --quiet: the warnings and errors only
  };
  // The file name in each miss follows from the page's place: listed pages count from
  // clip0000.tmp, and links carry on after the one index page. In links.html the failing page is
  // the second link, hence clip0002.tmp; in huge.html it is the first, hence clip0001.tmp. The
  // heavy case fetches one at a time so that h0 and h1 are finished first and h2 is certain to be
  // the page that meets the limit.
  const Case cases[] = {
      {"a listed page answers 404",
       {at("/a.htm"), at("/nope.htm"), at("/b.htm")},
       false,
       {},
       3,
       1,
       missed(at("/nope.htm"), "clip0001.tmp", "The requested URL returned error: 404") +
           "Done, 1 page missed.\n"},
      {"a listed page's server is not there",
       {closed, at("/b.htm")},
       false,
       {},
       3,
       1,
       missed(closed, "clip0000.tmp", "Couldn't connect to server") + "Done, 1 page missed.\n"},
      {"a linked page answers 500",
       {at("/links.html")},
       true,
       {},
       3,
       1,
       missed(at("/err.htm"), "clip0002.tmp", "The requested URL returned error: 500") +
           "Done, 1 page missed.\n"},
      {"a linked page never answers",
       {at("/silent.html")},
       true,
       {"--timeout", "1"},
       3,
       1,
       missed(at("/silent.htm"), "clip0002.tmp",
              "no answer in time (30 seconds to connect, 1 in all)") +
           "Done, 1 page missed.\n"},
      {"a linked page is over the size limit",
       {at("/huge.html")},
       true,
       {"--max-bytes", "100000"},
       3,
       1,
       missed(at("/huge.htm"), "clip0001.tmp", "larger than the limit of 100000 bytes") +
           "Done, 1 page missed.\n"},
      {"links beyond the task's number of fetches",
       {at("/many.html")},
       true,
       {"--max-fetches", "5"},
       3,
       1,
       limit_lines + "Done, 8 pages missed.\n"},
      {"links beyond the task's bytes, one fetch at a time",
       {at("/heavy.html")},
       true,
       {"--max-task-bytes", "250000", "--parallel", "1"},
       3,
       1,
       missed(at("/h2.htm"), "clip0003.tmp", "stopped at the task's limit of 250000 bytes") +
           "Done, 1 page missed.\n"},
      {"every listed page fails",
       {at("/nope.htm"), at("/err.htm")},
       false,
       {},
       1,
       0,
       missed(at("/nope.htm"), "clip0000.tmp", "The requested URL returned error: 404") +
           missed(at("/err.htm"), "clip0001.tmp", "The requested URL returned error: 500") +
           every_fetch_failed},
      {"too little free space for any fetch",
       {at("/a.htm")},
       false,
       {"--min-free", "999999999999999999"},
       1,
       0,
       "WORK" + every_fetch_failed},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's files from satisfying or upsetting the checks of
    // the next; the server is shared.
    support::TempDir dir;
    std::vector<std::string> options = c.options;
    options.push_back("--quiet");
    TaskRun run = clip(dir, c.listed, c.links, options);
    std::string err = c.err;
    // The reason for too little space names the work folder, which is not known when the table is
    // built. A leading "WORK" therefore stands for that whole miss, and the text after its four
    // letters is kept.
    if (err.rfind("WORK", 0) == 0)
      err = missed(c.listed[0], "clip0000.tmp",
                   "not fetched: less than 999999999999999999 bytes free in " + run.work) +
            err.substr(4);
    EXPECT_EQ(run.result.exit_status, c.exit_status) << c.what;
    EXPECT_EQ(run.result.err, err) << c.what;
    // Standard output carries just the path of the database written, and nothing when the task
    // fails.
    EXPECT_EQ(run.result.out, c.databases ? run.out + "/Clip.pdb\n" : "") << c.what;
    EXPECT_EQ(files_below(run.out),
              c.databases ? std::vector<std::string>{"Clip.pdb"} : std::vector<std::string>{})
        << c.what;
    // No partial download may remain, whether the fetch was refused, timed out or was cut off at a
    // size limit.
    for (const std::string& file : files_below(run.work))
      EXPECT_EQ(file.find(".part"), std::string::npos) << c.what << ": " << file;
  }
}

// A missed listed page is passed over; a missed linked page shows as unavailable.
TEST(FetchRounds, TheClipperShowsWhatWasMissed) {
  // Without --quiet the whole log is compared, so this also fixes the order of the rounds: -s
  // fetches the listed pages, -r0 the links, and -r1 leads to the database.
  support::TempDir dir;
  PageServer server(site());
  TaskRun run = clip(dir, {server.address("/nope.htm"), server.address("/links.html")}, true);
  EXPECT_EQ(run.result.exit_status, 3);
  // The missed page does not keep its number for the next round. links.html arrives as
  // clip0001.tmp, but with one listed page left the links are numbered from one again, so a.htm
  // goes into clip0001.tmp as well. The final count takes in both rounds: one listed page and one
  // linked page.
  EXPECT_EQ(run.result.err,
            "Starting pagegrab -s\n" +
                missed(server.address("/nope.htm"), "clip0000.tmp",
                       "The requested URL returned error: 404") +
                "Fetching " + server.address("/links.html") + " into clip0001.tmp: " +
                std::to_string(index_of({"a.htm", "err.htm", "b.htm"}).size()) +
                " bytes\n"
                "Analyzing Page(s)...\n"
                "Starting pagegrab -r0\n"
                "Fetching " +
                server.address("/a.htm") +
                " into clip0001.tmp: " + std::to_string(page("A", "Peas.").size()) + " bytes\n" +
                missed(server.address("/err.htm"), "clip0002.tmp",
                       "The requested URL returned error: 500") +
                "Fetching " + server.address("/b.htm") +
                " into clip0003.tmp: " + std::to_string(page("B", "Beans.").size()) +
                " bytes\n"
                "Starting pagegrab -r1\n"
                "Building doc database \"Clip\" from clipout.tmp\n"
                "Wrote " +
                run.out +
                "/Clip.pdb\n"
                "Done, 2 pages missed.\n");
  EXPECT_FALSE(support::exists(run.work + "/clip0000.tmp.part"));
  // The server sent the body "broken" with its status 500; that body must not be stored as if it
  // were the page.
  EXPECT_EQ(support::read_file(run.work + "/clip0002.tmp"), "");
  DatabaseFile database = read_database(run.out + "/Clip.pdb");
  std::string text = doc_text(database);
  // The text opens with the address of the first page that arrived, so nope.htm has left no entry.
  EXPECT_EQ(text.substr(0, text.find("\n")), server.address("/links.html"));
  // Pages are numbered as links.html, a.htm, err.htm, which makes the missed one page 3. It still
  // gets a header, with "err" from its address as the title.
  EXPECT_NE(text.find("<HEADER TEXT=\"Page 3 - err\" ALIGN=CENTER>\nPage Unavailable"),
            std::string::npos)
      << text;
}

// Several fetches at once give the files, log and database one at a time gives, and keep
// to the per-host share.
TEST(FetchRounds, FetchingTogetherGivesWhatOneAtATimeGives) {
  std::map<std::string, Page> pages;
  std::vector<std::string> names = numbered("p", 16);
  // Each body has its own length and letter, so answers stored under the wrong name would show.
  // The delays run from 400 for p0 down to 100 for p15.
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Later pages answer sooner, so answers come back out of their listed order.
    pages["/" + names[i]] = {page(names[i], std::string(1000 + 97 * i, 'a' + i % 26)), 200, "",
                             "text/html", static_cast<int>(400 - 20 * i)};
  }
  pages["/index.html"] = {index_of(names)};
  struct Way {
    std::vector<std::string> options;
    int most_at_once;
  };
  // The one-at-a-time run comes first because the others are compared with it. The number is the
  // peak of simultaneous requests expected at the server: four with no options, two when the share
  // of a host is two.
  const Way ways[] = {{{"--parallel", "1"}, 1}, {{}, 4}, {{"--per-host", "2"}, 2}};
  std::string first_err, first_database;
  PageServer server(pages);  // one server: its address is in the databases
  for (const Way& way : ways) {
    support::TempDir dir;
    // The server outlives each run, so its record is cleared first: the peak of four from the
    // second way would otherwise fail the third, which expects two.
    server.forget();
    TaskRun run = clip(dir, {server.address("/index.html")}, true, way.options);
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    // The index page is clip0000.tmp, so p0 is looked for in clip0001.tmp and p15 in clip0016.tmp.
    for (std::size_t i = 0; i < names.size(); ++i) {
      char file[32];  // room for any size_t
      std::snprintf(file, sizeof file, "clip%04zu.tmp", i + 1);
      EXPECT_EQ(support::read_file(run.work + "/" + file), pages["/" + names[i]].body) << file;
    }
    // The peak must be met exactly, not just kept below: a program that fetched one at a time
    // throughout would fail the second and third ways.
    EXPECT_EQ(server.most_at_once(), way.most_at_once);
    std::string err = run.result.err;
    // Addresses and folders are replaced by fixed words so that logs can be compared; the output
    // folder differs from run to run. Each loop ends because the replacement does not contain the
    // text being searched for.
    for (std::size_t at; (at = err.find(server.address(""))) != std::string::npos;)
      err.replace(at, server.address("").size(), "SERVER");
    for (std::size_t at; (at = err.find(run.out)) != std::string::npos;)
      err.replace(at, run.out.size(), "OUT");
    std::string database = support::read_file(run.out + "/Clip.pdb");
    EXPECT_FALSE(database.empty());
    // The log is not empty after a successful run without --quiet, so an empty `first_err` marks
    // the first pass, whose comparison below is then with itself.
    if (first_err.empty()) {
      first_err = err;
      first_database = database;
    }
    EXPECT_EQ(err, first_err);
    EXPECT_TRUE(database == first_database);  // bytes, too many to print
  }
}

// Two lines of a round naming one result file leave it as the later line makes it, as one
// fetch after the other would, even when the earlier answer comes last.
TEST(FetchRounds, TheLaterOfTwoLinesForOneFileHoldsIt) {
  support::TempDir dir;
  PageServer server({{"/slow", {"slow answer", 200, "", "text/html", 300}}, {"/fast", {"fast"}}});
  FakeAnswers answers;
  answers.status["-s"] = "HTTP " + server.address("/slow") + " page.tmp\nHTTP " +
                         server.address("/fast") + " page.tmp\nDONE\n";
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  support::RunResult result = run_cliphost({"--plugins", dir.file("plugins"), "run", "standin",
                                            "--work", dir.file("work"), "--out", dir.file("out")},
                                           dir.path());
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // The order of the lines decides, not the order of arrival: "slow answer" must not replace
  // "fast", though it comes in last.
  EXPECT_EQ(support::read_file(dir.file("work/page.tmp")), "fast");
  // Both fetches are logged in line order with their own sizes, 11 and 4 bytes, even though only
  // one result survives.
  EXPECT_EQ(result.err, "Starting standin -s\nFetching " + server.address("/slow") +
                            " into page.tmp: 11 bytes\nFetching " + server.address("/fast") +
                            " into page.tmp: 4 bytes\nDone.\n");
}

// A local page's relative links are read from its own folder, whichever way it was named.
TEST(FetchRounds, LinksOfALocalPageStayLocal) {
  // The pages link one file beside the index and one in a folder below it; both count as inside
  // the index's folder.
  support::TempDir dir;
  std::filesystem::create_directories(dir.file("site/sub"));
  const std::string b = page("Bee", "Bee text."), c = page("Sea", "Sea text.");
  support::write_file(dir.file("site/index.html"),
                      page("Home", "<a href=\"b.html\">bee</a> <a href=\"sub/c.html\">sea</a>"));
  support::write_file(dir.file("site/b.html"), b);
  support::write_file(dir.file("site/sub/c.html"), c);
  struct Case {
    std::string listed, linked_b;  // how the page is named, and how its first link is read
  };
  const Case cases[] = {
      {dir.file("site/index.html"), "file://" + dir.file("site/b.html")},
      {"site/index.html", "file:site/b.html"},
      {"file://" + dir.file("site/index.html"), "file://" + dir.file("site/b.html")},
  };
  for (const Case& c_ : cases) {
    TaskRun run = clip(dir, {c_.listed}, true);
    EXPECT_EQ(run.result.exit_status, 0) << c_.listed << "\n" << run.result.err;
    // The log is searched for the exact address the link was resolved to; the files checked below
    // would not show which form was used.
    EXPECT_NE(run.result.err.find("Fetching " + c_.linked_b +
                                  " into clip0001.tmp: " + std::to_string(b.size()) + " bytes\n"),
              std::string::npos)
        << run.result.err;
    EXPECT_EQ(support::read_file(run.work + "/clip0001.tmp"), b) << c_.listed;
    EXPECT_EQ(support::read_file(run.work + "/clip0002.tmp"), c) << c_.listed;
    // The next case uses the same folders. Results left from this one would let its file checks
    // pass even if nothing was fetched.
    std::filesystem::remove_all(run.work);
    std::filesystem::remove_all(run.out);
  }
}

// A hostile local page: links out of its folder by "..", by an absolute path, by symbolic
// links (one to /proc), by %00 past "Skip non-html links", and to a FIFO beside it. None is
// read, none blocks, and the task ends with those pages missed.
TEST(FetchRounds, LinksOfALocalPageNeverLeaveItsFolder) {
  support::TempDir dir;
  std::filesystem::create_directories(dir.file("site"));
  // The marker is in capitals in the body only; the title "Secret" does not match the searches for
  // "SECRET" below.
  support::write_file(dir.file("secret.html"), page("Secret", "SECRET-BYTES"));
  std::filesystem::create_symlink(dir.file("secret.html"), dir.file("site/linked.html"));
  std::filesystem::create_symlink("/proc/self/environ", dir.file("site/env.html"));
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the task.
  ASSERT_EQ(::mkfifo(dir.file("site/fifo.html").c_str(), 0600), 0);
  const std::string bee = page("Bee", "Bee text.");
  support::write_file(dir.file("site/b.html"), bee);
  // The links fill clip0001.tmp to clip0006.tmp in this order. The good page is last, so it is
  // reached only if the five before it are passed over.
  support::write_file(dir.file("site/index.html"),
                      index_of({"../secret.html", "linked.html", "env.html", "/etc/passwd%00.html",
                                "fifo.html", "b.html"}));
  TaskRun run = clip(dir, {dir.file("site/index.html")}, true);
  const std::string site = "file://" + dir.file("site/");
  const std::string outside =
      "a later round reads local files only in the folders of the task's local pages";
  EXPECT_EQ(run.result.exit_status, 3);
  // Misses name the link as resolved, not where a symbolic link leads, and %00 stays escaped in
  // the address. The FIFO gets a different reason from the other four: it does lie in the page's
  // folder, but is not a regular file.
  EXPECT_EQ(
      run.result.err,
      "Starting pagegrab -s\nFetching " + dir.file("site/index.html") + " into clip0000.tmp: " +
          std::to_string(support::read_file(dir.file("site/index.html")).size()) +
          " bytes\nAnalyzing Page(s)...\nStarting pagegrab -r0\n" +
          missed("file://" + dir.file("secret.html"), "clip0001.tmp", outside) +
          missed(site + "linked.html", "clip0002.tmp", outside) +
          missed(site + "env.html", "clip0003.tmp", outside) +
          missed("file:///etc/passwd%00.html", "clip0004.tmp", outside) +
          missed(site + "fifo.html", "clip0005.tmp",
                 "cannot read " + dir.file("site/fifo.html") + ": not a regular file") +
          "Fetching " + site + "b.html into clip0006.tmp: " + std::to_string(bee.size()) +
          " bytes\nStarting pagegrab -r1\nBuilding doc database \"Clip\" from clipout.tmp\nWrote " +
          run.out + "/Clip.pdb\nDone, 5 pages missed.\n");
  EXPECT_EQ(support::read_file(run.work + "/clip0006.tmp"), bee);
  // Every file in the work folder is searched, including those the plug-in wrote, not only the
  // fetched pages.
  for (const std::string& file : files_below(run.work))
    EXPECT_EQ(support::read_file(run.work + "/" + file).find("SECRET"), std::string::npos) << file;
  std::string text = doc_text(read_database(run.out + "/Clip.pdb"));
  // The good page must reach the database; otherwise the absence of the marker below would prove
  // little.
  EXPECT_NE(text.find("Bee text."), std::string::npos) << text;
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
}

// The kinds of saved task run-all finds, and its summary and exit status.
TEST(FetchRounds, RunAllRunsEverySavedTask) {
  PageServer server(site());
  support::TempDir dir;
  // Saved by run --save-task: one whole, one with a linked page missing.
  auto save = [&](const std::string& file, const std::string& address, const std::string& name) {
    // Saving also runs the task, so its database goes to a scratch folder, away from the one whose
    // contents are checked after run-all.
    support::RunResult saved =
        run_cliphost({"run", "pagegrab", "--out", dir.file("scratch"), "--set",
                      "Download URLs or Paths=" + address, "--set", "Include links from text=1",
                      "--set", "File Name on Palm=" + name, "--save-task", file},
                     dir.path());
    // Status 3 is accepted because links.html always misses err.htm. A failed ASSERT only leaves
    // this lambda; the test itself carries on.
    ASSERT_NE(saved.exit_status, 1) << saved.err;
  };
  // A saved task may be a folder holding params.in and a plugin file that names the plug-in, or a
  // single file such as links.task. A folder task is reported under its folder's name.
  std::filesystem::create_directories(dir.file("tasks/Garden news"));
  save(dir.file("tasks/Garden news/params.in"), server.address("/a.htm"), "Garden");
  support::write_file(dir.file("tasks/Garden news/plugin"), "pagegrab\n");
  save(dir.file("tasks/links.task"), server.address("/links.html"), "Links");
  std::filesystem::create_directories(dir.file("tasks/Stray"));
  // The form is a copy of one that works, so the unknown name in the plugin file is the only cause
  // of the failure.
  support::write_file(dir.file("tasks/Stray/params.in"),
                      support::read_file(dir.file("tasks/links.task")));
  support::write_file(dir.file("tasks/Stray/plugin"), "nosuch\n");
  // Neither expected summary has a line for this file: names starting with a dot are passed over
  // rather than counted as failures.
  support::write_file(dir.file("tasks/.hidden"), "not a task");

  struct Case {
    bool with_stray;
    std::string out;
    int exit_status;
  };
  // Tasks are listed in byte order, with capitals before small letters, so "Stray" precedes
  // "links.task". A missed page alone gives status 3; a failed task gives 1 even when another task
  // also missed a page.
  const Case cases[] = {
      {false,
       "Garden news: done, 1 database, 0 pages missed\n"
       "links.task: done, 1 database, 1 page missed\n",
       3},
      {true,
       "Garden news: done, 1 database, 0 pages missed\n"
       "Stray: failed, 0 databases, 0 pages missed\n"
       "links.task: done, 1 database, 1 page missed\n",
       1},
  };
  for (const Case& c : cases) {
    // Stray is moved out for the run that must not see it and put back straight after, so the
    // second case finds it in place.
    if (!c.with_stray) std::filesystem::rename(dir.file("tasks/Stray"), dir.file("Stray"));
    support::RunResult result = run_cliphost(
        {"run-all", dir.file("tasks"), "--out", dir.file("out"), "--quiet"}, dir.path());
    if (!c.with_stray) std::filesystem::rename(dir.file("Stray"), dir.file("tasks/Stray"));
    EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
    EXPECT_EQ(result.out, c.out);
    // No --plugins option is given, and the message then names the folder of the program itself as
    // the place searched.
    std::string plugins = std::filesystem::path(PROGRAM_CLIPHOST).parent_path().string();
    EXPECT_EQ(result.err,
              (c.with_stray ? "cliphost: Stray: no plug-in \"nosuch\" in " + plugins + "\n" : "") +
                  missed(server.address("/err.htm"), "clip0002.tmp",
                         "The requested URL returned error: 500") +
                  "Done, 1 page missed.\n");
    // Both cases end with the same two databases: the failed task adds none and does not stop
    // links.task, which runs after it.
    EXPECT_EQ(files_below(dir.file("out")), (std::vector<std::string>{"Garden.pdb", "Links.pdb"}));
  }
}

// Saved tasks planted to hang or flood run-all: FIFOs where a task file and a form go, a
// plugin file linked to /dev/zero, a task file linked out of the folder. Each is a failed
// task, named with its reason, and the sound one still runs.
TEST(FetchRounds, RunAllIsNotHungByPlantedTasks) {
  PageServer server(site());
  support::TempDir dir, elsewhere;
  std::filesystem::create_directories(dir.file("tasks"));
  // The task is saved as a plain file without an extension; the summary below shows it is still
  // taken as a task.
  support::RunResult saved =
      run_cliphost({"run", "pagegrab", "--out", dir.file("scratch"), "--set",
                    "Download URLs or Paths=" + server.address("/a.htm"), "--set",
                    "File Name on Palm=Garden", "--save-task", dir.file("tasks/Sound")},
                   dir.path());
  ASSERT_NE(saved.exit_status, 1) << saved.err;
  std::filesystem::create_directories(dir.file("tasks/Fifo form"));
  ASSERT_EQ(::mkfifo(dir.file("tasks/Fifo form/params.in").c_str(), 0600), 0);
  support::write_file(dir.file("tasks/Fifo form/plugin"), "pagegrab\n");
  std::filesystem::create_directories(dir.file("tasks/Zero"));
  // A working form is copied here so that reading the plugin file is what decides the outcome.
  std::filesystem::copy(dir.file("tasks/Sound"), dir.file("tasks/Zero/params.in"));
  // /dev/zero never ends, so reading this file to its end would not finish or would use up memory.
  std::filesystem::create_symlink("/dev/zero", dir.file("tasks/Zero/plugin"));
  // This FIFO lies directly in the tasks folder, and the expected summary has no line for it,
  // while the one inside "Fifo form" makes that task fail.
  ASSERT_EQ(::mkfifo(dir.file("tasks/Fifo task").c_str(), 0600), 0);
  // The target is a sound task, so it would run if the link were followed; only its place outside
  // the folder makes it fail.
  std::filesystem::copy(dir.file("tasks/Sound"), elsewhere.file("outside.task"));
  std::filesystem::create_symlink(elsewhere.file("outside.task"), dir.file("tasks/Linked"));
  // The last argument limits the run, so a hang ends as a failed check instead of blocking the
  // whole test program.
  support::RunResult result = run_cliphost(
      {"run-all", dir.file("tasks"), "--out", dir.file("out"), "--quiet"}, dir.path(), 30);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out,
            "Fifo form: failed, 0 databases, 0 pages missed\n"
            "Linked: failed, 0 databases, 0 pages missed\n"
            "Sound: done, 1 database, 0 pages missed\n"
            "Zero: failed, 0 databases, 0 pages missed\n");
  const std::string tasks = dir.file("tasks");
  // The reasons come in the same order as the summary lines. Sound adds nothing, as it missed no
  // page and --quiet is set.
  EXPECT_EQ(result.err, "cliphost: Fifo form: cannot read " + tasks +
                            "/Fifo form/params.in: not a regular file\n"
                            "cliphost: Linked: cannot read " +
                            tasks +
                            "/Linked: it leads out of its folder\n"
                            "cliphost: Zero: no plug-in named in " +
                            tasks + "/Zero/plugin\n");
}

// A full disk stops the fetches before the work folder fills: on a small tmpfs, pages that
// would go past the free-space limit are missed, and what was kept is whole.
TEST(FetchRounds, FetchingStopsBeforeTheDiskFills) {
  support::SmallDisk small(72 * 1024);
  // Without the right to mount, the test is skipped rather than reported as failed.
  if (!small.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  support::TempDir dir;
  std::map<std::string, Page> pages;
  std::vector<std::string> names = numbered("big", 6);
  // Each page is 3 << 20 = 3145728 bytes, so the six together need 18874368. No --min-free is
  // given, so the program's own limit is what stops the fetches.
  for (const std::string& name : names) pages["/" + name] = {std::string(3 << 20, 'b')};
  pages["/index.html"] = {index_of(names)};
  PageServer server(pages);
  // Only the work folder is on the small disk; the output folder is elsewhere, so the database can
  // still be written. clip() puts both in one place, which is why the command is built by hand
  // here.
  TaskRun run{{}, small.file("work"), dir.file("out")};
  run.result = run_cliphost({"run", "pagegrab", "--work", run.work, "--out", run.out, "--set",
                             "Download URLs or Paths=" + server.address("/index.html"), "--set",
                             "Include links from text=1", "--quiet"},
                            dir.path());
  EXPECT_EQ(run.result.exit_status, 3) << run.result.err;
  // Fetches run together, so which pages are missed is not fixed; only the reason is checked.
  EXPECT_NE(run.result.err.find("bytes free in " + run.work), std::string::npos) << run.result.err;
  int kept = 0;
  for (int i = 1; i <= 6; ++i) {
    std::string file = run.work + "/clip000" + std::to_string(i) + ".tmp";
    std::string bytes = support::read_file(file);
    // A page is either missed, with nothing to read, or complete. Anything in between would be a
    // cut-off page passing for a result. big0 is in clip0001.tmp, hence the i - 1.
    EXPECT_TRUE(bytes.empty() || bytes == pages["/" + names[i - 1]].body) << file;
    kept += bytes.empty() ? 0 : 1;
    EXPECT_FALSE(support::exists(file + ".part"));
  }
  // At least one page must fit and at least one must be refused; otherwise the limit was not
  // really put to the test.
  EXPECT_GE(kept, 1);
  EXPECT_LT(kept, 6);
  // No "File Name on Palm" is set here, so the database gets the plug-in's default name.
  EXPECT_EQ(files_below(run.out), std::vector<std::string>{"Clipped_Document.pdb"});
}

// A task killed in the middle of a fetch leaves no result file that looks complete.
TEST(FetchRounds, AKilledFetchLeavesNoResultFile) {
  support::TempDir dir;
  PageServer server(site());
  // The run is cut off after the short limit given last, while it still waits for silent.htm, a
  // page the server never answers.
  support::RunResult result =
      run_cliphost({"run", "pagegrab", "--work", dir.file("work"), "--out", dir.file("out"),
                    "--set", "Download URLs or Paths=" + server.address("/silent.html"), "--set",
                    "Include links from text=1"},
                   dir.path(), 2);
  // 128 + 9 = 137 stands for death by SIGKILL, which a process cannot catch, so no clean-up could
  // run and the folders are as the kill left them.
  EXPECT_EQ(result.exit_status, 128 + 9);
  // The first link was finished before the kill and is whole; the second, still waiting, must not
  // exist under its final name.
  EXPECT_EQ(support::read_file(dir.file("work/clip0001.tmp")), page("A", "Peas."));
  EXPECT_FALSE(support::exists(dir.file("work/clip0002.tmp")));
  // The kill came before the round that builds the database, so the output folder holds nothing.
  EXPECT_EQ(files_below(dir.file("out")), std::vector<std::string>{});
}

}  // namespace
}  // namespace host_test
