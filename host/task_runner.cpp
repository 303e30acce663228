// The task loop: -s, then -r0 and -r1 at each RETURN. The HTTP lines that stand
// together are fetched as one round; a page that cannot be fetched is missed (the
// plug-in copes), unless nothing of the task could be fetched, which ends it with -e.
#include "host/task_runner.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "host/builds.h"
#include "host/delivered_items.h"
#include "host/display_text.h"
#include "host/install_queue.h"
#include "host/local_links.h"
#include "host/printable_buffer.h"
#include "host/work_paths.h"
#include "pages/page_charset.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "protocol/command_script.h"
#include "protocol/exchange_files.h"

namespace host {
namespace {

using protocol::Command;
using protocol::CommandKind;
using protocol::CommandScript;

constexpr int max_returns = 2;  // RETURN starts -r0, then -r1
const char* const return_modes[] = {"-r0", "-r1"};
enum class Outcome { next_command, start_again, done, failed };

struct TaskState {
  const Task& task;
  std::ostream& out;
  std::ostream& progress;  // warnings and errors, through PrintableBuffer
  std::ostream& info;      // the other progress lines: `progress`, or nothing with quiet
  int returns = 0;
  int round = 0;                  // 0 for -s, 1 for -r0, 2 for -r1
  bool fetched_from_web = false;  // an earlier round fetched over the network
  bool round_fetched_from_web = false;
  bool fetched_any = false;              // some fetch of the task succeeded
  std::vector<std::string> local_pages;  // local sources read, for their links
  FetchBudget budget;
  TaskReport report;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::map<std::string, std::string> queued_names;  // result file -> name in the queue
  // REMEMBER lines: (name, identities), kept only once the task reached DONE.
  std::vector<std::pair<std::string, std::string>> lists_to_keep;
};

bool cancelled(const TaskState& state) {
  return state.task.control && state.task.control->cancel.load();
}

void fail(TaskState& state, const std::string& message) {
  state.progress << "cliphost: " << message << "\n";
  state.report.cause = message;
}

// -e after a failed fetch: the plug-in's error line is shown, and the task
// ends.
void report_fetch_error(TaskState& state) {
  PluginAnswer answer =
      run_plugin_program(state.task.plugin_program, "-e", state.task.work_folder, state.task.run);
  if (answer.has_status && !answer.status.empty())
    state.progress << state.task.plugin_name << ": "
                   << answer.status.substr(0, answer.status.find('\n')) << "\n";
  else
    state.progress << "cliphost: " << state.task.plugin_name << " -e wrote no error line\n";
}

// One HTTP line of a round: where it reads from and what came of it.
struct RoundFetch {
  const Command* command;
  std::string source;  // the line's source, or the local file a local page's link means
  std::string result_path;
  FetchResult result = platform::Failure{"not fetched"};
  bool done = false;
};

// Where one round stands: its log lines in the script's order, and the counts handed to
// the task's progress listener (cliphost's terminal line, serve's run page).
class RoundView {
 public:
  RoundView(TaskState& state, std::vector<RoundFetch>& fetches) : state_(state), fetches_(fetches) {
    progress_.round = state.round;
    progress_.fetches_total = static_cast<int>(fetches.size());
  }

  void start() { show(true); }

  // The first bytes are shown at once, later ones at most ten times a second.
  void bytes(std::size_t fetch, std::uint64_t bytes, std::uint64_t total) {
    current_[fetch] = {bytes, total};
    show(progress_.bytes == 0);
  }

  // A fetch has finished: its line and those before it that were waiting for it, in the
  // script's order, so the log reads the same whatever order the answers came in.
  void done(std::size_t fetch) {
    current_.erase(fetch);
    const FetchResult& result = fetches_[fetch].result;
    if (result)
      ++progress_.fetches_done;
    else if (result.message() != fetch_cancelled)
      ++progress_.fetches_failed;
    fetches_[fetch].done = true;
    while (next_line_ < fetches_.size() && fetches_[next_line_].done) line(fetches_[next_line_++]);
    show(true);
  }

