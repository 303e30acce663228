// The local weather plug-in's build of the HTML filter: window size, indentation, <TH
// cells, table layout and link recording.
#pragma once
#include "plugins/common/filter_settings.h"

namespace skyclip {

inline constexpr plugin::FilterSettings filter_settings{50, 0, 1, true, false, false};

}  // namespace skyclip
