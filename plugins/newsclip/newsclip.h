// The maker news plug-in as a whole: its description for the plug-in frame and
// the -s and -r0 runs.
#pragma once
#include <ostream>

#include "plugins/common/plugin_frame.h"

namespace newsclip {

// -s: asks the host to fetch the news page into "quorin.tmp".
void start_task(const plugin::Workspace& workspace);
// -r0: filters the fetched page into "quorout.tmp" (progress lines to `err`) and asks the
// host to build the doc; the build line is written even when there was nothing to filter.
void build_document(const plugin::Workspace& workspace, std::ostream& err);

// Texts, form and handlers; `err` must outlive the description. The plug-in has no -r1
// run, so -r1 prints the banner.
plugin::PluginDescription newsclip_plugin(std::ostream& err);

// One start of the plug-in for its first argument (null = none), in `workspace`.
int run_newsclip(const char* argument, std::ostream& out, std::ostream& err,
                 const plugin::Workspace& workspace = {});

}  // namespace newsclip
