// pdbdump: shows what a database made by the kit holds.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/standard_options.h"
#include "tools/pdbdump/inspect.h"

int main(int argc, char** argv) {
  if (auto done =
          platform::answer_standard_option(argc, argv, "pdbdump", pdbdump::usage, std::cout))
    return *done;
  std::ios::sync_with_stdio(false);
  return pdbdump::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                      isatty(STDOUT_FILENO) == 1);
}
