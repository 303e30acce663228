// fetchinst: the file and zip installer plug-in. The host starts it with one mode switch.
#include "plugins/fetchinst/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(fetchinst::description(), argc, argv);
}
