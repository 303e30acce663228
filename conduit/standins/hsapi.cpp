// Stand-in HotSync API (HsApi.dll): the HotSync manager's state in the file beside this
// library. Requests to close or start take effect at once. Every call is logged beside it.
#include <cstdint>
#include <string>
#include <type_traits>

#include "conduit/standins/hotsync_state.h"
#include "conduit/standins/standin_files.h"
#include "conduit/syncreg/outside_libraries.h"

namespace {

constexpr int32_t api_failure = -1;

const char anchor = 0;  // an address inside this library, to find its folder

std::string state_path() {
  return standins::file_beside_library(&anchor, standins::hotsync_state_file_name);
}

int32_t logged(const std::string& call, int32_t result) {
  return standins::log_call(&anchor, call, result);
}

}  // namespace

extern "C" {

// 0 while the manager runs (idle or synchronising). An unreadable state counts as running.
int32_t HsCheckApiStatus() {
  bool running = standins::read_hotsync_state(state_path()) != standins::HotSyncState::not_running;
  return logged("HsCheckApiStatus", running ? 0 : api_failure);
}

// Status 0 when idle, 1 while synchronising; fails when not running or unreadable.
int32_t HsGetSyncStatus(uint32_t* status) {
  standins::HotSyncState state = standins::read_hotsync_state(state_path());
  if (!status ||
      (state != standins::HotSyncState::idle && state != standins::HotSyncState::synchronising)) {
    return logged("HsGetSyncStatus", api_failure);
  }
  *status = state == standins::HotSyncState::synchronising ? 1 : 0;
  return logged("HsGetSyncStatus (status " + std::to_string(*status) + ")", 0);
}

// 0 closes the manager, 1 starts it (idle).
int32_t HsSetAppStatus(int32_t status, uint32_t flags) {
  std::string call = "HsSetAppStatus " + std::to_string(status) + " " + std::to_string(flags);
  if (status != syncreg::hotsync_close_request && status != syncreg::hotsync_start_request) {
    return logged(call, api_failure);
  }
  standins::HotSyncState wanted = status == syncreg::hotsync_close_request
                                      ? standins::HotSyncState::not_running
                                      : standins::HotSyncState::idle;
  return logged(call, standins::write_hotsync_state(state_path(), wanted) ? 0 : api_failure);
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&HsCheckApiStatus), syncreg::HsCheckApiStatusFunction>);
static_assert(std::is_same_v<decltype(&HsGetSyncStatus), syncreg::HsGetSyncStatusFunction>);
static_assert(std::is_same_v<decltype(&HsSetAppStatus), syncreg::HsSetAppStatusFunction>);
