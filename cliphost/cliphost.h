// The cliphost command line: list, about, form, run and run-all, over the task runner.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "cliphost/options/environment.h"

namespace cliphost {

inline constexpr const char* usage_text =
    "Usage: cliphost [--plugins DIR] list\n"
    "       cliphost [--plugins DIR] about PLUGIN\n"
    "       cliphost [--plugins DIR] form PLUGIN\n"
    "       cliphost [--plugins DIR] run PLUGIN [VALUE]... [OPTION]...\n"
    "       cliphost [--plugins DIR] run-all DIR [OPTION]...\n"
    "       cliphost serve [--port N] [--tasks DIR] [--out DIR] [--plugins DIR]\n"
    "       cliphost --help | --version\n";

// What --help adds below the usage: the VALUEs of run, then every option with what it
// does and its default.
inline constexpr const char* values_help_text =
    "\n"
    "run's VALUEs fill the field of the plug-in's form that a user fills first: its\n"
    "first text area (one line each), else its first file field, else its first empty\n"
    "text or number field (one VALUE); --set \"LABEL=VALUE\" sets any field by label\n"
    "(cliphost form PLUGIN shows them). A field still holding the form's hint\n"
    "\"[ ... ]\" is refused.\n"
    "\n";

// The commands, as the completion and "did you mean" know them.
inline constexpr const char* command_names[] = {"list", "about", "form", "run", "run-all", "serve"};

// The whole --help text: the usage, run's VALUEs and the options.
std::string help_text();

// A task stopped by Ctrl-C or SIGTERM (after one line saying what it had delivered).
inline constexpr int exit_interrupted = 130;

// `arguments` without the program's own name. Results go to `out`, progress and
// messages to `err`. Returns the exit status: 0, task_failed (1), exit_usage (2),
// task_missed_pages (3: a task finished, but pages could not be fetched) or
// exit_interrupted (130).
int run_cliphost(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                 std::ostream& out, std::ostream& err);

}  // namespace cliphost
