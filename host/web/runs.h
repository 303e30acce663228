// Tasks started from the pages, each carried out by the host's task runner in a thread
// of its own, one after the other, with progress the pages poll while it runs.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/task_runner.h"

namespace host::web {

enum class RunState { waiting, running, done, failed };
const char* run_state_name(RunState state);  // "waiting", "running", "done", "failed"

struct RunView {
  int id = 0;
  std::string plugin;
  std::string task_name;             // the saved task's name, or empty
  RunState state = RunState::waiting;
  std::string progress;              // what the task runner wrote, as a terminal shows it
  std::vector<std::string> outputs;  // file names written to the output folder
  int missed = 0;                    // pages of a done run that could not be fetched
};

// The state as the pages show it: "done, 2 pages missed" for a run that missed pages.
std::string run_state_text(const RunView& run);

class Runs {
 public:
  Runs() = default;
  ~Runs();  // waits for the runs still going
  Runs(const Runs&) = delete;
  Runs& operator=(const Runs&) = delete;

  // Starts `task` (its work folder is made here and removed afterwards) and returns the
  // run's number. Runs are carried out one at a time, in the order started, so two
  // never build into the output folder at once.
  int start(Task task, std::string task_name);
  std::optional<RunView> find(int id) const;
  std::vector<RunView> recent() const;  // the newest first
  // Waits for every run started so far.
  void wait_all();

 private:
  struct Run;
  void carry_out(Run& run);
  void forget_old_runs();  // with mutex_ held

  mutable std::mutex mutex_;
  std::condition_variable turn_;  // a run goes when next_turn_ reaches its number
  int next_turn_ = 1;
  std::vector<std::shared_ptr<Run>> runs_;
  int last_id_ = 0;
};

}  // namespace host::web
