// catalogclip: the software catalogue plug-in. The host starts it with one mode switch.
#include "plugins/catalogclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(catalogclip::description(), argc, argv);
}
