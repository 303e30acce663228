// newsclip: the maker news plug-in. The host starts it with one mode switch.
#include "plugins/newsclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(newsclip::description(), argc, argv);
}
