// Loading the Conduit Manager library and asking it where the HotSync manager lives.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dynamic_library.h"

namespace syncreg {

// The entry point `name` of a loaded library, cast to its expected shape; null if missing.
template <typename Function>
Function find_entry(const platform::Library& library, const char* name) {
  return reinterpret_cast<Function>(platform::find_symbol(library, name));
}

// Loads support directory + "/CondMgr.dll", finds the HotSync directory through it, and
// switches to the HotSync directory's copy when that one loads. 0 or a result code.
int32_t load_conduit_manager(const std::string& support_directory,
                             platform::Library& conduit_manager);

// The HotSync manager's directory as CmGetHotSyncExecPath reports it: a program path
// containing ".exe" loses its last "/" and what follows; any other text is the directory.
int32_t get_hotsync_dir(const platform::Library& conduit_manager, std::string& hotsync_directory);

}  // namespace syncreg
