// feedclip: the feed clipper plug-in. The host starts it with one mode switch.
#include "plugins/feedclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(feedclip::description(), argc, argv);
}
