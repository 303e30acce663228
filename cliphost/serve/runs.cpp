// Each run: a scratch work folder, the task runner writing into a run log with
// its live counts noted, the files it wrote kept for the pages.
#include "cliphost/serve/runs.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "cliphost/serve/run_log.h"
#include "host/work_paths.h"

namespace cliphost::serve {
namespace {

constexpr std::size_t kept_runs = 50;  // finished runs beyond these are forgotten
using Clock = std::chrono::steady_clock;

std::thread plain_thread(std::function<void()> body) { return std::thread(std::move(body)); }

// The last line with text: what a failed task said last is its cause.
std::string last_line(const std::string& text) {
  // Lines of blanks or a lone carriage return are passed over, so a log that ends in an empty line
  // still gives the message before it; a text with no message gives an empty string.
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);)
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last;
}

}  // namespace

const char* run_state_name(RunState state) {
  switch (state) {
    case RunState::waiting:
      return "waiting";
    case RunState::running:
      return "running";
    case RunState::done:
      return "done";
    case RunState::failed:
      return "failed";
    case RunState::cancelled:
      return "cancelled";
  }
  return "failed";
}

bool run_is_over(RunState state) {
  return state != RunState::waiting && state != RunState::running;
}

std::string run_state_text(const RunView& run) {
  if (run.state == RunState::done && run.missed > 0)
    return "done, " + host::pages_missed_text(run.missed);
  return run_state_name(run.state);
}

struct Runs::Run {
  int id = 0;
  host::Task task;
  std::string task_name;
  std::shared_ptr<void> keep;
  std::time_t started = 0;
  // guarded by Runs::mutex_:
  RunState state = RunState::waiting;
  std::vector<std::string> outputs;
  int missed = 0;
  std::string cause;  // of a failed run, as the task runner gave it
  host::RunProgress live;
  Clock::time_point began{}, ended{};
  // the task runner's own:
  host::TaskControl control;
  RunLog log;
};

Runs::Runs(ThreadStarter start_thread)
    : start_thread_(start_thread ? std::move(start_thread) : plain_thread) {}

// With no grace a running task is told to stop at once, but this still blocks until the worker has
// been joined, since the worker uses these members.
Runs::~Runs() { stop(std::chrono::milliseconds(0)); }

RunStart Runs::start(host::Task task, std::string task_name, std::shared_ptr<void> keep) {
  auto run = std::make_shared<Run>();
  run->task = std::move(task);
  run->task_name = std::move(task_name);
  run->keep = std::move(keep);
  run->started = std::time(nullptr);
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) return {0, 503, "The server is stopping."};
  // The running one is not counted, so up to 65 runs can be in hand: 64 waiting and one being
  // carried out.
  if (waiting_.size() >= max_waiting_runs)
    return {0, 429,
            std::to_string(max_waiting_runs) +
                " runs are waiting already; start this one when some are done."};
  forget_old_runs();
  if (running_ || !waiting_.empty())
    run->log << "Waiting for the task before this one to finish\n" << std::flush;
  run->id = ++last_id_;
  runs_.push_back(run);
  // Queued before the worker is started, because work() ends on an empty queue; a new worker
  // blocks on mutex_ until start() lets go of it.
  waiting_.push_back(run);
  if (!worker_going_) {
    // Joining with mutex_ held cannot deadlock: the worker clears worker_going_ in its last locked
    // stretch, so having the lock here means it has let go. Assigning over a thread still joinable
    // would end the program.
    if (worker_.joinable()) worker_.join();  // the last one is past its final look at the queue
    try {
      worker_ = start_thread_([this] { work(); });
      worker_going_ = true;
    } catch (const std::exception& error) {
      // The lock has been held since both pushes, so the last entry of each list is still this
      // run.
      waiting_.pop_back();
      runs_.pop_back();
      return {
          0, 503,
          std::string("The run could not be started (no thread for it: ") + error.what() + ")."};
    }
  }
  return {run->id, 0, ""};
}

void Runs::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!waiting_.empty()) {
    running_ = waiting_.front();
    waiting_.pop_front();
    running_->state = RunState::running;
    running_->began = Clock::now();
    // carry_out() takes mutex_ itself, for progress and for the result, and the pages must be able
    // to poll and cancel during the task.
    lock.unlock();
    carry_out(*running_);
    lock.lock();
    running_->ended = Clock::now();
    running_.reset();
    changed_.notify_all();
  }
  // Cleared under the same lock that saw the queue empty, so a start() either finds the worker
  // still going and its run is taken, or starts a new one.
  worker_going_ = false;
  changed_.notify_all();
}

