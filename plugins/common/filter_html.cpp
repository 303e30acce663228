// filter_html: the main loop over the scan window, the tag table and the output rules.
#include "plugins/common/filter_html.h"

#include "plugins/common/scan_window.h"

namespace plugin {

int filter_html(std::FILE* input, std::FILE*, const FilterCall&, const FilterSettings& settings,
                LinkRecorder*) {
  ScanWindow window(input, settings.window_size);
  while (!window.at_end()) window.slide(1);
  return -1;
}

}  // namespace plugin
