// Each run: a scratch work folder, the task runner writing into a run log, the files it
// wrote noted for the pages.
#include "host/web/runs.h"

#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>

#include "host/web/run_log.h"
#include "host/work_paths.h"

namespace host::web {
namespace {

// Carries out tasks in threads that take turns by number. Runs::start() gives a run the next
// number and its thread, and carry_out() waits until next_turn_ equals that number, works without
// the lock, then stores the results and passes the turn on. Numbers start at 1 and have no gaps,
// which the turn-taking relies on. find() and recent() copy a run into a RunView under the same
// mutex_.
constexpr std::size_t kept_runs = 50;  // finished runs beyond these are forgotten

}  // namespace

const char* run_state_name(RunState state) {
  switch (state) {
    case RunState::waiting: return "waiting";
    case RunState::running: return "running";
    case RunState::done: return "done";
    case RunState::failed: return "failed";
  }
  return "failed";
}

std::string run_state_text(const RunView& run) {
  if (run.state == RunState::done && run.missed > 0)
    return "done, " + pages_missed_text(run.missed);
  return run_state_name(run.state);
}

// Shared by the list and the run's own thread, so it lives until both have let go.
struct Runs::Run {
  int id = 0;
  Task task;
  std::string task_name;
  RunState state = RunState::waiting;  // guarded by Runs::mutex_
  std::vector<std::string> outputs;    // guarded by Runs::mutex_
  int missed = 0;                      // guarded by Runs::mutex_
  RunLog log;
  std::thread thread;
};

Runs::~Runs() { wait_all(); }

void Runs::wait_all() {
  // The list is copied so that mutex_ is free during the joins. A run needs that mutex to finish,
  // so joining with it held would block forever.
  std::vector<std::shared_ptr<Run>> runs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    runs = runs_;
  }
  for (const std::shared_ptr<Run>& run : runs)
    if (run->thread.joinable()) run->thread.join();
}

void Runs::carry_out(Run& run) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (next_turn_ != run.id) {
      run.log << "Waiting for the task before this one to finish\n" << std::flush;
      turn_.wait(lock, [&] { return next_turn_ == run.id; });
    }
    run.state = RunState::running;
  }
  // Failure is the starting value, so a run without a work folder ends as failed.
  int status = task_failed;
  std::vector<std::string> outputs;
  TaskReport report;
  try {
    ScratchFolder work("cliphost-serve-");
    std::ostringstream written;
    if (work.path().empty()) {
      run.log << "cliphost: cannot make a work folder\n";
    } else {
      run.task.work_folder = work.path();
      status = run_task(run.task, written, run.log, &report);
    }
    std::istringstream lines(written.str());
    // The runner writes one path per line, of which the pages get the last part: "/out/a.pdb"
    // becomes "a.pdb".
    for (std::string line; std::getline(lines, line);)
      outputs.push_back(std::filesystem::path(line).filename().string());
  } catch (const std::exception& error) {  // nothing from a run may end the server
    run.log << "cliphost: the task stopped: " << error.what() << "\n";
    status = task_failed;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  run.outputs = std::move(outputs);
  run.missed = report.missed;
  run.state = status == task_done || status == task_missed_pages ? RunState::done : RunState::failed;
  // The turn passes on after a failure too, or every later run would wait forever. All waiters are
  // woken because they share one condition variable and only the one with the matching number can
  // go.
  ++next_turn_;
  turn_.notify_all();
}

void Runs::forget_old_runs() {
  std::size_t finished = 0;
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
    bool over = (*run)->state == RunState::done || (*run)->state == RunState::failed;
    if (over && ++finished > kept_runs) {
      // The join cannot deadlock under mutex_: an ended state is set in the last locked section of
      // carry_out(). Destroying a thread that is still joinable would end the process.
      if ((*run)->thread.joinable()) (*run)->thread.join();  // it has finished already
      // A reverse iterator's base() lies one element after the one it refers to, so the step
      // forward makes erase() hit this very run.
      runs_.erase(std::next(run).base());
      return;  // one per start keeps the list at its size
    }
  }
}

int Runs::start(Task task, std::string task_name) {
  auto run = std::make_shared<Run>();
  run->task = std::move(task);
  run->task_name = std::move(task_name);
  // Held to the end, so numbers follow list order and the new thread cannot pass its first lock
  // before its handle is stored.
  std::lock_guard<std::mutex> lock(mutex_);
  forget_old_runs();
  run->id = ++last_id_;
  runs_.push_back(run);
  run->thread = std::thread([this, run] { carry_out(*run); });
  return run->id;
}

std::optional<RunView> Runs::find(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::shared_ptr<Run>& run : runs_)
    if (run->id == id)
      return RunView{run->id,         run->task.plugin_name, run->task_name, run->state,
                     run->log.text(), run->outputs,          run->missed};
  return std::nullopt;
}

std::vector<RunView> Runs::recent() const {
  std::vector<RunView> views;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
    views.push_back(RunView{(*run)->id, (*run)->task.plugin_name, (*run)->task_name, (*run)->state,
                            (*run)->log.text(), (*run)->outputs, (*run)->missed});
  return views;
}

}  // namespace host::web
