// The maker news plug-in's build of the HTML filter: window size, indentation, <TH cells,
// table layout and link recording.
#pragma once
#include "plugins/common/filter_settings.h"

namespace newsclip {

inline constexpr plugin::FilterSettings filter_settings{100, 0, 5, false, false, false};

}  // namespace newsclip
