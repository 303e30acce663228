// routeclip: the driving directions plug-in. The host starts it with one mode switch.
#include "plugins/routeclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(routeclip::description(), argc, argv);
}
