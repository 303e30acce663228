// catalogclip: the software catalogue plug-in. The host starts it with one mode switch.
#include <iostream>

#include "plugins/catalogclip/runs.h"

int main(int argc, char** argv) {
  return catalogclip::run_catalogclip(argc >= 2 ? argv[1] : nullptr, std::cout, std::cerr);
}
