// The task runner's control from the side that started it (serve's runs, cliphost's live
// line): progress of each round as it goes, and a cancel that stops the fetches under way
// and the task.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

#include "cliphost/progress_line.h"
#include "host/task_runner.h"
#include "tests/host/host_fixture.h"
#include "tests/host/page_server.h"

namespace host_test {
namespace {

struct ControlledRun {
  int status = -1;
  std::string progress;
  std::vector<host::RunProgress> seen;
  host::TaskReport report;
};

// The stand-in's task with `scripts`, controlled by `control`.
ControlledRun run_controlled(const support::TempDir& dir,
                             const std::map<std::string, std::string>& scripts,
                             host::TaskControl& control, bool terminal = false) {
  FakeAnswers answers;
  answers.status = scripts;
  write_fake_plugin(dir.file("plugins"), "standin", answers);
  std::filesystem::create_directories(dir.file("work"));
  std::filesystem::create_directories(dir.file("out"));
  host::Task task;
  task.plugin_name = "standin";
  task.plugin_program = dir.file("plugins/standin");
  task.work_folder = dir.file("work");
  task.output_folder = dir.file("out");
  task.control = &control;
  ControlledRun run;
  std::ostringstream out, progress;
  // On a terminal cliphost draws its live line from the same listener.
  cliphost::ProgressLine line(progress);
  std::ostream line_stream(&line);
  auto listener = control.on_progress;
  control.on_progress = [&](const host::RunProgress& now) {
    run.seen.push_back(now);
    if (terminal) line.show(now);
    if (listener) listener(now);
  };
  run.status = host::run_task(task, out, terminal ? line_stream : progress, &run.report);
  line.clear();
  run.progress = progress.str();
  return run;
}

TEST(TaskControl, EachRoundReportsItsFetches) {
  support::TempDir dir;
  PageServer server({{"/a", {"aa"}}, {"/b", {"bbb"}}, {"/c", {"c"}}});
  host::TaskControl control;
  ControlledRun run = run_controlled(dir,
                                     {{"-s", "HTTP " + server.address("/a") + " a.tmp\nHTTP " +
                                                 server.address("/b") + " b.tmp\nRETURN\n"},
                                      {"-r0", "HTTP " + server.address("/c") + " c.tmp\nDONE\n"}},
                                     control);
  EXPECT_EQ(run.status, host::task_done) << run.progress;
  ASSERT_FALSE(run.seen.empty());
  // The last word of each round: all of its fetches done, nothing under way.
  std::vector<std::pair<int, int>> ends;
  for (std::size_t i = 0; i < run.seen.size(); ++i)
    if (i + 1 == run.seen.size() || run.seen[i + 1].round != run.seen[i].round)
      ends.push_back({run.seen[i].fetches_done, run.seen[i].fetches_total});
  EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}}));
  EXPECT_EQ(run.seen.front().round, 0);
  EXPECT_EQ(run.seen.back().round, 1);
  EXPECT_EQ(run.seen.back().bytes, 0u);
}

// A cancel that comes once the fetches are done stops the work on the pages too (their
// translation, the reader view): the page stays as fetched and the task ends at once.
TEST(TaskControl, ACancelStopsTheWorkOnFetchedPages) {
  support::TempDir dir;
  std::string chinese;
  for (int i = 0; i < 20000; ++i) chinese += "\xE4\xB8\xAD\xE6\x96\x87\xE7\xBD\x91\xE9\xA1\xB5";
  const std::string page = "<html><body><p>" + chinese + "</p></body></html>";
  support::write_file(dir.file("page.html"), page);
  host::TaskControl control;
  control.on_progress = [&](const host::RunProgress& now) {
    if (now.fetches_total > 0 && now.fetches_done == now.fetches_total) control.cancel = true;
  };
  ControlledRun run = run_controlled(
      dir, {{"-s", "HTTP " + dir.file("page.html") + " page.tmp\nRETURN\n"}}, control);
  EXPECT_EQ(run.status, host::task_failed);
  EXPECT_EQ(run.progress, "Starting standin -s\nFetching " + dir.file("page.html") +
                              " into page.tmp: " + std::to_string(page.size()) +
                              " bytes\ncliphost: the task was cancelled\n");
  EXPECT_EQ(support::read_file(dir.file("work/page.tmp")), page);
}

