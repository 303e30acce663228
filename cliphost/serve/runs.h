// Tasks started from the pages, carried out one after the other by a worker
// thread with the host's task runner; the pages poll a run's progress, and may
// cancel it.
//
// Design: a bounded queue of waiting runs and one worker that takes them in
// order. The worker is started when a run is queued and none is going, and ends
// when the queue is empty; when it cannot be started, the run that needed it is
// taken off again and the start reported as failed, so nothing waits for a
// worker that never comes. Finished runs are kept (the newest ones) for the
// pages; a run keeps what it was started with (its form, an uploaded file) so
// it can be edited and run again.
#pragma once
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/task_runner.h"

namespace cliphost::serve {

enum class RunState { waiting, running, done, failed, cancelled };
// "waiting", "running", "done", "failed", "cancelled"
const char* run_state_name(RunState state);
bool run_is_over(RunState state);

inline constexpr std::size_t max_waiting_runs = 64;

struct RunView {
  int id = 0;
  std::string plugin;
  std::string task_name;    // the saved task's name, or empty
  std::time_t started = 0;  // when it was queued
  RunState state = RunState::waiting;
  std::string progress;              // what the task runner wrote, as a terminal shows it
  std::string cause;                 // of a failed run: what the host knows of why
  host::RunProgress live;            // the counts of the round in progress
  double elapsed_seconds = 0;        // since it began to run (to its end once over)
  std::vector<std::string> outputs;  // file names written to the output folder
  protocol::Form form;               // the values it ran with
  int missed = 0;                    // pages of a done run that could not be fetched
};

// The state as the pages show it: "done, 2 pages missed" for a run that missed pages.
std::string run_state_text(const RunView& run);

// What start() did: the run's number, or why there is none (429: the queue is
// full; 503: no worker could be started).
struct RunStart {
  int id = 0;
  int status = 0;
  std::string problem;
};

class Runs {
 public:
  // `start_thread` starts the worker (std::thread by default; throws when it
  // cannot).
  using ThreadStarter = std::function<std::thread(std::function<void()>)>;
  explicit Runs(ThreadStarter start_thread = nullptr);
  ~Runs();  // stop(0)
  Runs(const Runs&) = delete;
  Runs& operator=(const Runs&) = delete;

  // Queues `task` (its work folder is made here and removed afterwards). `keep`
  // lives as long as the run is remembered (an uploaded file's folder).
  RunStart start(host::Task task, std::string task_name, std::shared_ptr<void> keep = nullptr);
  // A waiting run is cancelled at once; a running one is asked to stop (its
  // fetches and plug-in are stopped) and ends "cancelled". False when there is
  // no such run going.
  bool cancel(int id);
  std::optional<RunView> find(int id) const;
  std::vector<RunView> recent() const;  // the newest first, without their progress texts
  // Cancels every waiting run, gives the running one `grace` to finish, then
  // cancels it too, and waits for the worker. Later starts are refused.
  void stop(std::chrono::milliseconds grace);

 private:
  struct Run;
  void work();  // the worker's loop
  void carry_out(Run& run);
  void forget_old_runs();                                  // with mutex_ held
  RunView view(const Run& run, bool with_progress) const;  // with mutex_ held

  ThreadStarter start_thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;         // a run ended, or the worker stopped
  std::vector<std::shared_ptr<Run>> runs_;  // every remembered run, oldest first
  std::deque<std::shared_ptr<Run>> waiting_;
  std::shared_ptr<Run> running_;
  std::thread worker_;
  bool worker_going_ = false;
  bool stopping_ = false;
  int last_id_ = 0;
};

}  // namespace cliphost::serve
