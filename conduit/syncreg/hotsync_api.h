// The HotSync API library and the HotSync manager's state: running, busy, stop, start.
#pragma once
#include <cstdint>
#include <string>

#include "conduit/syncreg/outside_libraries.h"
#include "platform/clock.h"
#include "platform/dynamic_library.h"

namespace syncreg {

// Each wait on the HotSync manager checks up to 60 times, 500 ms apart: 30 seconds.
constexpr int hotsync_wait_checks = 60;
constexpr unsigned hotsync_wait_milliseconds = 500;

struct HotSyncApi {
  platform::Library library;
  HsCheckApiStatusFunction check_api_status = nullptr;
  HsGetSyncStatusFunction get_sync_status = nullptr;
  HsSetAppStatusFunction set_app_status = nullptr;
  void (*wait)(unsigned milliseconds) = platform::sleep_milliseconds;
};

// HotSync directory + "/HsApi.dll", else support directory + "/HsApi.dll", else -1203.
int32_t load_hotsync_api(const std::string& hotsync_directory, const std::string& support_directory,
                         HotSyncApi& api);

bool hotsync_running(const HotSyncApi& api);
// False only when the manager reports, successfully, that no synchronisation is going on.
bool hotsync_busy(const HotSyncApi& api);
// Ask the manager to close or start, then wait up to 30 seconds for it; the operation
// goes on whatever the state after that.
void stop_hotsync(const HotSyncApi& api);
void start_hotsync(const HotSyncApi& api);

}  // namespace syncreg
