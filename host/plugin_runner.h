// Finding the plug-in programs and starting one with its mode switch in the
// work folder.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The kit's plug-ins, the programs looked for beside cliphost (its folder also
// holds the builders and tools, which are not plug-ins and are never started as
// such).
inline constexpr const char *kit_plugins[] = {"pagegrab", "feedclip",  "routeclip",
                                              "catalogclip", "tickerclip", "newsclip",
                                              "skyclip",  "tableclip", "fetchinst"};

struct PluginFolder {
  std::string path;
  bool any_program = false;  // --plugins DIR: every program there is a plug-in
};

// The plug-ins present in the folder, in the table's order (then, for a
// --plugins folder, the other programs by name).
std::vector<std::string> find_plugins(const PluginFolder &folder);
// The program path of a plug-in named `name`, if it is one of the folder's
// plug-ins.
std::optional<std::string> plugin_path(const PluginFolder &folder, const std::string &name);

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
  const std::atomic<bool> *cancel =
      nullptr;  // when set (from another thread) the plug-in is killed
};

// Removes data.out and status.out from `work_folder`, starts `program` there
// with the single argument `mode` (nothing from a script ever reaches a command
// line), waits for it (killing it after the timeout, or at once when the run is
// cancelled) and reads its answer files; a cancelled plug-in's answer files are
// not read.
PluginAnswer run_plugin_program(const std::string &program, const std::string &mode,
                                const std::string &work_folder, const RunSettings &settings);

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
