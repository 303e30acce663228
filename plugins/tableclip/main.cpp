// tableclip: the CSV table plug-in, started by the host with one mode switch.
#include <iostream>

#include "plugins/tableclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(tableclip::tableclip_plugin(), argc, argv, std::cout);
}
