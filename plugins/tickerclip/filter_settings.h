// The stock quotes plug-in's build of the HTML filter: window size, indentation, <TH
// cells, table layout and link recording.
#pragma once
#include "plugins/common/filter_settings.h"

namespace tickerclip {

inline constexpr plugin::FilterSettings filter_settings{32, 0, 0, true, true, false};

}  // namespace tickerclip
