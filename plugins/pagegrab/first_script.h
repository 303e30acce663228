// Mode -s: the first command script, one fetch per address of the list.
#pragma once
#include "plugins/common/plugin_frame.h"
#include "plugins/pagegrab/settings.h"

namespace pagegrab {

// The script text: an "HTTP" line per non-empty entry (entry i into page file i, in
// quotes, with the trailing " -o"), then the message and RETURN.
std::string first_script(const Settings& settings);

void run_start(const protocol::Workspace& workspace, const plugin::Console& console);

}  // namespace pagegrab
