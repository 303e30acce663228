// Parsing cliphost's command line and answering list, about, form and run.
#include "host/cliphost.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "host/form_values.h"
#include "host/plugin_runner.h"
#include "host/task_runner.h"
#include "host/work_paths.h"
#include "platform/textfile.h"

namespace host {
namespace {

// Turns the command line into one command and answers it, with results on `out` and messages on
// `err`. parse_options fills this struct, which is only read from then on. Commands about a
// plug-in find its program through found_plugin and question it through ask_plugin. A run takes
// its form from task_form, optionally saves it, and packs everything into a Task for run_task.
// Past the command line, a failure travels up as an empty optional or an exit status.
struct Options {
  std::string command;
  std::string plugin;
  std::string plugin_folder;
  // Decides in plugin_folder() whether --plugins was used; an empty path cannot tell, since the
  // option may be given an empty value.
  bool plugin_folder_given = false;
  std::vector<std::string> settings;
  std::string output_folder = "out";
  std::string work_folder;
  std::string save_task;
  std::string load_task;
  FetchSettings fetch;
  // Taken from RunSettings, so the default is kept in one place.
  int plugin_timeout_seconds = RunSettings{}.timeout_seconds;
  bool verbose = false;
};

bool parse_number(const std::string& text, std::uint64_t& number) {
  // Eighteen digits stay below 10^18, well within 64 bits, so std::stoull cannot throw for
  // overflow. The digit test also refuses signs and blanks, which std::stoull would accept.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoull(text);
  return true;
}

// The option's value, or a message when it is missing.
bool take_value(const std::vector<std::string>& arguments, std::size_t& i, std::string& value,
                std::ostream& err) {
  if (i + 1 >= arguments.size()) {
    err << "cliphost: " << arguments[i] << " needs a value\n";
    return false;
  }
  // Moves `i` onto the value, so the caller's loop does not read it again as a word. The value may
  // itself begin with dashes: "--out --verbose" names a folder "--verbose".
  value = arguments[++i];
  return true;
}

bool parse_options(const std::vector<std::string>& arguments, Options& options, std::ostream& err) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Refers to the option itself, so it still names the option after take_value has moved `i` on.
    const std::string& argument = arguments[i];
    std::string value;
    std::uint64_t number = 0;
    // Must list every option whose branch below uses `value`; one left out would reach its branch
    // with an empty value.
    bool takes_value = argument == "--plugins" || argument == "--set" || argument == "--out" ||
                       argument == "--work" || argument == "--save-task" || argument == "--task" ||
                       argument == "--max-bytes" || argument == "--timeout" ||
                       argument == "--plugin-timeout" || argument == "--connect-to";
    if (takes_value && !take_value(arguments, i, value, err)) return false;
    if (argument == "--plugins") {
      options.plugin_folder = value;
      options.plugin_folder_given = true;
    } else if (argument == "--set") {
      options.settings.push_back(value);
    } else if (argument == "--out") {
      options.output_folder = value;
    } else if (argument == "--work") {
      options.work_folder = value;
    } else if (argument == "--save-task") {
      options.save_task = value;
    } else if (argument == "--task") {
      options.load_task = value;
    } else if (argument == "--connect-to") {
      options.fetch.connect_to.push_back(value);
    } else if (argument == "--max-bytes" || argument == "--timeout" ||
               argument == "--plugin-timeout") {
      // Zero is refused for all three. The limit of 86400 seconds, one day, also keeps the casts
      // to long and int below from losing anything; --max-bytes is bounded only by the 18 digits.
      if (!parse_number(value, number) || number == 0 ||
          (argument != "--max-bytes" && number > 86400)) {
        err << "cliphost: " << argument
            << (argument == "--max-bytes" ? " takes a positive number"
                                          : " takes a number of seconds from 1 to 86400")
            << ", not \"" << value << "\"\n";
        return false;
      }
      if (argument == "--max-bytes")
        options.fetch.max_bytes = number;
      else if (argument == "--timeout")
        options.fetch.timeout_seconds = static_cast<long>(number);
      else
        options.plugin_timeout_seconds = static_cast<int>(number);
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument.rfind("--", 0) == 0) {
      // Only a double dash marks an option, so an argument such as "-x" is kept as a word.
      err << "cliphost: unknown option " << argument << "\n";
      return false;
    } else {
      words.push_back(argument);
    }
  }
  // No message for a wrong number of words: the caller prints the usage text after any false.
  if (words.empty()) return false;
  options.command = words[0];
  // An unknown command counts as needing a plug-in. "foo" alone therefore fails the word count
  // below, while "foo bar" passes and is refused by name in run_cliphost.
  bool needs_plugin = options.command != "list";
  if (words.size() != (needs_plugin ? 2u : 1u)) return false;
  if (needs_plugin) options.plugin = words[1];
  if (!options.save_task.empty() && !options.load_task.empty()) {
    err << "cliphost: --save-task and --task cannot be used together\n";
    return false;
  }
  return true;
}

