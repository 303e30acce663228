// Asking a plug-in for -n, -a and -p in a scratch folder.
#include "cliphost/serve/plugin_catalogue.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "host/form_values.h"

namespace cliphost::serve {
namespace {

// Asks a plug-in program for its menu name, about text and form, and keeps the result by name for
// later calls. info() resolves the name to a path, looks in the kept answers, and runs ask_all
// only on a miss. A missing menu name or about text leaves its field empty; a missing or faulty
// form leaves form unset and puts the reason in problem.
PluginInfo ask_all(const std::string& name, const std::string& program) {
  PluginInfo info{name, program, "", "", std::nullopt, "", host::takes_reader_view(program)};
  if (std::optional<std::string> menu = host::ask_plugin(program, "-n").data)
    info.menu_name = menu->substr(0, menu->find('\n'));
  if (std::optional<std::string> about = host::ask_plugin(program, "-a").data) info.about = *about;
  std::optional<std::string> text = host::ask_plugin(program, "-p").data;
  if (!text) {
    info.problem = name + " -p wrote no answer";
    return info;
  }
  protocol::ParsedForm parsed = protocol::parse_form(*text);
  if (parsed.complete()) {
    info.form = std::move(parsed.form);
    return info;
  }
  info.problem = name + " -p: " + host::join_form_problems(parsed.problems, "; ");
  return info;
}

}  // namespace

PluginCatalogue::PluginCatalogue(host::PluginFolder folder) : folder_(std::move(folder)) {
  std::error_code error;
  scratch_root_ =
      std::filesystem::absolute(std::filesystem::temp_directory_path(error), error).string();
}

std::vector<std::string> PluginCatalogue::names() const { return host::find_plugins(folder_); }

std::optional<PluginInfo> PluginCatalogue::info(const std::string& name) {
  std::optional<std::string> program = host::plugin_path(folder_, name);
  // Resolved before the kept answers are tried, so a name that no longer resolves gets nothing
  // even if it was asked earlier.
  if (!program) return std::nullopt;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto known = known_.find(name);
    if (known != known_.end()) return known->second;
  }
  PluginInfo info = ask_all(name, *program);  // outside the lock: plug-ins take a moment
  std::lock_guard<std::mutex> lock(mutex_);
  // Two threads may both miss and ask; emplace keeps the first entry, and both return it.
  return known_.emplace(name, std::move(info)).first->second;
}

}  // namespace cliphost::serve
