// The run queue with a stand-in plug-in that waits until the test lets it go:
// the bound on waiting runs, cancelling waiting and running tasks, a worker
// that cannot start, and stopping with a grace time for the running task.
#include "cliphost/serve/runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace cliphost::serve {
namespace {

// Each test gets its own folder, with a shell script as the plug-in that appends its first
// argument as a line to `started` and then loops until `go` exists. Tests count those lines to
// learn how many runs truly began, and create `go` to let the running one finish. No timing is
// assumed beyond the 30-second limits of the two polling helpers, which return false when they run
// out, so callers wrap them in ASSERT_TRUE.
class RunsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home.file("out"));
    support::write_file(home.file("waiter"),
                        "#!/bin/sh\necho \"$1\" >> '" + home.file("started") + "'\nwhile [ ! -f '" +
                            home.file("go") +
                            "' ]; do sleep 0.01; done\nprintf DONE > status.out\n");
    ::chmod(home.file("waiter").c_str(), 0755);
  }

  host::Task task() const {
    host::Task task;
    task.plugin_name = "waiter";
    task.plugin_program = home.file("waiter");
    task.output_folder = home.file("out");
    return task;
  }

  void let_go() { support::write_file(home.file("go"), ""); }
  std::string started() const { return support::read_file(home.file("started")); }

  // Polls until run `id` is in `state` (at most 30 seconds).
  static bool reaches(const Runs& runs, int id, RunState state) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<RunView> run = runs.find(id);
      if (run && run->state == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Polls until the plug-in has been started `count` times.
  bool started_times(std::size_t count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::string lines = started();
      // Each start appends one line, so the newline count is the number of starts so far; a later
      // start does not turn a true answer false.
      if (static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) >= count)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // The optional is dereferenced unchecked, so `id` must be a run the queue still knows.
  static RunState state_of(const Runs& runs, int id) { return runs.find(id)->state; }

  support::TempDir home;
};

TEST_F(RunsTest, TheQueueIsBoundedAndCancelledRunsNeverStart) {
  Runs runs;
  int first = runs.start(task(), "").id;
  // The first run must have left the queue before it is filled; if it still waited, it would take
  // one of the places and the last start of the loop would be refused.
  ASSERT_TRUE(started_times(1));
  std::vector<int> waiting;
  for (std::size_t i = 0; i < max_waiting_runs; ++i) waiting.push_back(runs.start(task(), "").id);
  // Ids are handed out one after another: if the first were 1, the 64th waiting run would have 65.
  // The refused start below gets 0 instead.
  EXPECT_EQ(waiting.back(), first + static_cast<int>(max_waiting_runs));
  RunStart refused = runs.start(task(), "");
  EXPECT_EQ(refused.id, 0);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.problem, "64 runs are waiting already; start this one when some are done.");

  EXPECT_TRUE(runs.cancel(waiting[0]));
  EXPECT_EQ(state_of(runs, waiting[0]), RunState::cancelled);
  EXPECT_EQ(runs.find(waiting[0])->progress,
            "Waiting for the task before this one to finish\nCancelled before "
            "it began.\n");
  EXPECT_TRUE(runs.start(task(), "").id > 0);  // a place was freed

  EXPECT_TRUE(runs.cancel(first));  // the plug-in is killed
  ASSERT_TRUE(reaches(runs, first, RunState::cancelled));
  EXPECT_TRUE(runs.find(first)->outputs.empty());
  // The second line in `started` shows that the worker went on after the kill, and it went to
  // waiting[1] because waiting[0] was cancelled.
  ASSERT_TRUE(started_times(2));
  EXPECT_EQ(state_of(runs, waiting[1]), RunState::running);
  EXPECT_FALSE(runs.cancel(first));  // over already

  // With no grace the running waiting[1], which is never let go, ends as cancelled like the runs
  // still queued.
  runs.stop(std::chrono::milliseconds(0));
  for (int id : waiting) EXPECT_EQ(state_of(runs, id), RunState::cancelled) << id;
  EXPECT_EQ(started(),
            "-s\n-s\n");  // the first run and the second waiting one, no other
  EXPECT_EQ(runs.start(task(), "").status, 503);
}

TEST_F(RunsTest, AWorkerThatCannotStartTakesItsRunOffAndTheNextStillRuns) {
  int tries = 0;
  // The constructor takes the function that makes the worker thread. The first call throws and
  // later ones make a real thread.
  Runs runs([&tries](std::function<void()> body) {
    if (++tries == 1) throw std::runtime_error("Resource temporarily unavailable");
    return std::thread(std::move(body));
  });
  RunStart failed = runs.start(task(), "");
  EXPECT_EQ(failed.id, 0);
  EXPECT_EQ(failed.status, 503);
  EXPECT_EQ(failed.problem,
            "The run could not be started (no thread for it: "
            "Resource temporarily unavailable).");
  EXPECT_TRUE(runs.recent().empty());

  // With `go` there before the start, the script's loop ends at its first check.
  let_go();
  int next = runs.start(task(), "again").id;
  ASSERT_TRUE(reaches(runs, next, RunState::done));
  EXPECT_EQ(runs.recent().front().task_name, "again");
}

TEST_F(RunsTest, StoppingGivesTheRunningTaskItsGraceThenCancelsIt) {
  struct Case {
    bool finishes_in_grace;
    RunState running_ends;
  };
  for (Case item : {Case{false, RunState::cancelled}, Case{true, RunState::done}}) {
    // Files left by the previous case would mislead this one: `go` would end the script at once,
    // and `started` would satisfy started_times before the script ran.
    std::filesystem::remove(home.file("go"));
    std::filesystem::remove(home.file("started"));
    Runs runs;
    int running = runs.start(task(), "").id;
    int waiting = runs.start(task(), "").id;
    ASSERT_TRUE(started_times(1));
    std::thread finisher([&] {
      if (item.finishes_in_grace) let_go();
    });
    // Without `go` the script cannot end by itself, so 100 ms of grace must run out; with it, 30
    // seconds leave ample time to end as done.
    runs.stop(std::chrono::milliseconds(item.finishes_in_grace ? 30000 : 100));
    finisher.join();
    EXPECT_EQ(state_of(runs, running), item.running_ends);
    EXPECT_EQ(state_of(runs, waiting), RunState::cancelled);
    EXPECT_EQ(started(), "-s\n");
  }
}

}  // namespace
}  // namespace cliphost::serve
