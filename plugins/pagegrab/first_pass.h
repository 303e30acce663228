// Mode -r0: the first pass over the fetched list pages into the collected text, ending
// in fetch requests for the new links or in the build request.
#pragma once
#include <ostream>
#include <string>

#include "plugins/common/link_recorder.h"
#include "plugins/common/plugin_frame.h"
#include "plugins/pagegrab/settings.h"

namespace pagegrab {

// The recorder's settings for these page clipper settings.
plugin::LinkSettings link_settings(const Settings& settings);

// The script after a first pass that recorded new links: one bare "HTTP" line per LINK
// record i of the link list, into page file i+1, then RETURN.
std::string link_requests(std::FILE* link_list);

// Progress lines go to the console's `err`.
void run_first_return(const protocol::Workspace& workspace, const plugin::Console& console);

}  // namespace pagegrab
