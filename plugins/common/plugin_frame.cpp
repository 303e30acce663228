// The mode-switch frame: one start of a plug-in for its first argument.
#include "plugins/common/plugin_frame.h"

#include <iostream>
#include <string_view>

namespace plugin {
namespace {

void answer(const Workspace& workspace, const std::string& data) {
  workspace.write(data_file_name, data);
  workspace.write_status(done_status);
}

bool run_handler(const RunHandler& handler, const Workspace& workspace, const Console& console) {
  if (!handler) return false;
  handler(workspace, console);
  return true;
}

}  // namespace

int run_plugin(const PluginDescription& plugin, const char* argument, const Console& console,
               const Workspace& workspace) {
  std::string_view mode = argument ? argument : "";
  bool handled = true;
  if (mode == "-n") {
    answer(workspace, plugin.menu_name);
  } else if (mode == "-a") {
    answer(workspace, plugin.about);
  } else if (mode == "-p") {
    answer(workspace, write_form(plugin.form));
  } else if (mode == "-e" && !plugin.error_line.empty()) {
    workspace.write_status(plugin.error_line);
  } else if (mode == "-s") {
    handled = run_handler(plugin.start, workspace, console);
  } else if (mode == "-r0") {
    handled = run_handler(plugin.first_return, workspace, console);
  } else if (mode == "-r1") {
    handled = run_handler(plugin.second_return, workspace, console);
  } else {
    handled = false;
  }
  if (!handled) console.out << plugin.banner << std::flush;
  return 0;
}

int run_plugin_main(const PluginDescription& plugin, int argc, const char* const* argv) {
  return run_plugin(plugin, argc >= 2 ? argv[1] : nullptr, Console{std::cout, std::cerr});
}

}  // namespace plugin
