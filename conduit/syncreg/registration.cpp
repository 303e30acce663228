// InstallConduit and UninstallConduit, step by step.
#include "conduit/syncreg/registration.h"

#include <string>

#include "conduit/syncreg/conduit_manager.h"
#include "conduit/syncreg/hotsync_api.h"
#include "conduit/syncreg/library_path.h"
#include "conduit/syncreg/outside_libraries.h"
#include "conduit/syncreg/result_codes.h"
#include "platform/files.h"

namespace syncreg {
namespace {

// The Conduit Manager entry points that an installation needs.
struct InstallEntries {
  CmInstallCreatorFunction install_creator;
  CmSetCreatorTextFunction set_module;
  CmSetCreatorTextFunction set_directory;
  CmSetCreatorTextFunction set_file;
  CmSetCreatorTextFunction set_remote;
  CmSetCreatorTextFunction set_name;
  CmSetCreatorValueFunction set_priority;
  CmSetCreatorTextFunction set_info;
  CmSetCreatorValueFunction set_integrate;

  // One missing entry point makes the whole set unusable. The check runs before HotSync is closed,
  // so a registration never stops halfway for lack of a function.
  bool complete() const {
    return install_creator && set_module && set_directory && set_file && set_remote && set_name &&
           set_priority && set_info && set_integrate;
  }
};

// The braces fill the fields by position, so the lookups must stay in the order of the struct.
// Several fields share one function type, and swapping two of those would still compile.
InstallEntries find_install_entries(const platform::Library& manager) {
  return {find_entry<CmInstallCreatorFunction>(manager, "CmInstallCreator"),
          find_entry<CmSetCreatorTextFunction>(manager, "CmSetCreatorModule"),
          find_entry<CmSetCreatorTextFunction>(manager, "CmSetCreatorDirectory"),
          find_entry<CmSetCreatorTextFunction>(manager, "CmSetCreatorFile"),
          find_entry<CmSetCreatorTextFunction>(manager, "CmSetCreatorRemote"),
          find_entry<CmSetCreatorTextFunction>(manager, "CmSetCreatorName"),
          find_entry<CmSetCreatorValueFunction>(manager, "CmSetCreatorPriority"),
          find_entry<CmSetCreatorTextFunction>(manager, "CmSetCreatorInfo"),
          find_entry<CmSetCreatorValueFunction>(manager, "CmSetCreatorIntegrate")};
}

// The HotSync directory through the Conduit Manager in use, then the HotSync API.
int32_t load_hotsync_side(const platform::Library& manager, const std::string& support_directory,
                          HotSyncApi& api) {
  std::string hotsync_directory;
  int32_t result = get_hotsync_dir(manager, hotsync_directory);
  // Without a directory there is nothing to search, so the failure is handed on before any API
  // loading.
  if (result != 0) return result;
  return load_hotsync_api(hotsync_directory, support_directory, api);
}

// Notes whether HotSync runs and closes it when idle. -1205 (nothing stopped) when busy.
int32_t make_way(const HotSyncApi& api, bool& was_running) {
  // Set before every return, because the caller decides from it whether to start HotSync again.
  was_running = hotsync_running(api);
  if (!was_running) return result_ok;
  // Asked before the stop request, so a synchronisation in progress is not interrupted.
  if (hotsync_busy(api)) return ERR_HOTSYNC_BUSY;
  stop_hotsync(api);
  return result_ok;
}

// Loads the HotSync API, makes way, runs `change` and, when HotSync ran, starts it again
// whatever `change` answered. The loading or busy result, or what `change` answered.
template <typename Change>
int32_t change_with_hotsync_closed(const platform::Library& manager,
                                   const std::string& support_directory, Change change) {
  // Kept for the whole function: the same loaded API closes HotSync before the change and starts
  // it after.
  HotSyncApi api;
  int32_t result = load_hotsync_side(manager, support_directory, api);
  if (result != 0) return result;
  bool was_running = false;
  result = make_way(api, was_running);
  // A busy HotSync was never asked to close, so leaving here without a start is right.
  if (result != 0) return result;
  // The answer is held back until HotSync has been started, so a failed change also gets the
  // restart.
  result = change();
  if (was_running) start_hotsync(api);
  return result;
}

// Registration and the settings in order; the first nonzero result ends it and is kept.
// Nothing already set is undone.
int32_t register_creator(const InstallEntries& entries, const ConduitSettings& settings,
                         const std::string& conduit_path) {
  // A string_view need not end in a NUL, so the creator is copied once to give the C entry points
  // a terminated text.
  const std::string creator(settings.creator);
  int32_t result = entries.install_creator(creator.c_str(), application_conduit_type);
  if (result != 0) return result;
  struct TextStep {
    // Owns its text, so the pointer passed to the setter stays valid and NUL-terminated while the
    // loop runs.
    CmSetCreatorTextFunction set;
    std::string value;
  };
  // The names cross over here: set_name receives the full path of the conduit file, while
  // conduit_name goes to set_module. With directory "/c" and file "memcn30.dll" the name becomes
  // "/c/memcn30.dll".
  const TextStep text_steps[] = {
      {entries.set_name, conduit_path},
      {entries.set_directory, std::string(settings.data_directory)},
      {entries.set_file, std::string(settings.data_file_name)},
      {entries.set_remote, std::string(settings.remote_database)},
      {entries.set_module, std::string(settings.conduit_name)},
  };
  for (const TextStep& step : text_steps) {
    // If the third step (set_file) fails, for example, the creator, name and directory stay
    // registered, and the remote, module, priority, info and integrate calls are not made.
    result = step.set(creator.c_str(), step.value.c_str());
    if (result != 0) return result;
  }
  result = entries.set_priority(creator.c_str(), settings.priority);
  if (result != 0) return result;
  // The temporary string lives until the end of this statement, which covers the call.
  result = entries.set_info(creator.c_str(), std::string(settings.information).c_str());
  if (result != 0) return result;
  // Integrate is fixed at 0 rather than taken from the settings, and the answer of this last call
  // becomes the result of the registration.
  return entries.set_integrate(creator.c_str(), 0);
}

}  // namespace

int32_t install_conduit(const ConduitSettings& settings) {
  std::string conduit_path;
  // The path is built first, since file_exists needs it. A path too long to build gets the same
  // code as a file that is not there, and both are settled before any library is loaded.
  if (!build_path(settings.conduit_directory, settings.conduit_file_name, conduit_path) ||
      !platform::file_exists(conduit_path)) {
    return ERR_CONDUIT_DLL_MISSING;
  }
  const std::string support_directory(settings.support_directory);
  // The entries found below are addresses inside this library, so it stays in scope for as long as
  // they may be called.
  platform::Library manager;
  int32_t result = load_conduit_manager(support_directory, manager);
  if (result != 0) return result;
  InstallEntries entries = find_install_entries(manager);
  if (!entries.complete()) return ERR_CONDMGR_INVALID;
  // Capturing by reference works because the lambda runs before this call returns, while the
  // locals still exist.
  return change_with_hotsync_closed(manager, support_directory, [&] {
    return register_creator(entries, settings, conduit_path);
  });
}

int32_t uninstall_conduit(std::string_view support_directory_text, std::string_view creator_text) {
  const std::string support_directory(support_directory_text), creator(creator_text);
  platform::Library manager;
  int32_t result = load_conduit_manager(support_directory, manager);
  if (result != 0) return result;
  auto remove_conduit =
      find_entry<CmRemoveConduitByCreatorIDFunction>(manager, "CmRemoveConduitByCreatorID");
  // Refused before HotSync is touched, as in install_conduit.
  if (!remove_conduit) return ERR_CONDMGR_INVALID;
  return change_with_hotsync_closed(manager, support_directory, [&] {
    int32_t removed = remove_conduit(creator.c_str());
    // Only negative answers count as failures: -1003 is returned as it is, while 2 becomes 0.
    return removed < 0 ? removed : result_ok;
  });
}

}  // namespace syncreg
