// The page clipper's build of the HTML filter: window size, indentation, <TH cells, table
// layout and link recording.
#pragma once
#include "plugins/common/filter_settings.h"

namespace pagegrab {

inline constexpr plugin::FilterSettings filter_settings{200, 0, 5, false, false, true};

}  // namespace pagegrab
