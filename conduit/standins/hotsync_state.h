// The stand-in HotSync manager's state, one line in a file: "not running", "idle" or
// "synchronising". A missing file means not running; any other text cannot be read.
#pragma once
#include <string>

namespace standins {

enum class HotSyncState { not_running, idle, synchronising, unreadable };

HotSyncState read_hotsync_state(const std::string& path);
bool write_hotsync_state(const std::string& path, HotSyncState state);

}  // namespace standins
