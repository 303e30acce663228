// tickerclip: the stock quotes plug-in. The host starts it with one mode switch.
#include "plugins/tickerclip/runs.h"

int main(int argc, char** argv) {
  return plugin::run_plugin_main(tickerclip::description(), argc, argv);
}
