// dinerpress: builds a restaurant-guide database from a restaurant list.
#include <cstdio>
#include <string>
#include <vector>

#include "builders/dinerpress/dinerpress.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return dinerpress::run(arguments, argv[0], stdin, stdout);
}
