// bookclip: the book plug-in. The host starts it with one mode switch.
#include "plugins/bookclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(bookclip::description(), argc, argv);
}