PluginFolder plugin_folder(const Options& options, const HostEnvironment& environment) {
  if (options.plugin_folder_given) return {options.plugin_folder, true};
  return {environment.program_folder, false};
}

// One answer of -n, -a or -p, in a scratch folder.
std::optional<std::string> ask_plugin(const std::string& program, const std::string& name,
                                      const std::string& mode, std::ostream& err) {
  ScratchFolder scratch("cliphost-");
  if (scratch.path().empty()) {
    err << "cliphost: cannot make a scratch folder\n";
    return std::nullopt;
  }
  PluginAnswer answer = run_plugin_program(program, mode, scratch.path(), {});
  // Both parts are required, but the value of the status is not looked at.
  if (!answer.has_data || !answer.has_status) {
    err << "cliphost: " << name << " " << mode << " wrote no answer\n";
    return std::nullopt;
  }
  return answer.data;
}

std::optional<std::string> found_plugin(const Options& options, const HostEnvironment& environment,
                                        std::ostream& err) {
  PluginFolder folder = plugin_folder(options, environment);
  std::optional<std::string> program = plugin_path(folder, options.plugin);
  if (!program)
    err << "cliphost: no plug-in \"" << options.plugin << "\" in " << folder.path
        << " (see cliphost list)\n";
  return program;
}

int list_plugins(const Options& options, const HostEnvironment& environment, std::ostream& out,
                 std::ostream& err) {
  PluginFolder folder = plugin_folder(options, environment);
  std::vector<std::string> names = find_plugins(folder);
  if (names.empty()) {
    err << "cliphost: no plug-ins in " << folder.path << "\n";
    return task_failed;
  }
  for (const std::string& name : names) {
    // A plug-in that gives no answer is still listed and does not change the exit status, so one
    // bad program cannot hide the others.
    std::optional<std::string> menu = ask_plugin(folder.path + "/" + name, name, "-n", err);
    // Only the first line is shown. Without a line end, find gives npos and substr takes the whole
    // answer.
    out << name << "\t" << (menu ? menu->substr(0, menu->find('\n')) : "(no answer)") << "\n";
  }
  return 0;
}

std::optional<plugin::Form> read_form(const std::string& text, const std::string& where,
                                      std::ostream& err) {
  plugin::ParsedForm parsed = plugin::parse_form(text);
  // An incomplete form is refused whole, after all its problems are printed, rather than run with
  // parts missing.
  if (!parsed.complete()) {
    for (const std::string& problem : parsed.problems)
      err << "cliphost: " << where << ": " << problem << "\n";
    return std::nullopt;
  }
  return parsed.form;
}

