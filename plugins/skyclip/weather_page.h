// Cutting the location line and the current conditions out of the fetched weather page
// with the plug-in's build of the HTML filter.
#pragma once
#include <cstdio>

#include "plugins/common/filter_html.h"
#include "protocol/exchange_files.h"

namespace skyclip {

// The filter arguments of an output format, the same for both pieces: decorations, the
// end-marker list, the replacement and skip tables (the end marker is set by the caller).
plugin::FilterCall weather_filter_call(int output_format);

// From the page's position: the "Weather Report for " heading completed by the location
// text, then the "Current Conditions" heading and the conditions, written to `text`.
void convert_weather(std::FILE* page, std::FILE* text, int output_format);

// Writes "wthrout.tmp": the converted "wthrin.tmp" (nothing when it is missing) and, in
// the generic doc, the bookmark line "<", 0x8D, ">". False when "wthrout.tmp" cannot
// be created.
bool clip_weather_page(const protocol::Workspace& workspace, int output_format);

}  // namespace skyclip
