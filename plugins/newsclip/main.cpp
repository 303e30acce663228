// newsclip: the maker news plug-in. The host starts it with one mode switch.
#include <iostream>

#include "plugins/newsclip/runs.h"

int main(int argc, char** argv) {
  return newsclip::run_newsclip(argc >= 2 ? argv[1] : nullptr, std::cout, std::cerr);
}
