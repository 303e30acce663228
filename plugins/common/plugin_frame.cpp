// The mode-switch frame: one start of a plug-in for its first argument.
#include "plugins/common/plugin_frame.h"

#include <string_view>

namespace plugin {
namespace {

void answer(const Workspace& workspace, const std::string& data) {
  workspace.write(data_file_name, data);
  workspace.write_status(done_status);
}

bool run_handler(const RunHandler& handler, const Workspace& workspace) {
  if (!handler) return false;
  handler(workspace);
  return true;
}

}  // namespace

int run_plugin(const PluginDescription& plugin, const char* argument, std::ostream& out,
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
    handled = run_handler(plugin.start, workspace);
  } else if (mode == "-r0") {
    handled = run_handler(plugin.first_return, workspace);
  } else if (mode == "-r1") {
    handled = run_handler(plugin.second_return, workspace);
  } else {
    handled = false;
  }
  if (!handled) out << plugin.banner << std::flush;
  return 0;
}

int run_plugin_main(const PluginDescription& plugin, int argc, const char* const* argv,
                    std::ostream& out) {
  return run_plugin(plugin, argc >= 2 ? argv[1] : nullptr, out);
}

}  // namespace plugin
