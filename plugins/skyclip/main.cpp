// skyclip: the local weather plug-in. The host starts it with one mode switch.
#include "plugins/skyclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(skyclip::description(), argc, argv);
}
