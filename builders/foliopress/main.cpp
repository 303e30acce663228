// foliopress: compiles a folio script into a folio database for the Skerrit viewer.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "builders/foliopress/command_line.h"
#include "builders/foliopress/messages.h"
#include "platform/standard_options.h"

int main(int argc, char** argv) {
  if (auto done = platform::answer_standard_option(argc, argv, "foliopress",
                                                   foliopress::messages::usage, std::cout))
    return *done;
  try {
    std::vector<std::string> arguments(argv, argv + argc);
    return foliopress::run_foliopress(arguments, std::cin, std::cout);
  } catch (const std::exception&) {
    return 1;  // nothing sensible was built
  }
}
