// The stock quotes plug-in as a whole: its description for the plug-in frame and the
// -s and -r0 runs.
#pragma once
#include "plugins/common/plugin_frame.h"

namespace tickerclip {

// -s: reads params.in and asks the host to fetch the quotes page.
void start_task(const protocol::Workspace& workspace, const plugin::Console& console);
// -r0: filters the fetched page, writes the folio script in the folio format, and asks
// the host to build the database.
void build_quotes(const protocol::Workspace& workspace, const plugin::Console& console);

// Texts, form and handlers; the plug-in has no -r1 run, so -r1 prints the banner.
plugin::PluginDescription description();

}  // namespace tickerclip
