// The cliphost command line: list, about, form and run, over the task runner.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace host {

inline constexpr int exit_usage = 2;  // a bad command line, plug-in, label or value

struct HostEnvironment {
  std::string program_folder;         // where cliphost itself lies: the default plug-in folder
  bool progress_is_terminal = false;  // `err` is a terminal: fetches show a byte counter
};

// `arguments` without the program's own name. Results go to `out`, progress and
// messages to `err`. Returns the exit status: 0, task_failed (1), exit_usage (2) or
// task_missed_pages (3: a task finished, but pages could not be fetched).
int run_cliphost(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                 std::ostream& out, std::ostream& err);

}  // namespace host
