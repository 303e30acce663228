// The installer plug-in as the host sees it: its texts and its one working run.
#pragma once
#include "plugins/common/plugin_frame.h"
#include "protocol/exchange_files.h"

namespace fetchinst {

// -s: the whole job in one script; there is no RETURN and so no -r0 run.
void write_install_script(const protocol::Workspace& workspace, const plugin::Console& console);

// Texts, form and the -s run.
plugin::PluginDescription description();

}  // namespace fetchinst