void Runs::carry_out(Run& run) {
  int status = host::task_failed;
  std::vector<std::string> outputs;
  host::TaskReport report;
  run.control.on_progress = [this, &run](const host::RunProgress& progress) {
    std::lock_guard<std::mutex> lock(mutex_);
    run.live = progress;
  };
  try {
    host::ScratchFolder work("cliphost-serve-");
    std::ostringstream written;
    if (work.path().empty()) {
      run.log << "cliphost: cannot make a work folder\n";
    } else {
      run.task.work_folder = work.path();
      run.task.control = &run.control;
      run.task.run.cancel = &run.control.cancel;
      status = host::run_task(run.task, written, run.log, &report);
    }
    std::istringstream lines(written.str());
    for (std::string line; std::getline(lines, line);)
      outputs.push_back(std::filesystem::path(line).filename().string());
  } catch (const std::exception& error) {  // nothing from a run may end the server
    run.log << "cliphost: the task stopped: " << error.what() << "\n";
    status = host::task_failed;
  }
  // A run that was done before the cancel came is reported as done: its files
  // are there.
  bool cancelled =
      run.control.cancel && status != host::task_done && status != host::task_missed_pages;
  if (cancelled) run.log << "Cancelled.\n";
  // Files, counts and state change in one locked stretch, so a page that sees the run done also
  // sees its outputs.
  std::lock_guard<std::mutex> lock(mutex_);
  run.outputs = std::move(outputs);
  run.missed = report.missed;
  run.cause = report.cause;
  run.state = cancelled                                                        ? RunState::cancelled
              : status == host::task_done || status == host::task_missed_pages ? RunState::done
                                                                               : RunState::failed;
}

bool Runs::cancel(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                              [id](const std::shared_ptr<Run>& run) { return run->id == id; });
  if (waiting != waiting_.end()) {
    (*waiting)->state = RunState::cancelled;
    (*waiting)->log << "Cancelled before it began.\n";
    // Just the queue lets go of it; runs_ still holds the run, so the pages can go on showing it
    // as cancelled.
    waiting_.erase(waiting);
    return true;
  }
  if (!running_ || running_->id != id) return false;
  // This raises the flag the task runner was given; the state stays running until carry_out()
  // records the result, and a task that finishes anyway ends as done.
  running_->control.cancel = true;
  return true;
}

void Runs::stop(std::chrono::milliseconds grace) {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  for (const std::shared_ptr<Run>& run : waiting_) {
    run->state = RunState::cancelled;
    run->log << "Cancelled: the server stopped.\n";
  }
  waiting_.clear();
  // The wait releases mutex_, so the worker can finish its run meanwhile. False means the grace
  // ran out with a run still there, so running_ is not null; with a grace of 0 that is decided at
  // once.
  if (!changed_.wait_for(lock, grace, [this] { return !running_; }))
    running_->control.cancel = true;
  changed_.wait(lock, [this] { return !worker_going_; });
  if (worker_.joinable()) worker_.join();
}

void Runs::forget_old_runs() {
  std::size_t finished = 0;
  // Counted from the newest, passing over runs that are waiting or running; the 51st finished one
  // is dropped.
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
    if (run_is_over((*run)->state) && ++finished > kept_runs) {
      // base() of a reverse iterator points one element past it, so stepping to the next one first
      // gives the forward iterator of this very run.
      runs_.erase(std::next(run).base());
      return;  // one per start keeps the list at its size
    }
}

RunView Runs::view(const Run& run, bool with_progress) const {
  RunView view{run.id, run.task.plugin_name, run.task_name, run.started, run.state};
  if (with_progress) view.progress = run.log.text();
  if (run.state == RunState::failed)
    view.cause = run.cause.empty() ? last_line(run.log.text()) : run.cause;
  view.live = run.live;
  // A run cancelled while waiting is over but never began, so its elapsed time stays 0.
  if (run.state != RunState::waiting && run.began != Clock::time_point{}) {
    Clock::time_point end = run_is_over(run.state) ? run.ended : Clock::now();
    view.elapsed_seconds = std::chrono::duration<double>(end - run.began).count();
  }
  view.outputs = run.outputs;
  view.missed = run.missed;
  view.form = run.task.form;
  return view;
}

std::optional<RunView> Runs::find(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::shared_ptr<Run>& run : runs_)
    if (run->id == id) return view(*run, true);
  return std::nullopt;
}

std::vector<RunView> Runs::recent() const {
  std::vector<RunView> views;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) views.push_back(view(**run, false));
  return views;
}

}  // namespace cliphost::serve
