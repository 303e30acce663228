// pagegrab: the page clipper plug-in. The host starts it with one mode switch.
#include "plugins/pagegrab/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(pagegrab::description(), argc, argv);
}
