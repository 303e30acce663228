// textpress: builds a doc database from a text file; see front_end.h.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "builders/textpress/front_end.h"
#include "platform/standard_options.h"

int main(int argc, char** argv) {
  if (auto done = platform::answer_standard_option(argc, argv, "textpress", textpress::usage_text,
                                                   std::cout))
    return *done;
  std::vector<std::string> arguments(argv, argv + argc);
  return textpress::run_textpress(arguments, {stdin, stdout, stderr});
}
