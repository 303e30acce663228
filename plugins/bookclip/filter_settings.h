// The book plug-in's build of the HTML filter: window size, indentation, <TH cells, table
// layout and link recording (a book's own links lead nowhere on the handheld).
#pragma once
#include "plugins/common/filter_settings.h"

namespace bookclip {

inline constexpr plugin::FilterSettings filter_settings{200, 0, 5, true, false, false};

}  // namespace bookclip
