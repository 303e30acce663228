// The indentation rule shared by the six filter builds.
#include "plugins/common/filter_settings.h"

#include <algorithm>

namespace plugin {

int indentation_groups(const FilterSettings& settings, int level) {
  return std::max(0, std::min(level, settings.indent_last) - settings.indent_first);
}

}  // namespace plugin
