// One whole plug-in task: params.in, the plug-in's starts, and every command of
// its scripts carried out until DONE or the first failure. A page that cannot be
// fetched is a missed page, not a failure, once the task has fetched something.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/fetcher.h"
#include "host/plugin_runner.h"
#include "host/unzip.h"
#include "pages/fetched_page.h"
#include "protocol/form.h"

namespace host {

inline constexpr int task_done = 0;
inline constexpr int task_failed = 1;
inline constexpr int task_missed_pages = 3;  // DONE was reached, but pages were missed

// A live view of a running task, for displays that redraw (cliphost's terminal line,
// serve's run page).
struct RunProgress {
  int round = 0;         // 0 for -s, 1 for -r0, 2 for -r1
  int fetches_done = 0;  // of this round's HTTP lines, fetched
  int fetches_total = 0;
  std::uint64_t bytes = 0;        // received by the current fetches
  std::uint64_t bytes_total = 0;  // their announced lengths; 0 when unknown
  int fetches_failed = 0;         // could not be fetched; a cancelled fetch counts in neither
  std::string fetch_source;       // a round of one fetch: where it reads from
  std::string fetch_file;         // and its result file; both empty for a larger round
};

// Shared with whoever started the task: a cancel request, and a progress
// listener.
struct TaskControl {
  std::atomic<bool> cancel{false};  // set from another thread; the task ends "cancelled"
  std::function<void(const RunProgress&)> on_progress;  // may be empty
};

struct Task {
  std::string plugin_name;
  std::string plugin_program;
  protocol::Form form;        // filled in; written as params.in
  std::string work_folder;    // absolute, exists
  std::string output_folder;  // absolute, exists
  FetchSettings fetch;
  TaskLimits limits;
  UnzipLimits unzip;
  RunSettings run;
  pages::PageTreatment pages;
  TaskControl* control = nullptr;  // may be null
  bool quiet = false;              // progress shows only warnings and errors
};

// What a finished task did, for summaries of several.
struct TaskReport {
  int outputs = 0;  // files written to the output folder (databases, queued files)
  int missed = 0;   // pages that could not be fetched
  std::vector<std::string> delivered;  // those files' paths, in the order they were written
  // Why a failed task failed, as the host knows it: the last failure it met ("could not
  // fetch ADDRESS: REASON"), or the plug-in's own error line when it gave one.
  std::string cause;
};

// Carries the task out. Progress, one line per step, and every failure go to
// `progress`; the paths of the files written to the output folder go to `out`,
// one a line. task_done only when the plug-in's script reached DONE and no page was
// missed; task_missed_pages when it reached DONE with pages missed.
// "1 page missed", "3 pages missed".
std::string pages_missed_text(int missed);

int run_task(const Task& task, std::ostream& out, std::ostream& progress,
             TaskReport* report = nullptr);

}  // namespace host
