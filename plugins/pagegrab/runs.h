// The page clipper as a plug-in description for the mode-switch frame.
#pragma once
#include "plugins/common/plugin_frame.h"

namespace pagegrab {

// Texts, form and the -s, -r0 and -r1 runs.
plugin::PluginDescription description();

}  // namespace pagegrab
