// Asking a plug-in for -n, -a and -p in a scratch folder.
#include "host/web/plugin_catalogue.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace host::web {
namespace {

// Collects what a plug-in says about itself and keeps it by name, so later requests do not start
// the program again. PluginCatalogue::info() resolves the name to a program, looks in known_ under
// mutex_, and on a miss lets ask_all() run the program once per mode through ask(). The result
// holds either a complete form or a problem text, and both kinds are kept.
constexpr int answer_timeout_seconds = 20;

// One answer of a plug-in, in a folder made and removed for it.
std::optional<std::string> ask(const std::string& scratch_root, const std::string& program,
                               const std::string& mode) {
  std::error_code error;
  std::string folder = (std::filesystem::path(scratch_root) / "cliphost-ask-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so from here on folder holds the name of
  // the folder really made.
  if (!::mkdtemp(folder.data())) return std::nullopt;
  RunSettings settings;
  settings.timeout_seconds = answer_timeout_seconds;
  PluginAnswer answer = run_plugin_program(program, mode, folder, settings);
  std::filesystem::remove_all(folder, error);
  if (!answer.has_data || !answer.has_status || answer.timed_out) return std::nullopt;
  return answer.data;
}

PluginInfo ask_all(const std::string& scratch_root, const std::string& name,
                   const std::string& program) {
  PluginInfo info{name, program, "", "", std::nullopt, ""};
  // Only the first line counts: "Clip\nmore" gives "Clip". Without a newline find() gives npos,
  // and substr() then keeps the whole text.
  if (std::optional<std::string> menu = ask(scratch_root, program, "-n")) info.menu_name = menu->substr(0, menu->find('\n'));
  if (std::optional<std::string> about = ask(scratch_root, program, "-a")) info.about = *about;
  std::optional<std::string> text = ask(scratch_root, program, "-p");
  if (!text) {
    info.problem = name + " -p wrote no answer";
    return info;
  }
  plugin::ParsedForm parsed = plugin::parse_form(*text);
  if (parsed.complete()) {
    info.form = std::move(parsed.form);
    return info;
  }
  info.problem = name + " -p: ";
  for (std::size_t i = 0; i < parsed.problems.size(); ++i)
    info.problem += (i ? "; " : "") + parsed.problems[i];
  return info;
}

}  // namespace

PluginCatalogue::PluginCatalogue(PluginFolder folder) : folder_(std::move(folder)) {
  std::error_code error;
  scratch_root_ =
      std::filesystem::absolute(std::filesystem::temp_directory_path(error), error).string();
}

std::vector<std::string> PluginCatalogue::names() const { return find_plugins(folder_); }

std::optional<PluginInfo> PluginCatalogue::info(const std::string& name) {
  std::optional<std::string> program = plugin_path(folder_, name);
  if (!program) return std::nullopt;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto known = known_.find(name);
    if (known != known_.end()) return known->second;
  }
  PluginInfo info = ask_all(scratch_root_, name, *program);  // outside the lock: plug-ins take a moment
  std::lock_guard<std::mutex> lock(mutex_);
  // Two threads may both miss and ask the same plug-in. emplace() keeps the entry stored first and
  // drops the later one, so both return the same information.
  return known_.emplace(name, std::move(info)).first->second;
}

}  // namespace host::web
