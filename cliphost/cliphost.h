// The cliphost command line: list, about, form, run and run-all, over the task runner.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "cliphost/options/environment.h"

namespace host {

inline constexpr const char* usage_text =
    "Usage: cliphost [--plugins DIR] list\n"
    "       cliphost [--plugins DIR] about PLUGIN\n"
    "       cliphost [--plugins DIR] form PLUGIN\n"
    "       cliphost [--plugins DIR] run PLUGIN [--set \"LABEL=VALUE\"]... [--out DIR]\n"
    "                [--work DIR] [--save-task FILE | --task FILE] [--max-bytes N]\n"
    "                [--timeout SECONDS] [--plugin-timeout SECONDS]\n"
    "                [--connect-to HOST:PORT:TO_HOST:TO_PORT] [--keep-bytes] [--verbose] [--quiet]\n"
    "                [--parallel N] [--per-host N] [--max-fetches N] [--max-task-bytes N]\n"
    "                [--min-free N] [--reader]\n"
    "       cliphost [--plugins DIR] run-all DIR [--out DIR] [the run options]\n"
    "       cliphost serve [--port N] [--tasks DIR] [--out DIR] [--plugins DIR]\n";

// `arguments` without the program's own name. Results go to `out`, progress and
// messages to `err`. Returns the exit status: 0, task_failed (1), exit_usage (2) or
// task_missed_pages (3: a task finished, but pages could not be fetched).
int run_cliphost(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                 std::ostream& out, std::ostream& err);

}  // namespace host
