// The state file's words, as data.
#include "conduit/standins/hotsync_state.h"

#include <string_view>

#include "platform/files.h"

namespace standins {
namespace {

// Translates between HotSyncState and the word kept in the state file. Reading and writing share
// one table, so a written word reads back as the same state. Reading strips line ends from the end
// of the text, then needs an exact match.
struct StateName {
  HotSyncState state;
  std::string_view name;
};

constexpr StateName state_names[] = {
    {HotSyncState::not_running, "not running"},
    {HotSyncState::idle, "idle"},
    {HotSyncState::synchronising, "synchronising"},
};

}  // namespace

HotSyncState read_hotsync_state(const std::string& path) {
  // Tested before reading, so that a missing file is not reported as a failed read.
  if (!platform::file_exists(path)) return HotSyncState::not_running;
  std::string text;
  if (!platform::read_binary_file(path, text)) return HotSyncState::unreadable;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (const StateName& entry : state_names) {
    if (entry.name == text) return entry.state;
  }
  return HotSyncState::unreadable;
}

bool write_hotsync_state(const std::string& path, HotSyncState state) {
  for (const StateName& entry : state_names) {
    if (entry.state == state)
      return platform::write_binary_file(path, std::string(entry.name) + "\n");
  }
  // unreadable has no word in the table, so asking to write it ends here with the file untouched.
  return false;
}

}  // namespace standins
