// Hookin [/uo] <arguments>: installs or removes a HotSync conduit.
#include <iostream>
#include <string>
#include <vector>

#include "conduit/hookin/hookin.h"
#include "conduit/hookin/syncreg_link.h"
#include "platform/standard_options.h"

// Answers a standard option first, then fills the table of library calls and only then runs the
// command line, since run_hookin calls through that table without checking it for null.
int main(int argc, char** argv) {
  if (auto done =
          platform::answer_standard_option(argc, argv, "Hookin", hookin::usage_text, std::cout))
    return *done;
  hookin::SyncregCalls calls;
  if (!hookin::resolve_syncreg(calls)) return hookin::argument_error_status;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return hookin::run_hookin(arguments, calls);
}
