// The driving directions plug-in's build of the HTML filter: window size, indentation,
// <TH cells, table layout and link recording.
#pragma once
#include "plugins/common/filter_settings.h"

namespace routeclip {

inline constexpr plugin::FilterSettings filter_settings{100, 2, 3, false, false, false};

}  // namespace routeclip
