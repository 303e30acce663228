// textpress: builds a doc database from a text file; see front_end.h.
#include <cstdio>
#include <string>
#include <vector>

#include "builders/textpress/front_end.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  return textpress::run_textpress(arguments, {stdin, stdout, stderr});
}
