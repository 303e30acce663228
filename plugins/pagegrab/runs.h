// The page clipper as a plug-in description for the mode-switch frame.
#pragma once
#include <ostream>

#include "plugins/common/plugin_frame.h"

namespace pagegrab {

// The runs write their console lines to `out` (standard output) and `err` (standard
// error); both must outlive the description.
plugin::PluginDescription pagegrab_plugin(std::ostream& out, std::ostream& err);

// One start of the plug-in for its first argument (null = none), in `workspace`.
int run_pagegrab(const char* argument, std::ostream& out, std::ostream& err,
                 const plugin::Workspace& workspace = {});

}  // namespace pagegrab
