// The text of one fetched page: its title heading, the cut at the start marker and the
// filtered body, as both passes write it.
#pragma once
#include <cstdio>

#include "plugins/common/link_recorder.h"
#include "plugins/pagegrab/settings.h"

namespace pagegrab {

enum class Pass { first, second };

// Title step: with "Include Title in Page" set, the page's "<TITLE" becomes a heading.
// Without a title the page is left at its start.
void write_title(std::FILE* page, std::FILE* output, const Settings& settings, Pass pass,
                 plugin::LinkRecorder* recorder);
// Start step: leaves the page just after the chosen occurrence of the start marker, or
// where it was when the marker is empty or not found.
void skip_to_start(std::FILE* page, const Settings& settings);
// Body step: filters the page from its position up to the chosen end marker.
void write_body(std::FILE* page, std::FILE* output, const Settings& settings,
                plugin::LinkRecorder* recorder);

}  // namespace pagegrab
