// Finding the plug-in programs and starting one with its mode switch in the
// work folder.
#pragma once
#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A plug-in says what it is in a description file beside its program, named after it
// with ".plugin" added ("pagegrab.plugin"), built and installed with it. The file is
// text: "#" starts a comment line, every other line is a word and its value:
//   order 3            where the plug-in stands in the list (lowest first; by name after)
//   reader-view yes    the user's reader view switch applies to its pages
// Words the host does not know are passed over, so a newer plug-in's file still reads.
// The plug-in folder also holds the builders and tools in a build folder; a program
// without a description is not a plug-in and is never started as one.
inline constexpr std::string_view plugin_description_ending = ".plugin";

struct PluginDescription {
  int order = std::numeric_limits<int>::max();
  bool reader_view = false;
};

// The description beside `program`; nothing when there is none (or it cannot be read).
std::optional<PluginDescription> read_plugin_description(const std::string& program);

struct PluginFolder {
  std::string path;
  bool any_program = false;  // --plugins DIR: every program there is a plug-in
};

// The plug-ins present in the folder: the described ones by their order, then by name
// (then, for a --plugins folder, the other programs by name).
std::vector<std::string> find_plugins(const PluginFolder& folder);
// The program path of a plug-in named `name`, if it is one of the folder's
// plug-ins.
std::optional<std::string> plugin_path(const PluginFolder& folder, const std::string& name);
// Whether the plug-in at `program` takes the user's reader view switch: its description
// says so. A plug-in that reads its site's own markup does not.
bool takes_reader_view(const std::string& program);

struct PluginAnswer {
  bool started = false;
  bool timed_out = false;
  bool cancelled = false;  // killed because the task was cancelled
  bool has_status = false;
  std::string status;  // status.out read as text (line ends LF)
  bool has_data = false;
  std::string data;  // data.out read as text
};

struct RunSettings {
  int timeout_seconds = 120;
  bool show_output = false;  // the plug-in's own console lines go to standard error
  const std::atomic<bool>* cancel =
      nullptr;  // when set (from another thread) the plug-in is killed
};

// Removes data.out and status.out from `work_folder`, starts `program` there
// with the single argument `mode` (nothing from a script ever reaches a command
// line), waits for it (killing it after the timeout, or at once when the run is
// cancelled) and reads its answer files; a cancelled plug-in's answer files are
// not read.
PluginAnswer run_plugin_program(const std::string& program, const std::string& mode,
                                const std::string& work_folder, const RunSettings& settings);

// How long a plug-in may take over its -n, -a or -p answer: it only writes fixed texts, so
// one that takes longer is hung, not busy.
inline constexpr int answer_timeout_seconds = 20;

struct PluginReply {
  bool folder_made = false;         // false when no scratch folder could be made
  std::optional<std::string> data;  // data.out, when the plug-in answered in time
};

// Asks `program` for its answer to `mode` (-n, -a or -p) in a scratch folder made for the
// question and removed afterwards. No data when the plug-in wrote no status.out or
// data.out, or ran past answer_timeout_seconds.
PluginReply ask_plugin(const std::string& program, const std::string& mode);

}  // namespace host
