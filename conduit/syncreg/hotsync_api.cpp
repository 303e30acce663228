// Loading HsApi.dll and keeping a running HotSync manager out of the way.
#include "conduit/syncreg/hotsync_api.h"

#include "conduit/syncreg/conduit_manager.h"
#include "conduit/syncreg/library_path.h"
#include "conduit/syncreg/result_codes.h"

namespace syncreg {
namespace {

// Loads the HotSync API library, looks up its entry points and uses them to query, stop and start
// the HotSync manager. load_hotsync_api must fill the HotSyncApi first, and its library has to
// stay loaded while the function pointers are used. Stopping and starting both send a request and
// then poll hotsync_running until the state is right or the checks run out.
platform::Library load_api_from(const std::string& directory) {
  std::string path;
  if (!build_path(directory, hotsync_api_file_name, path)) return platform::Library();
  return platform::load_library(path);
}

// Checks up to 60 times, waiting 500 ms after each check that is not yet `wanted`.
void wait_until_running_is(const HotSyncApi& api, bool wanted) {
  for (int check = 0; check < hotsync_wait_checks; ++check) {
    if (hotsync_running(api) == wanted) return;
    api.wait(hotsync_wait_milliseconds);
  }
}

}  // namespace

int32_t load_hotsync_api(const std::string& hotsync_directory, const std::string& support_directory,
                         HotSyncApi& api) {
  api.library = load_api_from(hotsync_directory);
  if (!api.library) api.library = load_api_from(support_directory);
  if (!api.library) return ERR_HSAPI_MISSING;
  // A missing entry point does not fail the load; its pointer stays null, and the functions below
  // test for that before calling.
  api.check_api_status = find_entry<HsCheckApiStatusFunction>(api.library, "HsCheckApiStatus");
  api.get_sync_status = find_entry<HsGetSyncStatusFunction>(api.library, "HsGetSyncStatus");
  api.set_app_status = find_entry<HsSetAppStatusFunction>(api.library, "HsSetAppStatus");
  return result_ok;
}

// Without the check entry point the manager counts as not running.
bool hotsync_running(const HotSyncApi& api) {
  return api.check_api_status && api.check_api_status() == 0;
}

bool hotsync_busy(const HotSyncApi& api) {
  if (!api.get_sync_status) return true;
  uint32_t status = 0;
  // A failed call makes the status meaningless, so it counts as busy even if status is still 0.
  if (api.get_sync_status(&status) != 0) return true;
  return status != 0;
}

void stop_hotsync(const HotSyncApi& api) {
  if (!hotsync_running(api)) return;
  // The answer is ignored because the wait that follows looks at the manager's actual state.
  if (api.set_app_status) api.set_app_status(hotsync_close_request, 0);
  wait_until_running_is(api, false);
}

void start_hotsync(const HotSyncApi& api) {
  if (hotsync_running(api)) return;
  if (api.set_app_status) api.set_app_status(hotsync_start_request, 0);
  wait_until_running_is(api, true);
}

}  // namespace syncreg
