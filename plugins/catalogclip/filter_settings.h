// The software catalogue plug-in's build of the HTML filter: window size, indentation,
// <TH cells, table layout and link recording.
#pragma once
#include "plugins/common/filter_settings.h"

namespace catalogclip {

inline constexpr plugin::FilterSettings filter_settings{200, 0, 0, false, false, false};

}  // namespace catalogclip
