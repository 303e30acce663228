// cliphost: runs the kit's plug-in tasks end to end; see cliphost.h (and, for
// "cliphost serve", cliphost/serve/serve.h).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cliphost/cliphost.h"
#include "cliphost/serve/serve.h"
#include "host/plugin_home.h"
#include "platform/standard_options.h"

// Answers the standard options first, then gathers the environment and passes the arguments,
// without the program's name, to serve or run_cliphost. The default plug-in folder is worked out
// from the program's own location.
int main(int argc, char** argv) {
  if (auto done = platform::answer_standard_option(argc, argv, "cliphost", cliphost::help_text(),
                                                   std::cout))
    return *done;
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  cliphost::HostEnvironment environment;
  // If the link cannot be read, the current folder stands in for the program's.
  environment.program_folder =
      host::default_plugin_folder(error ? std::string(".") : self.parent_path().string());
  // Descriptor 2 is asked, not 1, because progress goes to the error stream.
  environment.progress_is_terminal = ::isatty(2) == 1;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "serve") {
    // serve_command gets only what follows the word serve.
    arguments.erase(arguments.begin());
    return cliphost::serve::serve_command(arguments, environment, std::cout, std::cerr);
  }
  return cliphost::run_cliphost(arguments, environment, std::cout, std::cerr);
}
