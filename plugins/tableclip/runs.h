// The CSV plug-in as the host sees it: its texts and its two working runs.
#pragma once
#include "plugins/common/plugin_frame.h"
#include "protocol/exchange_files.h"

namespace tableclip {

// -s: ask the host to fetch the CSV file into csvin.tmp, then start again with -r0.
void write_fetch_script(const protocol::Workspace& workspace, const plugin::Console& console);
// -r0: convert csvin.tmp into the folio script csvout.tmp and ask for MAKEFOLIO.
void convert_fetched_table(const protocol::Workspace& workspace, const plugin::Console& console);

// Texts, form and the -s and -r0 runs.
plugin::PluginDescription description();

}  // namespace tableclip
