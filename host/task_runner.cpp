// The task loop: -s, then -r0 and -r1 at each RETURN; -e after a failed fetch.
#include "host/task_runner.h"

#include <map>
#include <streambuf>

#include "host/builds.h"
#include "host/display_text.h"
#include "host/install_queue.h"
#include "host/work_paths.h"
#include "platform/textfile.h"
#include "protocol/command_script.h"
#include "protocol/exchange_files.h"

namespace host {
namespace {

using plugin::Command;
using plugin::CommandKind;
using plugin::CommandScript;

constexpr int max_returns = 2; // RETURN starts -r0, then -r1
const char *const return_modes[] = {"-r0", "-r1"};
constexpr std::uint64_t counter_step = 16 * 1024;

std::string printable(std::string text) {
  for (char &character : text)
    if ((static_cast<unsigned char>(character) < 0x20) || character == 0x7F)
      character = '?';
  return text;
}

enum class Outcome { next_command, start_again, done, failed };

// Progress text carries addresses, messages and names from scripts, which pages
// steer: control characters (terminal escapes among them) are shown as "?".
class PrintableBuffer : public std::streambuf {
public:
  explicit PrintableBuffer(std::ostream &target) : target_(target) {}

protected:
  int overflow(int character) override {
    if (character == traits_type::eof())
      return traits_type::not_eof(character);
    unsigned char byte = static_cast<unsigned char>(character);
    if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F)
      byte = '?';
    target_.put(static_cast<char>(byte));
    return character;
  }
  int sync() override {
    target_.flush();
    return 0;
  }

private:
  std::ostream &target_;
};

struct TaskState {
  const Task &task;
  std::ostream &out;
  std::ostream &progress; // through PrintableBuffer
  std::ostream
      &terminal; // the progress stream itself, for the byte counter's redraws
  int returns = 0;
  bool fetched_from_web = false; // an earlier round fetched over the network
  bool round_fetched_from_web = false;
  std::map<std::string, std::string>
      queued_names; // result file -> name in the queue
};

void fail(TaskState &state, const std::string &message) {
  state.progress << "cliphost: " << message << "\n";
}

// -e after a failed fetch: the plug-in's error line is shown, and the task
// ends.
void report_fetch_error(TaskState &state) {
  PluginAnswer answer = run_plugin_program(
      state.task.plugin_program, "-e", state.task.work_folder, state.task.run);
  if (answer.has_status && !answer.status.empty())
    state.progress << state.task.plugin_name << ": "
                   << answer.status.substr(0, answer.status.find('\n')) << "\n";
  else
    fail(state, state.task.plugin_name + " -e wrote no error line");
}

Outcome fetch_command(TaskState &state, const Command &command) {
  std::string problem;
  std::optional<std::string> result =
      path_inside(state.task.work_folder, command.file, true, problem);
  if (!result) {
    fail(state, "refused HTTP result file: " + problem);
    return Outcome::failed;
  }
  SourceKind kind = source_kind(command.source);
  // A later round's addresses come from fetched pages: after a network fetch
  // they may not reach files on this computer.
  if (kind == SourceKind::local && state.fetched_from_web) {
    fail(state,
         "refused local source " + quoted(command.source) +
             ": a task that fetched from the web cannot read local files");
    report_fetch_error(state);
    return Outcome::failed;
  }
  if (kind == SourceKind::web)
    state.round_fetched_from_web = true;
  std::string what = "Fetching " + command.source + " into " + command.file;
  FetchProgress counter;
  if (state.task.terminal) {
    // Redrawn every 16 KiB, so a fast transfer does not flood the terminal.
    counter = [&state, &what,
               next = std::uint64_t(0)](std::uint64_t bytes) mutable {
      if (bytes < next)
        return;
      next = bytes + counter_step;
      state.progress << std::flush;
      state.terminal << "\r\033[K" << printable(what) << ": " << bytes
                     << " bytes" << std::flush;
    };
    state.progress << what << std::flush;
  }
  FetchResult fetched =
      fetch(command.source, *result, state.task.fetch, counter);
  if (state.task.terminal) {
    state.progress << std::flush;
    state.terminal << "\r\033[K";
  }
  if (!fetched.ok) {
    state.progress << what << ": failed\n";
    fail(state, "could not fetch " + command.source + ": " + fetched.message);
    report_fetch_error(state);
    return Outcome::failed;
  }
  state.progress << what << ": " << fetched.bytes << " bytes\n";
  FetchedPage page{*result, command.source, fetched.content_type,
                   kind == SourceKind::local};
  if (!treat_fetched_page(page, state.task.pages, state.progress, problem)) {
    fail(state, "could not prepare " + command.file + ": " + problem);
    report_fetch_error(state);
    return Outcome::failed;
  }
  std::string queued = queued_name_for_source(
      kind == SourceKind::local ? local_path(command.source) : command.source);
  if (!queued.empty())
    state.queued_names[command.file] = queued;
  return Outcome::next_command;
}

Outcome build_command(TaskState &state, const Command &command) {
  std::string problem;
  std::optional<std::string> input =
      path_inside(state.task.work_folder, command.file, false, problem);
  if (!input) {
    fail(state, "refused " + std::string(command_word(command.kind)) +
                    " file: " + problem);
    return Outcome::failed;
  }
  bool doc = command.kind == CommandKind::make_doc;
  state.progress << "Building " << (doc ? "doc" : "folio") << " database "
                 << quoted(command.text) << " from " << command.file << "\n";
  BuildResult built =
      doc ? build_doc(*input, command.text, command.option,
                      state.task.output_folder)
          : build_folio(*input, command.text, state.task.output_folder);
  if (state.task.run.show_output || !built.ok)
    state.progress << built.log;
  if (!built.ok) {
    fail(state, built.message);
    return Outcome::failed;
  }
  state.progress << "Wrote " << built.database_path << "\n";
  state.out << built.database_path << "\n";
  return Outcome::next_command;
}

Outcome unzip_command(TaskState &state, const Command &command) {
  std::string problem;
  std::optional<std::string> archive =
      path_inside(state.task.work_folder, command.file, false, problem);
  if (!archive) {
    fail(state, "refused UNZIP archive: " + problem);
    return Outcome::failed;
  }
  UnzipResult unpacked = unzip_archive(
      *archive, state.task.work_folder + "/" + archive_folder_name,
      state.task.unzip);
  if (!unpacked.ok) {
    fail(state, "could not unpack " + command.file + ": " + unpacked.message);
    return Outcome::failed;
  }
  state.progress << "Unpacked " << unpacked.files.size() << " files from "
                 << command.file << " into " << archive_folder_name << "\n";
  return Outcome::next_command;
}

Outcome install_command(TaskState &state, const Command &command) {
  InstallResult installed =
      install_files(state.task.work_folder, command.file,
                    state.task.output_folder, state.queued_names);
  if (!installed.ok) {
    fail(state, "could not install " + command.file + ": " + installed.message);
    return Outcome::failed;
  }
  if (!installed.message.empty())
    state.progress << "Installed nothing: " << installed.message << "\n";
  for (const std::string &path : installed.installed) {
    state.progress << "Queued " << path << "\n";
    state.out << path << "\n";
  }
  return Outcome::next_command;
}

Outcome carry_out(TaskState &state, const Command &command) {
  switch (command.kind) {
  case CommandKind::http:
    return fetch_command(state, command);
  case CommandKind::message:
    state.progress << command.text << "\n";
    return Outcome::next_command;
  case CommandKind::again:
    if (state.returns == max_returns) {
      fail(state,
           state.task.plugin_name + " asked to be started again a third time");
      return Outcome::failed;
    }
    return Outcome::start_again;
  case CommandKind::make_doc:
  case CommandKind::make_folio:
    return build_command(state, command);
  case CommandKind::unzip:
    return unzip_command(state, command);
  case CommandKind::install:
    return install_command(state, command);
  case CommandKind::done:
    return Outcome::done;
  }
  return Outcome::failed;
}

// One start of the plug-in and its script. Returns start_again, done or failed.
Outcome run_round(TaskState &state, const std::string &mode) {
  const Task &task = state.task;
  state.progress << "Starting " << task.plugin_name << " " << mode << "\n";
  PluginAnswer answer =
      run_plugin_program(task.plugin_program, mode, task.work_folder, task.run);
  if (!answer.started) {
    fail(state, "cannot start " + task.plugin_program);
    return Outcome::failed;
  }
  if (answer.timed_out) {
    fail(state, task.plugin_name + " " + mode + " did not finish within " +
                    std::to_string(task.run.timeout_seconds) + " seconds");
    return Outcome::failed;
  }
  if (!answer.has_status) {
    fail(state,
         task.plugin_name + " " + mode + " wrote no answer (no status.out)");
    return Outcome::failed;
  }
  CommandScript script;
  std::string problem;
  if (!parse_command_script(answer.status, script, problem)) {
    fail(state, task.plugin_name + " " + mode + ": " + problem);
    return Outcome::failed;
  }
  if (script.is_error) {
    state.progress << task.plugin_name << ": " << script.error_line << "\n";
    return Outcome::failed;
  }
  state.round_fetched_from_web = false;
  for (const Command &command : script.commands) {
    Outcome outcome = carry_out(state, command);
    if (outcome == Outcome::next_command)
      continue;
    if (state.round_fetched_from_web)
      state.fetched_from_web = true;
    return outcome;
  }
  fail(state, task.plugin_name + " " + mode +
                  ": the script ends without RETURN or DONE");
  return Outcome::failed;
}

} // namespace

int run_task(const Task &task, std::ostream &out, std::ostream &progress) {
  PrintableBuffer printable_buffer(progress);
  std::ostream printable_progress(&printable_buffer);
  TaskState state{task, out, printable_progress, progress};
  plugin::Workspace workspace{task.work_folder};
  if (!platform::write_text_file(workspace.params_path(),
                                 plugin::write_form(task.form))) {
    fail(state, "cannot write " + workspace.params_path());
    return task_failed;
  }
  std::string mode = "-s";
  for (;;) {
    Outcome outcome = run_round(state, mode);
    if (outcome == Outcome::done) {
      progress << "Done.\n";
      return task_done;
    }
    if (outcome != Outcome::start_again)
      return task_failed;
    mode = return_modes[state.returns++];
  }
}

} // namespace host
