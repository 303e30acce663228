// The mode-switch frame: one start of a plug-in for its first argument.
#include "plugins/common/plugin_frame.h"

#include <errno.h>

#include <iostream>
#include <string_view>

#include "platform/standard_options.h"

namespace plugin {
namespace {

// The data is written before the status, so "DONE" is not there ahead of the text it announces.
void answer(const protocol::Workspace& workspace, const std::string& data) {
  workspace.write(protocol::data_file_name, data);
  workspace.write_status(done_status);
}

// Calling an empty std::function would throw, so a missing handler is reported as false and ends
// in the banner. True means only that the handler ran; its outcome is in the files it wrote.
bool run_handler(const RunHandler& handler, const protocol::Workspace& workspace,
                 const Console& console) {
  if (!handler) return false;
  handler(workspace, console);
  return true;
}

// Every plug-in goes through run_plugin, which sees only the mode (the protocol has no
// other argument), so the program's name is the one it was started under.
int answer_standard_option(std::string_view mode, std::ostream& out) {
  std::string name = program_invocation_short_name;
  // mode.data() is usable as a C string only because `mode` views a whole null-terminated
  // argument; a shortened view would break this.
  const char* argv[] = {name.c_str(), mode.data(), nullptr};
  return platform::answer_standard_option(2, argv, name, plugin_usage(name), out).value_or(0);
}

}  // namespace

std::string plugin_usage(const std::string& name) {
  return "Usage: " + name +
         " -n | -a | -p | -s | -r0 | -r1 | -e\n"
         "A plug-in started by the host (cliphost) in a work folder, one mode at a time:\n"
         "  -n   menu name into data.out      -s   first step: status.out from params.in\n"
         "  -a   about text into data.out     -r0  after the first fetches\n"
         "  -p   form into data.out           -r1  after the second fetches\n"
         "  -e   a fetch failed: its error line into status.out\n"
         "Run it through cliphost: cliphost run " +
         name + " --set \"LABEL=VALUE\"...\n";
}

int run_plugin(const PluginDescription& plugin, const char* argument, const Console& console,
               const protocol::Workspace& workspace) {
  // A null argument becomes the empty mode, which matches no branch and so prints the banner.
  std::string_view mode = argument ? argument : "";
  if (mode == "--help" || mode == "--version") return answer_standard_option(mode, console.out);
  bool handled = true;
  if (mode == "-n") {
    answer(workspace, plugin.menu_name);
  } else if (mode == "-a") {
    answer(workspace, plugin.about);
  } else if (mode == "-p") {
    answer(workspace, protocol::write_form(plugin.form));
  } else if (mode == "-e" && !plugin.error_line.empty()) {
    // With an empty error line the condition above fails, and -e falls through the remaining
    // comparisons to the final else.
    workspace.write_status(plugin.error_line);
  } else if (mode == "-s") {
    // The handler does all the file writing for this mode, status.out included; the frame adds
    // nothing after it.
    handled = run_handler(plugin.start, workspace, console);
  } else if (mode == "-r0") {
    handled = run_handler(plugin.first_return, workspace, console);
  } else if (mode == "-r1") {
    handled = run_handler(plugin.second_return, workspace, console);
  } else {
    handled = false;
  }
  // Reached for unknown modes and for known ones with nothing configured. In both cases no file
  // has been written by the frame.
  if (!handled) console.out << plugin.banner << std::flush;
  return 0;
}

int run_plugin_main(const PluginDescription& plugin, int argc, const char* const* argv) {
  // Arguments after the first are ignored. The workspace is left at its default, and argv[1] is
  // touched only when argc says it is there.
  return run_plugin(plugin, argc >= 2 ? argv[1] : nullptr, Console{std::cout, std::cerr});
}

}  // namespace plugin
