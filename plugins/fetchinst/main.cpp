// fetchinst: the file and zip installer plug-in, started by the host with one mode switch.
#include <iostream>

#include "plugins/fetchinst/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(fetchinst::fetchinst_plugin(), argc, argv, std::cout);
}
