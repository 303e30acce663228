// dinerpress: builds a restaurant-guide database from a restaurant list.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "builders/dinerpress/dinerpress.h"
#include "platform/standard_options.h"

// Lets a standard option end the program with its own status; otherwise hands run the arguments
// without the program name, plus the process's standard input and output.
int main(int argc, char** argv) {
  if (auto done = platform::answer_standard_option(argc, argv, "dinerpress", dinerpress::usage_line,
                                                   std::cout))
    return *done;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return dinerpress::run(arguments, argv[0], stdin, stdout);
}
