// The maker news plug-in as a whole: its description for the plug-in frame and
// the -s and -r0 runs.
#pragma once
#include <ostream>

#include "plugins/common/plugin_frame.h"

namespace newsclip {

// Texts, form and the home page handlers: -s asks the host to fetch the news
// page into "quorin.tmp"; -r0 filters it into "quorout.tmp" (progress lines to `err`, which
// must outlive the description) and asks for the doc build. The plug-in has no -r1 run,
// so -r1 prints the banner.
plugin::PluginDescription newsclip_plugin(std::ostream& err);

// One start of the plug-in for its first argument (null = none), in `workspace`.
int run_newsclip(const char* argument, std::ostream& out, std::ostream& err,
                 const plugin::Workspace& workspace = {});

}  // namespace newsclip
