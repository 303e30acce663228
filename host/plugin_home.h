// Where cliphost looks for the kit's plug-ins when no --plugins folder is given.
#pragma once
#include <string>

namespace host {

// In a build folder the plug-ins lie beside cliphost; once installed they have a folder of
// their own, `installed_plugin_folder` below the prefix (bin/../lib/quorvane/plugins).
// Returns `program_folder` when it holds any of the kit's plug-ins, else the installed
// folder when that exists, else `program_folder` (which then reports no plug-ins).
std::string default_plugin_folder(const std::string& program_folder);

}  // namespace host
