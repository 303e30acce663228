// load_conduit_manager and get_hotsync_dir.
#include "conduit/syncreg/conduit_manager.h"

#include <cstring>

#include "conduit/syncreg/library_path.h"
#include "conduit/syncreg/outside_libraries.h"
#include "conduit/syncreg/result_codes.h"

namespace syncreg {
namespace {

platform::Library load_from(std::string_view directory, const char* file_name) {
  std::string path;
  if (!build_path(directory, file_name, path)) return platform::Library();
  return platform::load_library(path);
}

}  // namespace

int32_t get_hotsync_dir(const platform::Library& conduit_manager, std::string& hotsync_directory) {
  auto get_exec_path =
      find_entry<CmGetHotSyncExecPathFunction>(conduit_manager, "CmGetHotSyncExecPath");
  if (!get_exec_path) return ERR_CONDMGR_INVALID;
  char buffer[hotsync_path_buffer_size] = {};
  int32_t size = hotsync_path_buffer_size;
  int32_t result = get_exec_path(buffer, &size);
  if (result != 0) return result;
  // Read no further than the buffer, whatever the library left in it.
  std::string text(buffer, ::strnlen(buffer, sizeof buffer));
  if (text.find(".exe") != std::string::npos) {
    std::size_t separator = text.rfind('/');
    // A program name without any directory is left whole rather than cut to nothing.
    if (separator != std::string::npos) text.resize(separator);
  }
  hotsync_directory = text;
  return result_ok;
}

int32_t load_conduit_manager(const std::string& support_directory,
                             platform::Library& conduit_manager) {
  platform::Library support_copy = load_from(support_directory, conduit_manager_file_name);
  if (!support_copy) return ERR_CONDMGR_MISSING;
  std::string hotsync_directory;
  int32_t result = get_hotsync_dir(support_copy, hotsync_directory);
  if (result != 0) return result;
  platform::Library hotsync_copy = load_from(hotsync_directory, conduit_manager_file_name);
  // The installed HotSync manager's own copy wins; the support copy is then released.
  conduit_manager = hotsync_copy ? std::move(hotsync_copy) : std::move(support_copy);
  return result_ok;
}

}  // namespace syncreg
