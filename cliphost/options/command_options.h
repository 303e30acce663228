// cliphost's own options, run, run-all and serve alike, as one table: each option's name,
// whether it takes a value, which programs take it, and where its value goes.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "host/plugin_runner.h"
#include "host/task_runner.h"

namespace cliphost {

inline constexpr int default_serve_port = 8080;

// Which command lines take an option: list, about, form, run and run-all, or serve.
enum CommandLine : unsigned { for_tasks = 1, for_serve = 2 };

struct CommandOptions {
  std::vector<std::string> words;  // the command and its operand (list, about, form, run, run-all)
  std::string plugin_folder;
  bool plugin_folder_given = false;
  std::vector<std::string> settings;
  std::string output_folder = "out";
  std::string work_folder;
  std::string save_task;
  std::string load_task;
  host::FetchSettings fetch;
  host::TaskLimits limits;
  int plugin_timeout_seconds = host::RunSettings{}.timeout_seconds;
  bool verbose = false;
  bool keep_bytes = false;  // pages and form values reach the plug-in as they are
  bool quiet = false;
  bool reader = false;
  int port = default_serve_port;
  std::string tasks_folder = "tasks";
};

// Reads `arguments` for `line`: options in any order, each value in the next argument.
// On a mistake the message goes to `err` ("cliphost: " or "cliphost serve: " first; an
// unknown option with the nearest known one, "did you mean --out?") and the result is
// false; the caller shows its usage. Serve takes no words: anything it does not know is
// an unknown argument.
bool parse_command_options(const std::vector<std::string>& arguments, CommandLine line,
                           CommandOptions& options, std::ostream& err);

// One option as --help, the completion and the manual's check see it.
struct OptionHelp {
  std::string name;          // "--out"
  std::string value;         // what its value is ("DIR", "N", "SECONDS"); empty for a flag
  std::string what;          // one line of what it does
  std::string default_text;  // "out", "300", "64 MiB", "off"
  unsigned lines = 0;        // CommandLine bits
  bool run_only = false;     // of the task commands, only run takes it
};
// Every option, in the table's order.
std::vector<OptionHelp> option_help();
// The options of run and run-all, of run alone and of serve, each with what it does and
// its default, one line each, under a heading per group: the option part of --help.
std::string options_help_text();

}  // namespace cliphost
