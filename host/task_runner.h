// One whole plug-in task: params.in, the plug-in's starts, and every command of its
// scripts carried out until DONE or the first failure.
#pragma once
#include <ostream>
#include <string>

#include "host/fetcher.h"
#include "host/plugin_runner.h"
#include "host/unzip.h"
#include "plugins/common/form.h"

namespace host {

inline constexpr int task_done = 0;
inline constexpr int task_failed = 1;

struct Task {
  std::string plugin_name;
  std::string plugin_program;
  plugin::Form form;          // filled in; written as params.in
  std::string work_folder;    // absolute, exists
  std::string output_folder;  // absolute, exists
  FetchSettings fetch;
  UnzipLimits unzip;
  RunSettings run;
  bool terminal = false;  // progress goes to a terminal: show a byte counter
};

// Carries the task out. Progress, one line per step, and every failure go to `progress`;
// the paths of the files written to the output folder go to `out`, one a line.
// task_done only when the plug-in's script reached DONE.
int run_task(const Task& task, std::ostream& out, std::ostream& progress);

}  // namespace host