// The form to run: the task file, or the plug-in's own form, with the --set values.
// `status` tells a fault of the plug-in's form (task_failed) from the user's (exit_usage).
std::optional<plugin::Form> task_form(const Options& options, const std::string& program,
                                      std::ostream& err, int& status) {
  // Set first because the other failures here, an unreadable or incomplete task file or a refused
  // setting, are the user's.
  status = exit_usage;
  std::optional<plugin::Form> form;
  if (!options.load_task.empty()) {
    std::string text;
    if (!platform::read_text_file(options.load_task, text)) {
      err << "cliphost: cannot read the task file " << options.load_task << "\n";
      return std::nullopt;
    }
    form = read_form(text, options.load_task, err);
  } else {
    std::optional<std::string> text = ask_plugin(program, options.plugin, "-p", err);
    if (text) form = read_form(*text, options.plugin + " -p", err);
    if (!form) status = task_failed;
  }
  if (!form) return std::nullopt;
  // One set serves all the settings, so apply_setting can see what earlier ones recorded. It holds
  // pointers to controls, so the form must not be replaced or its controls moved while the loop
  // runs.
  std::set<const plugin::Control*> set_areas;
  for (const std::string& setting : options.settings) {
    std::string problem;
    // Settings are applied in command-line order, and the first one refused ends the run before
    // any task starts.
    if (!apply_setting(*form, setting, set_areas, problem)) {
      err << "cliphost: " << problem << "\n";
      return std::nullopt;
    }
  }
  return form;
}

int run_plugin_task(const Options& options, const HostEnvironment& environment, std::ostream& out,
                    std::ostream& err) {
  std::optional<std::string> program = found_plugin(options, environment, err);
  if (!program) return exit_usage;
  int form_status = exit_usage;
  std::optional<plugin::Form> form = task_form(options, *program, err, form_status);
  if (!form) return form_status;
  // Saved after the --set values are in and before the task starts, so the file holds the form as
  // it will run and is there even when the run fails. It must also come before the form is moved
  // into the task.
  if (!options.save_task.empty() &&
      !platform::write_text_file(options.save_task, plugin::write_form(*form))) {
    err << "cliphost: cannot write the task file " << options.save_task << "\n";
    return task_failed;
  }
  // Declared outside the branch so that the scratch folder object lives until run_task has
  // returned.
  std::optional<ScratchFolder> scratch;
  Task task;
  if (options.work_folder.empty()) {
    scratch.emplace("cliphost-");
    task.work_folder = scratch->path();
  } else {
    task.work_folder = absolute_folder(options.work_folder);
  }
  task.output_folder = absolute_folder(options.output_folder);
  // The empty path is tested first, so make_folder is not called for a work folder that could not
  // be made.
  if (task.work_folder.empty() || !make_folder(task.work_folder, "cliphost", err) ||
      !make_folder(task.output_folder, "cliphost", err))
    return task_failed;
  task.plugin_name = options.plugin;
  task.plugin_program = *program;
  // `form` is given up here and must not be read below.
  task.form = std::move(*form);
  task.fetch = options.fetch;
  task.run.show_output = options.verbose;
  task.run.timeout_seconds = options.plugin_timeout_seconds;
  task.terminal = environment.progress_is_terminal;
  return run_task(task, out, err);
}

}  // namespace

int run_cliphost(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                 std::ostream& out, std::ostream& err) {
  Options options;
  if (!parse_options(arguments, options, err)) {
    err << usage_text;
    return exit_usage;
  }
  if (options.command == "list") return list_plugins(options, environment, out, err);
  if (options.command == "about" || options.command == "form") {
    std::optional<std::string> program = found_plugin(options, environment, err);
    if (!program) return exit_usage;
    std::optional<std::string> text =
        ask_plugin(*program, options.plugin, options.command == "about" ? "-a" : "-p", err);
    // A plug-in that was not found is a usage error, but one that was found and gave no answer is
    // a failed task.
    if (!text) return task_failed;
    if (options.command == "about") {
      // Written exactly as the plug-in gave it, with no line end added.
      out << *text;
      return 0;
    }
    std::optional<plugin::Form> form = read_form(*text, options.plugin + " -p", err);
    if (!form) return task_failed;
    out << describe_form(*form);
    return 0;
  }
  if (options.command == "run") return run_plugin_task(options, environment, out, err);
  err << "cliphost: unknown command " << options.command << "\n" << usage_text;
  return exit_usage;
}

}  // namespace host
