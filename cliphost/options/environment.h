// What both front ends, the command line and serve, are handed by main: where the
// plug-ins lie, whether progress goes to a terminal, and the status of a bad command line.
#pragma once
#include <string>

namespace cliphost {

inline constexpr int exit_usage = 2;  // a bad command line, plug-in, label or value

struct HostEnvironment {
  std::string program_folder;  // the default plug-in folder: beside cliphost, or the installed one
  bool progress_is_terminal = false;  // `err` is a terminal: fetches show one live line
};

}  // namespace cliphost
