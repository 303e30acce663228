// The driving directions plug-in as a whole: its description for the plug-in frame and
// the -s, -r0 and -r1 runs.
#pragma once
#include "plugins/common/plugin_frame.h"

namespace routeclip {

// -s: reads params.in and asks the host to fetch the directions page.
void start_task(const protocol::Workspace& workspace, const plugin::Console& console);
// -r0: writes the title, retries with the proposed addresses of a warning page, or
// converts the page and asks for the doc database.
void build_directions(const protocol::Workspace& workspace, const plugin::Console& console);
// -r1: appends the page fetched by the retry to the doc text and asks for the database.
void build_retried_directions(const protocol::Workspace& workspace, const plugin::Console& console);

// Texts, form and handlers.
plugin::PluginDescription description();

}  // namespace routeclip
