// The feed clipper's build of the HTML filter: window size, indentation, <TH cells, table
// layout and link recording (links show as their text).
#pragma once
#include "plugins/common/filter_settings.h"

namespace feedclip {

inline constexpr plugin::FilterSettings filter_settings{200, 0, 5, false, false, false};

}  // namespace feedclip