 private:
  void line(const RoundFetch& fetch) {
    std::string what = "Fetching " + fetch.source + " into " + fetch.command->file;
    if (!fetch.result && fetch.result.message() == fetch_cancelled) {
      return;  // the cancel is said once, for the task
    } else if (!fetch.result) {
      state_.progress << what << ": failed\n";
      fail(state_, "could not fetch " + fetch.source + ": " + fetch.result.message());
    } else {
      state_.info << what << ": " << fetch.result->bytes << " bytes\n";
    }
  }

  void show(bool now) {
    auto time = std::chrono::steady_clock::now();
    if (!now && time - last_shown_ < std::chrono::milliseconds(100)) return;
    last_shown_ = time;
    progress_.bytes = 0;
    progress_.bytes_total = 0;
    bool totals_known = true;
    for (const auto& [fetch, counts] : current_) {
      progress_.bytes += counts.first;
      progress_.bytes_total += counts.second;
      totals_known = totals_known && counts.second > 0;
    }
    if (!totals_known) progress_.bytes_total = 0;
    if (fetches_.size() == 1) {
      progress_.fetch_source = fetches_[0].source;
      progress_.fetch_file = fetches_[0].command->file;
    }
    if (state_.task.control && state_.task.control->on_progress)
      state_.task.control->on_progress(progress_);
  }

