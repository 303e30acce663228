// Parsing cliphost's command line and answering list, about, form, run and run-all.
#include "cliphost/cliphost.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "cliphost/options/command_options.h"
#include "cliphost/options/stop_signals.h"
#include "cliphost/progress_line.h"
#include "host/display_text.h"
#include "host/form_values.h"
#include "host/plugin_runner.h"
#include "host/saved_tasks.h"
#include "host/task_runner.h"
#include "host/work_paths.h"
#include "platform/closest_word.h"
#include "platform/textfile.h"

namespace cliphost {
namespace {

// Turns a command line into an answer or into plug-in runs, and their outcome into an exit status.
// run_cliphost fills Options through parse_options, then hands it to the function of the command.
// For run, the plug-in is found, its form is read and filled, and run_form builds the host::Task
// from both; run-all uses the same run_form for its saved tasks in turn. Each of the two holds one
// TaskControl for the whole command, which a stop signal sets and the task under way reads. A
// helper here that returns an empty optional has already said why on the error stream.
struct Options : CommandOptions {
  std::string command;
  std::string plugin;               // the plug-in, or run-all's task folder
  std::vector<std::string> values;  // run's words after the plug-in: its main field
};

// The command and its operand from the words, then the checks across options. False on a
// mistake, said on `err` (nothing for an empty command line: the usage says it all).
bool parse_options(const std::vector<std::string>& arguments, Options& options, std::ostream& err) {
  if (!parse_command_options(arguments, for_tasks, options, err)) return false;
  const std::vector<std::string>& words = options.words;
  if (words.empty()) return false;
  options.command = words[0];
  std::vector<std::string> commands(std::begin(command_names), std::end(command_names));
  if (std::find(commands.begin(), commands.end(), options.command) == commands.end()) {
    err << "cliphost: unknown command " << options.command
        << platform::did_you_mean(options.command, commands) << "\n";
    return false;
  }
  // serve is in command_names, so it passes the check above. main takes it only as the very first
  // argument; after an option, as in --plugins DIR serve, it arrives here as a plain word.
  if (options.command == "serve") {
    err << "cliphost: serve comes first: cliphost serve [OPTION]...\n";
    return false;
  }
  bool needs_operand = options.command != "list";
  if (needs_operand && words.size() < 2) {
    err << "cliphost: " << options.command
        << (options.command == "run-all" ? " needs a task folder\n"
                                         : " needs a plug-in's name (see cliphost list)\n");
    return false;
  }
  // The number of words the command may have: run has no limit, list takes itself alone, the
  // others one operand. It is also the index of the first word too many: for "about a b" it is 2,
  // and b is named.
  std::size_t most = options.command == "run" ? words.size() : (needs_operand ? 2u : 1u);
  if (words.size() > most) {
    err << "cliphost: " << options.command << " takes no word " << words[most] << "\n";
    return false;
  }
  if (needs_operand) options.plugin = words[1];
  // The min keeps the start within the vector for list, which has one word; the values are then
  // empty.
  options.values.assign(words.begin() + std::min<std::size_t>(words.size(), 2), words.end());
  if (!options.save_task.empty() && !options.load_task.empty()) {
    err << "cliphost: --save-task and --task cannot be used together\n";
    return false;
  }
  return true;
}

// The flag beside the path tells a folder named with --plugins from the default one.
host::PluginFolder plugin_folder(const Options& options, const HostEnvironment& environment) {
  if (options.plugin_folder_given) return {options.plugin_folder, true};
  return {environment.program_folder, false};
}

// One answer of -n, -a or -p, with the reason when there is none.
std::optional<std::string> plugin_answer(const std::string& program, const std::string& name,
                                         const std::string& mode, std::ostream& err) {
  // A missing scratch folder is tested first, so that failure is not put down to the plug-in.
  // Either way the caller gets no data and picks the exit status itself.
  host::PluginReply reply = host::ask_plugin(program, mode);
  if (!reply.folder_made)
    err << "cliphost: cannot make a scratch folder\n";
  else if (!reply.data)
    err << "cliphost: " << name << " " << mode << " wrote no answer\n";
  return reply.data;
}

// The path of the plug-in's program. For an unknown name the message offers the closest name in
// the same folder, or points to the list command when none is close.
std::optional<std::string> found_plugin(const Options& options, const HostEnvironment& environment,
                                        std::ostream& err) {
  host::PluginFolder folder = plugin_folder(options, environment);
  std::optional<std::string> program = host::plugin_path(folder, options.plugin);
  if (!program) {
    std::optional<std::string> nearest =
        platform::closest_word(options.plugin, host::find_plugins(folder));
    err << "cliphost: no plug-in \"" << options.plugin << "\" in " << folder.path
        << (nearest ? "; did you mean " + *nearest + "?" : " (see cliphost list)") << "\n";
  }
  return program;
}

// Asks the plug-ins one by one for their menu name. One that does not answer is still listed and
// leaves the status at 0; only a folder with no plug-ins counts as a failure.
int list_plugins(const Options& options, const HostEnvironment& environment, std::ostream& out,
                 std::ostream& err) {
  host::PluginFolder folder = plugin_folder(options, environment);
  std::vector<std::string> names = host::find_plugins(folder);
  if (names.empty()) {
    err << "cliphost: no plug-ins in " << folder.path << "\n";
    return host::task_failed;
  }
  for (const std::string& name : names) {
    std::optional<std::string> menu = plugin_answer(folder.path + "/" + name, name, "-n", err);
    // Only the first line of the answer is shown, so each plug-in stays on one row. Without a line
    // break, find gives npos and substr keeps the whole text.
    out << name << "\t" << (menu ? menu->substr(0, menu->find('\n')) : "(no answer)") << "\n";
  }
  return 0;
}

std::optional<protocol::Form> read_form(const std::string& text, const std::string& where,
                                        std::ostream& err) {
  protocol::ParsedForm parsed = protocol::parse_form(text);
  if (!parsed.complete()) {
    // The same start is put into the separator, so every problem gets a line that names where the
    // form came from.
    std::string start = "cliphost: " + where + ": ";
    err << start << host::join_form_problems(parsed.problems, "\n" + start) << "\n";
    return std::nullopt;
  }
  return parsed.form;
}

// The form to run: the task file, or the plug-in's own form, with the --set values.
// `status` tells a fault of the plug-in's form (task_failed) from the user's (exit_usage).
std::optional<protocol::Form> task_form(const Options& options, const std::string& program,
                                        std::ostream& err, int& status) {
  // Faults count as the user's unless the plug-in's own form fails below. A task file that cannot
  // be read or parsed therefore ends with exit_usage.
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
    if (!form) status = host::task_failed;
  }
  if (!form) return std::nullopt;
  // Kept as it was before any value goes in: template_left compares it with the filled form to
  // find hints still standing.
  const protocol::Form blank = *form;
  // Controls are told apart by address here and in the checks below, so nothing may replace the
  // form or move its controls until this function is done with them.
  std::set<const protocol::Control*> set_controls;
  for (const std::string& setting : options.settings) {
    // Settings are applied in the order given, and the first one that fails ends the whole run
    // before any plug-in task starts.
    if (platform::Status applied = host::apply_setting(*form, setting, set_controls); !applied) {
      err << "cliphost: " << applied.message() << "\n";
      return std::nullopt;
    }
  }
  // The values after the plug-in's name go to its main field, unless --set gave it.
  protocol::Control* main_control = host::main_field(*form);
  if (!options.values.empty()) {
    if (!main_control) {
      err << "cliphost: " << options.plugin << "'s form has no field for " << options.values[0]
          << " (set its values with --set \"LABEL=VALUE\")\n";
      return std::nullopt;
    }
    // --set wins over the plain values. This is only a notice: the values are dropped and the run
    // goes on.
    if (set_controls.count(main_control)) {
      err << "cliphost: --set gives " << host::quoted(main_control->label)
          << "; the values after the plug-in's name are left out\n";
    } else if (platform::Status set = host::set_main_field(*main_control, options.values); !set) {
      err << "cliphost: " << set.message() << "\n";
      return std::nullopt;
    }
  }
  // A hint left in a field is refused, as serve's form refuses it.
  if (std::optional<host::TemplateLeft> left = host::template_left(blank, *form)) {
    // The advice depends on the field: the main one can be filled by a word after the plug-in's
    // name, another one only by its label.
    const protocol::Control& control = form->controls[left->index];
    err << "cliphost: " << left->message << "\n"
        << "cliphost: give it "
        << (&control == main_control
                ? "after the plug-in's name: cliphost run " + options.plugin + " VALUE..."
                : "with --set \"" + control.label + "=...\"")
        << "\n";
    return std::nullopt;
  }
  return form;
}

// Ctrl-C (or SIGTERM) during run or run-all cancels the task under way: its plug-in is
// stopped, its fetches end, and one line says what it had delivered. A second Ctrl-C
// ends cliphost at once.
struct StopOnSignal {
  host::TaskControl control;
  // Declared after control on purpose. Members are destroyed in reverse order, so the signal hook
  // is gone before the flag it sets. The hook holds this object's address, so the object must stay
  // where it was made.
  StopSignals signals{[this] { control.cancel = true; }};
};

// The line after a stop: what reached the output folder before it.
std::string delivered_line(const host::TaskReport& report) {
  // Also the answer when the task never began, since a fresh report lists nothing. With a and b
  // delivered, the line ends in "delivered a, b".
  if (report.delivered.empty()) return "cliphost: interrupted; nothing was delivered\n";
  std::string line = "cliphost: interrupted; delivered";
  for (std::size_t i = 0; i < report.delivered.size(); ++i)
    line += (i == 0 ? " " : ", ") + report.delivered[i];
  return line + "\n";
}

// Runs the plug-in's task on `form` in the --work folder or a scratch folder of its own;
// `control` can cancel it.
int run_form(const Options& options, const HostEnvironment& environment, const std::string& name,
             const std::string& program, protocol::Form form, std::ostream& out, std::ostream& err,
             host::TaskControl& control, host::TaskReport& report) {
  // Held at function level so that the scratch folder object outlives the task working in it. It
  // stays empty when --work names a folder.
  std::optional<host::ScratchFolder> scratch;
  host::Task task;
  if (options.work_folder.empty()) {
    scratch.emplace("cliphost-");
    task.work_folder = scratch->path();
  } else {
    task.work_folder = host::absolute_folder(options.work_folder);
  }
  task.output_folder = host::absolute_folder(options.output_folder);
  // The empty path is tested first, so it never reaches make_folder. Both folders must exist
  // before the task is started.
  if (task.work_folder.empty() || !host::make_folder(task.work_folder, "cliphost", err) ||
      !host::make_folder(task.output_folder, "cliphost", err))
    return host::task_failed;
  task.plugin_name = name;
  task.plugin_program = program;
  task.form = std::move(form);
  task.fetch = options.fetch;
  task.limits = options.limits;
  task.run.show_output = options.verbose;
  task.pages.keep_bytes = options.keep_bytes;
  task.run.timeout_seconds = options.plugin_timeout_seconds;
  task.quiet = options.quiet;
  // The reader view needs both the user's wish and a plug-in that takes it. If the plug-in does
  // not, the run goes on without it and the line below says so.
  task.pages.reader = options.reader && host::takes_reader_view(program);
  // The task only borrows the control; the caller owns it and must keep it until run_task returns.
  task.control = &control;
  task.run.cancel = &control.cancel;  // a running plug-in is stopped too
  if (options.reader && !task.pages.reader)
    err << "cliphost: " << name << " reads its site's own markup; --reader is left off\n";
  // Without a terminal, or with --quiet, messages go straight to err and no progress hook is set.
  if (!environment.progress_is_terminal || options.quiet)
    return host::run_task(task, out, err, &report);
  // On a terminal, fetches show one live line below the log.
  ProgressLine line(err);
  // The task's messages pass through the same ProgressLine object that draws the live line, so log
  // and live line are written in one place.
  std::ostream progress(&line);
  control.on_progress = [&line](const host::RunProgress& now) { line.show(now); };
  int status = host::run_task(task, out, progress, &report);
  // The hook refers to the local line, while control belongs to the caller and serves the next
  // task of run-all too. Left set, it would be called on a destroyed object.
  control.on_progress = nullptr;
  return status;
}

int run_plugin_task(const Options& options, const HostEnvironment& environment, std::ostream& out,
                    std::ostream& err) {
  // Set up before the plug-in is first asked for anything, so a Ctrl-C while the form is being
  // read is noted as well.
  StopOnSignal stop;
  std::optional<std::string> program = found_plugin(options, environment, err);
  if (!program) return exit_usage;
  // Overwritten by task_form, which decides whether a missing form is the user's fault or the
  // plug-in's.
  int form_status = exit_usage;
  std::optional<protocol::Form> form = task_form(options, *program, err, form_status);
  if (!form) return form_status;
  // Written once all values are in but before the run, so the file is there even if the task then
  // fails. It also has to come before the form is moved into run_form.
  if (!options.save_task.empty() &&
      !platform::write_text_file(options.save_task, protocol::write_form(*form))) {
    err << "cliphost: cannot write the task file " << options.save_task << "\n";
    return host::task_failed;
  }
  host::TaskReport report;
  // A stop may have come in before this point; then the task is not started and the report stays
  // empty. The status chosen for that case is not returned, as the check below sees the same flag.
  int status = stop.control.cancel ? host::task_failed
                                   : run_form(options, environment, options.plugin, *program,
                                              std::move(*form), out, err, stop.control, report);
  // Read again after the run: a stop outranks whatever status the task ended with.
  if (!stop.control.cancel) return status;
  err << delivered_line(report);
  return exit_interrupted;
}

// Only exactly one takes the singular: "0 databases", "1 database", "2 databases".
std::string count_text(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One saved task of run-all: its outcome, and its summary line on `out`.
int run_saved_task(const Options& options, const HostEnvironment& environment,
                   const host::SavedTaskFile& saved, host::TaskControl& control, std::ostream& out,
                   std::ostream& err) {
  if (!options.quiet) err << "Task " << saved.name << "\n";
  // Starts as failed, so each branch below that only reports a problem needs no status of its own.
  int status = host::task_failed;
  host::TaskReport report;
  std::optional<std::string> program;
  std::optional<protocol::Form> form;
  // Each step is tried only if the one before it succeeded, and the conditions fill program and
  // form on the way. The last branch can thus rely on both. A fault here fails this task alone;
  // run-all goes on with the next.
  if (!saved.problem.empty()) {
    err << "cliphost: " << saved.name << ": " << saved.problem << "\n";
  } else if (!(program = host::plugin_path(plugin_folder(options, environment), saved.plugin))) {
    err << "cliphost: " << saved.name << ": no plug-in \"" << saved.plugin << "\" in "
        << plugin_folder(options, environment).path << "\n";
  } else if ((form = read_form(saved.params, saved.params_path, err))) {
    // Takes what run_task writes as results, and is then dropped: out gets only the summary line.
    std::ostringstream written;  // the summary line counts them
    // A copy, so a saved task that asks for the reader view does not turn it on for the tasks
    // after it.
    Options task_options = options;
    task_options.reader = options.reader || saved.reader;
    status = run_form(task_options, environment, saved.plugin, *program, std::move(*form), written,
                      err, control, report);
  }
  // Comes before the summary, so an interrupted task gets the line about its deliveries and none
  // on out.
  if (control.cancel) {
    err << delivered_line(report);
    return exit_interrupted;
  }
  // A task that missed pages still counts as done; the end of the summary line tells about the
  // pages. The line is flushed at once, so a reader of out sees each task as it ends.
  const char* outcome = status == host::task_failed ? "failed" : "done";
  out << saved.name << ": " << outcome << ", "
      << count_text(report.outputs, "database", "databases") << ", "
      << host::pages_missed_text(report.missed) << "\n"
      << std::flush;
  return status;
}

// Every saved task of the folder, one after another: 0 when all were done fully,
// task_missed_pages when some missed pages, task_failed when any failed.
int run_all(const Options& options, const HostEnvironment& environment, std::ostream& out,
            std::ostream& err) {
  // These are the options that the option table marks as run's alone. The parser accepts them for
  // every command of this line, so they are refused here; a new one of that kind needs its own
  // test.
  if (!options.work_folder.empty() || !options.save_task.empty() || !options.load_task.empty() ||
      !options.settings.empty()) {
    err << "cliphost: run-all takes no --work, --set, --task or --save-task\n";
    return exit_usage;
  }
  // With the error code given, a path that cannot be examined does not throw but counts as no
  // folder.
  std::error_code error;
  if (!std::filesystem::is_directory(options.plugin, error)) {
    err << "cliphost: no task folder " << options.plugin << "\n";
    return exit_usage;
  }
  std::vector<host::SavedTaskFile> tasks = host::saved_tasks(options.plugin);
  if (tasks.empty()) {
    err << "cliphost: no saved tasks in " << options.plugin << "\n";
    return host::task_failed;
  }
  // One control for all tasks: a stop ends the whole of run-all, not just the task under way.
  StopOnSignal stop;
  int worst = host::task_done;
  for (const host::SavedTaskFile& saved : tasks) {
    int status = run_saved_task(options, environment, saved, stop.control, out, err);
    if (status == exit_interrupted) return status;
    // The numbers do not rise with severity: failed is 1 and missed pages is 3, so a plain maximum
    // would be wrong. Missed pages replaces only done, failed replaces either. Statuses 3, 1, 3
    // give 3, then 1, and stay at 1.
    if (status == host::task_failed ||
        (status == host::task_missed_pages && worst == host::task_done))
      worst = status;
  }
  return worst;
}

}  // namespace

int run_cliphost(const std::vector<std::string>& arguments, const HostEnvironment& environment,
                 std::ostream& out, std::ostream& err) {
  Options options;
  // The usage follows every mistake in the words or options, after the message that names it; for
  // an empty command line it stands alone.
  if (!parse_options(arguments, options, err)) {
    err << usage_text;
    return exit_usage;
  }
  if (options.command == "list") return list_plugins(options, environment, out, err);
  // Both commands print one answer of the plug-in without running a task: about passes the text on
  // as it came, while form parses it first and fails if the form has problems.
  if (options.command == "about" || options.command == "form") {
    std::optional<std::string> program = found_plugin(options, environment, err);
    if (!program) return exit_usage;
    std::optional<std::string> text =
        plugin_answer(*program, options.plugin, options.command == "about" ? "-a" : "-p", err);
    if (!text) return host::task_failed;
    if (options.command == "about") {
      out << *text;
      return 0;
    }
    std::optional<protocol::Form> form = read_form(*text, options.plugin + " -p", err);
    if (!form) return host::task_failed;
    out << host::describe_form(*form);
    return 0;
  }
  if (options.command == "run") return run_plugin_task(options, environment, out, err);
  return run_all(options, environment, out, err);  // the only command left
}

// The middle part is made a std::string because two plain character pointers cannot be added.
std::string help_text() { return usage_text + std::string(values_help_text) + options_help_text(); }

}  // namespace cliphost
