// The software catalogue plug-in as a whole: its description for the plug-in frame and
// the -s and -r0 runs.
#pragma once
#include "plugins/common/plugin_frame.h"

namespace catalogclip {

// Texts, form and the home page handlers: -s asks the host to fetch the page; -r0 filters
// it into "gearout.tmp" (progress lines to the console's `err`) and asks for the doc build.
// The plug-in has no -r1 run, so -r1 prints the banner.
plugin::PluginDescription description();

}  // namespace catalogclip