  TaskState& state_;
  std::vector<RoundFetch>& fetches_;
  RunProgress progress_;
  std::map<std::size_t, std::pair<std::uint64_t, std::uint64_t>> current_;
  std::size_t next_line_ = 0;
  std::chrono::steady_clock::time_point last_shown_{};
};

// The source a line's fetch reads, or a refusal: a later round's addresses come from
// fetched pages, so after a network fetch they may not reach files on this computer, and
// after local pages only files beside those pages.
std::string fetch_source(TaskState& state, const Command& command, std::string& refusal) {
  std::string source = command.source;
  if (source_kind(source) == SourceKind::web)
    if (std::optional<std::string> local = local_link(source, state.local_pages)) source = *local;
  if (source_kind(source) != SourceKind::local) return source;
  if (state.fetched_from_web)
    refusal = "a task that fetched from the web cannot read local files";
  else if (state.round > 0 && !inside_local_folders(source, state.local_pages))
    refusal = "a later round reads local files only in the folders of the task's local pages";
  return source;
}

// A page that could not be fetched: a listed page (the page clipper's "-o" lines) has no
// file, which the plug-in passes over; any other gets an empty one, which it shows as
// unavailable.
void missed_page(TaskState& state, const RoundFetch& fetch, bool last_for_its_file) {
  ++state.report.missed;
  if (last_for_its_file && fetch.command->option != "-o")
    platform::write_binary_file(fetch.result_path, "");
}

Outcome fetched_page(TaskState& state, const RoundFetch& fetch) {
  SourceKind kind = source_kind(fetch.source);
  pages::FetchedPage page{fetch.result_path, fetch.source, fetch.result->content_type,
                          kind == SourceKind::local, fetch.result->content_language};
  pages::PageTreatment treatment = state.task.pages;
  if (state.task.control) treatment.cancel = &state.task.control->cancel;
  // "-r" asks for this page's article, whatever the task's own reader setting.
  if (fetch.command->option == "-r") treatment.reader = true;
  if (platform::Status treated = pages::treat_fetched_page(page, treatment, state.info); !treated) {
    fail(state, "could not prepare " + fetch.command->file + ": " + treated.message());
    report_fetch_error(state);
    return Outcome::failed;
  }
  state.fetched_any = true;
  if (kind == SourceKind::local && fetch.source == fetch.command->source)
    state.local_pages.push_back(fetch.source);
  std::string queued = queued_name_for_source(
      kind == SourceKind::local ? local_path(fetch.source).value_or("") : fetch.source);
  if (!queued.empty()) state.queued_names[fetch.command->file] = queued;
  return Outcome::next_command;
}

// The HTTP lines that stand together in a script, fetched as one round.
Outcome fetch_commands(TaskState& state, const std::vector<const Command*>& commands) {
  std::vector<RoundFetch> fetches;
  for (const Command* command : commands) {
    platform::Result<std::string> result = path_inside(state.task.work_folder, command->file, true);
    if (!result) {
      fail(state, "refused HTTP result file: " + result.message());
      return Outcome::failed;
    }
    fetches.push_back({command, command->source, *result, platform::Failure{"not fetched"}, false});
  }
  RoundView view(state, fetches);
  std::vector<FetchJob> jobs;
  std::vector<std::size_t> job_fetch;  // the fetch each job is for
  for (std::size_t i = 0; i < fetches.size(); ++i) {
    std::string refusal;
    fetches[i].source = fetch_source(state, *fetches[i].command, refusal);
    if (!refusal.empty()) {
      platform::remove_file(fetches[i].result_path);
      fetches[i].result = platform::Failure{refusal};
      view.done(i);
      continue;
    }
    if (source_kind(fetches[i].source) == SourceKind::web) state.round_fetched_from_web = true;
    jobs.push_back({fetches[i].source, fetches[i].result_path});
    job_fetch.push_back(i);
  }
  view.start();
  RoundWatch watch;
  watch.on_bytes = [&](std::size_t job, std::uint64_t bytes, std::uint64_t total) {
    view.bytes(job_fetch[job], bytes, total);
  };
  watch.on_done = [&](std::size_t job, const FetchResult& result) {
    fetches[job_fetch[job]].result = result;
    view.done(job_fetch[job]);
  };
  if (state.task.control) watch.cancel = &state.task.control->cancel;
  fetch_round(jobs, state.task.fetch, state.budget, watch);
  if (cancelled(state)) {
    fail(state, "the task was cancelled");
    return Outcome::failed;
  }
  // Of lines naming the same result file, the last one made it.
  std::set<std::string> later;
  std::vector<bool> last(fetches.size());
  for (std::size_t i = fetches.size(); i-- > 0;)
    last[i] = later.insert(fetches[i].result_path).second;
  bool any_missed = false;
  for (std::size_t i = 0; i < fetches.size(); ++i) {
    if (!fetches[i].result.ok())
      any_missed = true;
    else if (!last[i])
      state.fetched_any = true;
    else if (fetched_page(state, fetches[i]) == Outcome::failed)
      return Outcome::failed;
    if (cancelled(state)) {  // the pages' treatment stops at a cancel
      fail(state, "the task was cancelled");
      return Outcome::failed;
    }
  }
  // Nothing fetched at all: the plug-in has nothing to work on.
  if (any_missed && !state.fetched_any) {
    report_fetch_error(state);
    return Outcome::failed;
  }
  for (std::size_t i = 0; i < fetches.size(); ++i)
    if (!fetches[i].result.ok()) missed_page(state, fetches[i], last[i]);
  return Outcome::next_command;
}

Outcome build_command(TaskState& state, const Command& command) {
  platform::Result<std::string> input = path_inside(state.task.work_folder, command.file, false);
  if (!input) {
    fail(state, "refused " + std::string(command_word(command.kind)) + " file: " + input.message());
    return Outcome::failed;
  }
  bool doc = command.kind == CommandKind::make_doc;
  state.info << "Building " << (doc ? "doc" : "folio") << " database " << quoted(command.text)
             << " from " << command.file << "\n";
  std::string log;
  platform::Result<std::string> built =
      doc ? build_doc(*input, command.text, command.option, state.task.output_folder, log,
                      state.task.control ? &state.task.control->cancel : nullptr)
          : build_folio(*input, command.text, state.task.output_folder, log);
  if (!built)
    state.progress << log;
  else if (state.task.run.show_output)
    state.info << log;
  if (!built) {
    fail(state, built.message());
    return Outcome::failed;
  }
  state.info << "Wrote " << *built << "\n";
  state.out << *built << "\n";
  ++state.report.outputs;
  state.report.delivered.push_back(*built);
  return Outcome::next_command;
}

Outcome unzip_command(TaskState& state, const Command& command) {
  platform::Result<std::string> archive = path_inside(state.task.work_folder, command.file, false);
  if (!archive) {
    fail(state, "refused UNZIP archive: " + archive.message());
    return Outcome::failed;
  }
  platform::Result<std::vector<std::string>> unpacked =
      unzip_archive(*archive, state.task.work_folder + "/" + archive_folder_name, state.task.unzip);
  if (!unpacked) {
    fail(state, "could not unpack " + command.file + ": " + unpacked.message());
    return Outcome::failed;
  }
  state.info << "Unpacked " << unpacked->size() << " files from " << command.file << " into "
             << archive_folder_name << "\n";
  return Outcome::next_command;
}

Outcome install_command(TaskState& state, const Command& command) {
  platform::Result<Installed> installed = install_files(
      state.task.work_folder, command.file, state.task.output_folder, state.queued_names);
  if (!installed) {
    fail(state, "could not install " + command.file + ": " + installed.message());
    return Outcome::failed;
  }
  if (!installed->note.empty()) state.info << "Installed nothing: " << installed->note << "\n";
  for (const std::string& path : installed->files) {
    state.info << "Queued " << path << "\n";
    state.out << path << "\n";
    ++state.report.outputs;
    state.report.delivered.push_back(path);
  }
  return Outcome::next_command;
}

// RECALL: the list kept under the name, into the work folder at once.
Outcome recall_command(TaskState& state, const Command& command) {
  platform::Result<std::string> path = path_inside(state.task.work_folder, command.file, true);
  if (!path) {
    fail(state, "refused RECALL file: " + path.message());
    return Outcome::failed;
  }
  platform::Result<std::string> lines = recall_delivered(delivered_folder(), command.text);
  if (!lines || !platform::write_binary_file(*path, *lines)) {
    fail(state, "cannot hand over the delivered items of " + quoted(command.text) + ": " +
                    (lines ? "cannot write " + command.file : lines.message()));
    return Outcome::failed;
  }
  return Outcome::next_command;
}

// REMEMBER: the identities are read now and kept at DONE.
Outcome remember_command(TaskState& state, const Command& command) {
  platform::Result<std::string> path = path_inside(state.task.work_folder, command.file, false);
  std::string lines;
  if (!path || !platform::read_binary_file(*path, lines)) {
    fail(state,
         "refused REMEMBER file: " + (path ? "cannot read " + command.file : path.message()));
    return Outcome::failed;
  }
  state.lists_to_keep.emplace_back(command.text, std::move(lines));
  return Outcome::next_command;
}

// After DONE: every list the script asked to keep. A list that cannot be written fails the
// task (its next run would deliver the same items again), the databases stay.
bool keep_lists(TaskState& state) {
  for (const auto& [name, lines] : state.lists_to_keep) {
    if (platform::Status kept = remember_delivered(delivered_folder(), name, lines); !kept) {
      fail(state, "cannot keep the delivered items of " + quoted(name) + ": " + kept.message());
      return false;
    }
  }
  return true;
}

Outcome carry_out(TaskState& state, const Command& command) {
  switch (command.kind) {
    case CommandKind::http:
      return fetch_commands(state, {&command});
    case CommandKind::message:
      state.info << command.text << "\n";
      return Outcome::next_command;
    case CommandKind::again:
      if (state.returns == max_returns) {
        fail(state, state.task.plugin_name + " asked to be started again a third time");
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
    case CommandKind::recall:
      return recall_command(state, command);
    case CommandKind::remember:
      return remember_command(state, command);
    case CommandKind::missed:
      state.progress << state.task.plugin_name << ": " << command.text << "\n";
      ++state.report.missed;
      return Outcome::next_command;
    case CommandKind::done:
      return Outcome::done;
  }
  return Outcome::failed;
}

// One start of the plug-in and its script. Returns start_again, done or failed.
Outcome run_round(TaskState& state, const std::string& mode) {
  const Task& task = state.task;
  if (cancelled(state)) {
    fail(state, "the task was cancelled");
    return Outcome::failed;
  }
  state.info << "Starting " << task.plugin_name << " " << mode << "\n";
  PluginAnswer answer = run_plugin_program(task.plugin_program, mode, task.work_folder, task.run);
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
    fail(state, task.plugin_name + " " + mode + " wrote no answer (no status.out)");
    return Outcome::failed;
  }
  platform::Result<CommandScript> script = protocol::parse_command_script(answer.status);
  if (!script) {
    fail(state, task.plugin_name + " " + mode + ": " + script.message());
    return Outcome::failed;
  }
  if (script->is_error) {
    state.progress << task.plugin_name << ": " << script->error_line << "\n";
    state.report.cause = task.plugin_name + ": " + script->error_line;
    return Outcome::failed;
  }
  state.round_fetched_from_web = false;
  const std::vector<Command>& commands = script->commands;
  for (std::size_t i = 0; i < commands.size();) {
    if (cancelled(state)) {
      fail(state, "the task was cancelled");
      return Outcome::failed;
    }
    Outcome outcome;
    if (commands[i].kind == CommandKind::http) {
      std::vector<const Command*> together;
      for (; i < commands.size() && commands[i].kind == CommandKind::http; ++i)
        together.push_back(&commands[i]);
      outcome = fetch_commands(state, together);
    } else {
      outcome = carry_out(state, commands[i++]);
    }
    if (outcome == Outcome::next_command) continue;
    if (state.round_fetched_from_web) state.fetched_from_web = true;
    return outcome;
  }
  fail(state, task.plugin_name + " " + mode + ": the script ends without RETURN or DONE");
  return Outcome::failed;
}

int run_rounds(TaskState& state) {
  const Task& task = state.task;
  protocol::Workspace workspace{task.work_folder};
  const protocol::Form& form =
      task.pages.keep_bytes ? task.form : pages::form_for_handheld(task.form);
  if (!platform::write_text_file(workspace.params_path(), protocol::write_form(form))) {
    fail(state, "cannot write " + workspace.params_path());
    return task_failed;
  }
  std::string mode = "-s";
  for (;;) {
    state.round = state.returns;
    Outcome outcome = run_round(state, mode);
    if (outcome == Outcome::done) {
      if (!keep_lists(state)) return task_failed;
      if (state.report.missed == 0) {
        state.info << "Done.\n";
        return task_done;
      }
      state.progress << "Done, " << pages_missed_text(state.report.missed) << ".\n";
      return task_missed_pages;
    }
    if (outcome != Outcome::start_again) return task_failed;
    mode = return_modes[state.returns++];
  }
}

}  // namespace

std::string pages_missed_text(int missed) {
  return std::to_string(missed) + (missed == 1 ? " page" : " pages") + " missed";
}

int run_task(const Task& task, std::ostream& out, std::ostream& progress, TaskReport* report) {
  PrintableBuffer printable_buffer(progress);
  std::ostream printable_progress(&printable_buffer);
  std::ostream nowhere(nullptr);
  TaskState state{task, out, printable_progress, task.quiet ? nowhere : printable_progress};
  state.budget.limits = task.limits;
  state.budget.watched_folders = {task.work_folder, task.output_folder};
  int status = run_rounds(state);
  if (report) *report = state.report;
  return status;
}

}  // namespace host