TEST(TaskControl, ACancelStopsTheTask) {
  struct Case {
    const char* what;
    bool before_start;  // or once the fetches are under way
    std::string progress;
  };
  const Case cases[] = {
      {"cancelled before it starts", true, "cliphost: the task was cancelled\n"},
      {"cancelled while pages do not answer", false,
       "Starting standin -s\ncliphost: the task was cancelled\n"},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    PageServer server({{"/silent", {"", 200, "", "text/html", 0, true}}});
    host::TaskControl control;
    control.cancel = c.before_start;
    std::atomic<bool> under_way{false};
    control.on_progress = [&](const host::RunProgress&) { under_way = true; };
    std::thread canceller([&] {
      while (!c.before_start && !under_way)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      control.cancel = true;
    });
    std::string fetches = "HTTP " + server.address("/silent") + " one.tmp\nHTTP " +
                          server.address("/silent") + " two.tmp\nRETURN\n";
    ControlledRun run = run_controlled(
        dir, {{"-s", fetches}, {"-e", "ERROR: Could not fetch requested page"}}, control);
    canceller.join();
    EXPECT_EQ(run.status, host::task_failed) << c.what;
    EXPECT_EQ(run.progress, c.progress) << c.what;
    std::vector<std::string> left = files_below(dir.file("work"));
    std::vector<std::string> expected = {"params.in"};
    if (!c.before_start) expected.push_back("status.out");
    EXPECT_EQ(left, expected) << c.what;
  }
}

// The counts and the cause a run page shows once the task is over: a cancelled fetch is
// neither fetched nor failed, a failed one names its address and reason.
TEST(TaskControl, TheLastCountsAndTheCauseTellWhatHappened) {
  support::TempDir dir;
  PageServer server({{"/a", {"aa"}}, {"/silent", {"", 200, "", "text/html", 0, true}}});
  host::TaskControl control;
  control.on_progress = [&](const host::RunProgress& progress) {
    if (progress.fetches_done == 1) control.cancel = true;
  };
  std::string missing = dir.file("no-such-sheet.csv");
  ControlledRun cancelled = run_controlled(
      dir,
      {{"-s", "HTTP " + server.address("/a") + " a.tmp\nHTTP " + server.address("/silent") +
                  " b.tmp\nHTTP " + server.address("/silent") + " c.tmp\nRETURN\n"},
       {"-e", "ERROR: Could not fetch requested page"}},
      control);
  ASSERT_FALSE(cancelled.seen.empty());
  const host::RunProgress& last = cancelled.seen.back();
  EXPECT_EQ(std::vector<int>({last.fetches_done, last.fetches_failed, last.fetches_total}),
            std::vector<int>({1, 0, 3}));

  support::TempDir other;
  host::TaskControl plain;
  ControlledRun failed = run_controlled(other,
                                        {{"-s", "HTTP " + missing + " sheet.tmp\nRETURN\n"},
                                         {"-e", "ERROR: Could not fetch requested file"}},
                                        plain);
  EXPECT_EQ(failed.status, host::task_failed);
  ASSERT_FALSE(failed.seen.empty());
  EXPECT_EQ(std::vector<int>({failed.seen.back().fetches_done, failed.seen.back().fetches_failed}),
            std::vector<int>({0, 1}));
  EXPECT_EQ(failed.report.cause.rfind("could not fetch " + missing + ": ", 0), 0u)
      << failed.report.cause;
  EXPECT_NE(failed.progress.find("standin: ERROR: Could not fetch requested file\n"),
            std::string::npos);
}

// What a terminal keeps of the progress: each "\r\033[K" wipes the line it is on.
std::string as_terminal_shows(const std::string& bytes) {
  std::string shown;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 4, "\r\033[K") == 0) {
      shown.erase(shown.rfind('\n') == std::string::npos ? 0 : shown.rfind('\n') + 1);
      i += 3;
    } else {
      shown += bytes[i];
    }
  }
  return shown;
}

// On a terminal the live line comes and goes below the log, which reads as without one.
TEST(TaskControl, TheLiveLineLeavesTheLogAsItIs) {
  std::map<std::string, Page> pages;
  for (const char* name : {"/a", "/b", "/c"})
    pages[name] = {std::string(20000, 'x'), 200, "", "text/html", 150};
  PageServer server(pages);
  std::string script;
  for (const char* name : {"/a", "/b", "/c"})
    script += "HTTP " + server.address(name) + " " + std::string(name + 1) + ".tmp\n";
  std::string logs[2];
  for (bool terminal : {false, true}) {
    support::TempDir dir;
    host::TaskControl control;
    ControlledRun run = run_controlled(dir, {{"-s", script + "DONE\n"}}, control, terminal);
    EXPECT_EQ(run.status, host::task_done);
    logs[terminal] = run.progress;
  }
  EXPECT_EQ(logs[0].find('\r'), std::string::npos);
  EXPECT_NE(logs[1].find("Starting standin -s\nRound 1: 0 of 3 pages, 0 bytes, 0:0"),
            std::string::npos)
      << logs[1];
  EXPECT_EQ(as_terminal_shows(logs[1]), logs[0]);
}

}  // namespace
}  // namespace host_test
