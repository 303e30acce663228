// tableclip: the CSV table plug-in. The host starts it with one mode switch.
#include "plugins/tableclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(tableclip::description(), argc, argv);
}
