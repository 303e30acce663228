// Cutting the directions out of the fetched page with the plug-in's build of the HTML
// filter, and the title and notice around them in the doc text.
#pragma once
#include <cstdio>
#include <string>

#include "plugins/common/filter_html.h"
#include "plugins/routeclip/settings.h"

namespace routeclip {

// The start markers of the directions, each paired with the end marker for the filter,
// tried in order; null-terminated.
extern const char* const start_table[];

// The filter arguments of an output format: decorations, no end-marker list, the
// replacement table and the empty skip table (the end marker is set by the caller).
plugin::FilterCall directions_filter_call(int output_format);

// The title: "Driving Directions", the start address, "to", the end address, each on a
// line of its own (HEADER tags in the markup format), the addresses in readable form.
std::string directions_title(const Route& route, int output_format);

// CR LF, the disclaimer, two CR LF, the copyright line; in the generic doc followed by
// the bookmark line "<", 0x8D, ">" (a byte the text does not contain).
std::string service_notice(int output_format);

// From the page's start: the directions between the first start marker the page holds
// and its end marker (the whole page when it holds none), filtered into `text` at its
// end, then the notice.
void convert_directions(std::FILE* page, std::FILE* text, int output_format);

}  // namespace routeclip
