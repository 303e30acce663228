// The software catalogue plug-in as a whole: its description for the plug-in frame and
// the -s and -r0 runs.
#pragma once
#include <ostream>

#include "plugins/common/plugin_frame.h"

namespace catalogclip {

// Texts, form and the home page handlers: -s asks the host to fetch the catalogue
// page into "gearin.tmp"; -r0 filters it into "gearout.tmp" (progress lines to `err`,
// which must outlive the description) and asks for the doc build. The plug-in has no -r1
// run, so -r1 prints the banner.
plugin::PluginDescription catalogclip_plugin(std::ostream& err);

// One start of the plug-in for its first argument (null = none), in `workspace`.
int run_catalogclip(const char* argument, std::ostream& out, std::ostream& err,
                    const plugin::Workspace& workspace = {});

}  // namespace catalogclip
