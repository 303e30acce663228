// Parsing cliphost's command line and answering list, about, form, run and run-all.
#include "cliphost/cliphost.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "cliphost/options/command_options.h"
#include "cliphost/progress_line.h"
#include "host/form_values.h"
#include "host/plugin_runner.h"
#include "host/saved_tasks.h"
#include "host/task_runner.h"
#include "host/work_paths.h"
#include "platform/textfile.h"

namespace host {
namespace {

struct Options : CommandOptions {
  std::string command;
  std::string plugin;  // the plug-in, or run-all's task folder
};

// The command and its operand from the words, then the checks across options.
bool parse_options(const std::vector<std::string>& arguments, Options& options, std::ostream& err) {
  if (!parse_command_options(arguments, for_tasks, options, err)) return false;
  const std::vector<std::string>& words = options.words;
  if (words.empty()) return false;
  options.command = words[0];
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

// One answer of -n, -a or -p, with the reason when there is none.
std::optional<std::string> plugin_answer(const std::string& program, const std::string& name,
                                         const std::string& mode, std::ostream& err) {
  PluginReply reply = ask_plugin(program, mode);
  if (!reply.folder_made)
    err << "cliphost: cannot make a scratch folder\n";
  else if (!reply.data)
    err << "cliphost: " << name << " " << mode << " wrote no answer\n";
  return reply.data;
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
    std::optional<std::string> menu = plugin_answer(folder.path + "/" + name, name, "-n", err);
    out << name << "\t" << (menu ? menu->substr(0, menu->find('\n')) : "(no answer)") << "\n";
  }
  return 0;
}

std::optional<protocol::Form> read_form(const std::string& text, const std::string& where,
                                      std::ostream& err) {
  protocol::ParsedForm parsed = protocol::parse_form(text);
  if (!parsed.complete()) {
    std::string start = "cliphost: " + where + ": ";
    err << start << join_form_problems(parsed.problems, "\n" + start) << "\n";
    return std::nullopt;
  }
  return parsed.form;
}

// The form to run: the task file, or the plug-in's own form, with the --set values.
// `status` tells a fault of the plug-in's form (task_failed) from the user's (exit_usage).
std::optional<protocol::Form> task_form(const Options& options, const std::string& program,
                                      std::ostream& err, int& status) {
  status = exit_usage;
  std::optional<protocol::Form> form;
  if (!options.load_task.empty()) {
    std::string text;
    if (!platform::read_text_file(options.load_task, text)) {
      err << "cliphost: cannot read the task file " << options.load_task << "\n";
      return std::nullopt;
    }
    form = read_form(text, options.load_task, err);
  } else {
    std::optional<std::string> text = plugin_answer(program, options.plugin, "-p", err);
    if (text) form = read_form(*text, options.plugin + " -p", err);
    if (!form) status = task_failed;
  }
  if (!form) return std::nullopt;
  std::set<const protocol::Control*> set_areas;
  for (const std::string& setting : options.settings) {
    if (platform::Status applied = apply_setting(*form, setting, set_areas); !applied) {
      err << "cliphost: " << applied.message() << "\n";
      return std::nullopt;
    }
  }
  return form;
}

// Runs the plug-in's task on `form` in the --work folder or a scratch folder of its own.
int run_form(const Options& options, const HostEnvironment& environment, const std::string& name,
             const std::string& program, protocol::Form form, std::ostream& out, std::ostream& err,
             TaskReport* report) {
  std::optional<ScratchFolder> scratch;
  Task task;
  if (options.work_folder.empty()) {
    scratch.emplace("cliphost-");
    task.work_folder = scratch->path();
  } else {
    task.work_folder = absolute_folder(options.work_folder);
  }
  task.output_folder = absolute_folder(options.output_folder);
  if (task.work_folder.empty() || !make_folder(task.work_folder, "cliphost", err) ||
      !make_folder(task.output_folder, "cliphost", err))
    return task_failed;
  task.plugin_name = name;
  task.plugin_program = program;
  task.form = std::move(form);
  task.fetch = options.fetch;
  task.limits = options.limits;
  task.run.show_output = options.verbose;
  task.pages.keep_bytes = options.keep_bytes;
  task.run.timeout_seconds = options.plugin_timeout_seconds;
  task.quiet = options.quiet;
  task.pages.reader = options.reader && takes_reader_view(program);
  if (options.reader && !task.pages.reader)
    err << "cliphost: " << name << " reads its site's own markup; --reader is left off\n";
  if (!environment.progress_is_terminal || options.quiet) return run_task(task, out, err, report);
  // On a terminal, fetches show one live line below the log.
  ProgressLine line(err);
  std::ostream progress(&line);
  TaskControl control;
  control.on_progress = [&line](const RunProgress& now) { line.show(now); };
  task.control = &control;
  return run_task(task, out, progress, report);
}

int run_plugin_task(const Options& options, const HostEnvironment& environment, std::ostream& out,
                    std::ostream& err) {
  std::optional<std::string> program = found_plugin(options, environment, err);
  if (!program) return exit_usage;
  int form_status = exit_usage;
  std::optional<protocol::Form> form = task_form(options, *program, err, form_status);
  if (!form) return form_status;
  if (!options.save_task.empty() &&
      !platform::write_text_file(options.save_task, protocol::write_form(*form))) {
    err << "cliphost: cannot write the task file " << options.save_task << "\n";
    return task_failed;
  }
  return run_form(options, environment, options.plugin, *program, std::move(*form), out, err,
                  nullptr);
}

std::string count_text(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One saved task of run-all: its outcome, and its summary line on `out`.
int run_saved_task(const Options& options, const HostEnvironment& environment,
                   const SavedTaskFile& saved, std::ostream& out, std::ostream& err) {
  if (!options.quiet) err << "Task " << saved.name << "\n";
  int status = task_failed;
  TaskReport report;
  std::optional<std::string> program;
  std::optional<protocol::Form> form;
  if (!saved.problem.empty()) {
    err << "cliphost: " << saved.name << ": " << saved.problem << "\n";
  } else if (!(program = plugin_path(plugin_folder(options, environment), saved.plugin))) {
    err << "cliphost: " << saved.name << ": no plug-in \"" << saved.plugin << "\" in "
        << plugin_folder(options, environment).path << "\n";
  } else if ((form = read_form(saved.params, saved.params_path, err))) {
    std::ostringstream written;  // the summary line counts them
    Options task_options = options;
    task_options.reader = options.reader || saved.reader;
    status = run_form(task_options, environment, saved.plugin, *program, std::move(*form), written,
                      err, &report);
  }
  const char* outcome = status == task_failed ? "failed" : "done";
  out << saved.name << ": " << outcome << ", "
      << count_text(report.outputs, "database", "databases") << ", "
      << pages_missed_text(report.missed) << "\n"
      << std::flush;
  return status;
}

// Every saved task of the folder, one after another: 0 when all were done fully,
// task_missed_pages when some missed pages, task_failed when any failed.
int run_all(const Options& options, const HostEnvironment& environment, std::ostream& out,
            std::ostream& err) {
  if (!options.work_folder.empty() || !options.save_task.empty() || !options.load_task.empty() ||
      !options.settings.empty()) {
    err << "cliphost: run-all takes no --work, --set, --task or --save-task\n";
    return exit_usage;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(options.plugin, error)) {
    err << "cliphost: no task folder " << options.plugin << "\n";
    return exit_usage;
  }
  std::vector<SavedTaskFile> tasks = saved_tasks(options.plugin);
  if (tasks.empty()) {
    err << "cliphost: no saved tasks in " << options.plugin << "\n";
    return task_failed;
  }
  int worst = task_done;
  for (const SavedTaskFile& saved : tasks) {
    int status = run_saved_task(options, environment, saved, out, err);
    if (status == task_failed || (status == task_missed_pages && worst == task_done))
      worst = status;
  }
  return worst;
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
        plugin_answer(*program, options.plugin, options.command == "about" ? "-a" : "-p", err);
    if (!text) return task_failed;
    if (options.command == "about") {
      out << *text;
      return 0;
    }
    std::optional<protocol::Form> form = read_form(*text, options.plugin + " -p", err);
    if (!form) return task_failed;
    out << describe_form(*form);
    return 0;
  }
  if (options.command == "run") return run_plugin_task(options, environment, out, err);
  if (options.command == "run-all") return run_all(options, environment, out, err);
  err << "cliphost: unknown command " << options.command << "\n" << usage_text;
  return exit_usage;
}

}  // namespace host
