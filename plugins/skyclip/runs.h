// The local weather plug-in as a whole: its description for the plug-in frame and the
// -s and -r0 runs.
#pragma once
#include "plugins/common/plugin_frame.h"

namespace skyclip {

// -s: reads params.in and asks the host to fetch the local page of the ZIP code.
void start_task(const protocol::Workspace& workspace, const plugin::Console& console);
// -r0: converts the fetched page and asks the host to build the database.
void build_weather(const protocol::Workspace& workspace, const plugin::Console& console);

// Texts, form and handlers; the plug-in has no -r1 run, so -r1 prints the banner.
plugin::PluginDescription description();

}  // namespace skyclip
